/*
 * Carries scores, user names and stats between the game and the sponsor portals. A score leaves
 * either as an HTTP post or through a loaded score-board module, and the edition decides which.
 * Both modules arrive asynchronously from loader functions set elsewhere; until one has landed,
 * calls to it return a fallback or do nothing. Completion callbacks sit in shared slots that hold
 * one function each, so a newer request replaces the older one's callback. ResetPortal clears the
 * slots, modules and loaders, so loaders must be set again before the next init.
 */
#include <algorithm>

#include "core/Utils.h"
#include "game/GameVars.h"
#include "platform/Display.h"
#include "platform/Http.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "ui/UI.h"

namespace S = LicSettings;

namespace {
// Completion of the Ravelton post. ResetPortal empties it, so a reply that comes in after that has
// nothing to call.
std::function<void()> g_callback;
// Null until a load succeeds, and dropped again when a new load starts. Go through VandoIsLoaded
// before dereferencing it.
std::shared_ptr<Lic::PortalModule> g_vandorel;
std::shared_ptr<Lic::ScoreBoardModule> g_scoreBoard;
// Bumped by a reset, so a module that loads after it is dropped.
int g_moduleGeneration = 0;

void HideBoth() {
  if (Lic::highScore_Button) Lic::highScore_Button->visible = false;
  if (Lic::highScore_Textfield) Lic::highScore_Textfield->visible = false;
}

// Puts the score board on the root clip and opens its panel.
bool OpenScoreBoard(std::function<void()> onClose) {
  // Stored before the board is checked, so it stays in the slot even when this returns false. In
  // that case no panel opens and nothing here calls it.
  Lic::highscore_callback = std::move(onClose);
  pf::DisplayObjectContainer* root = LicDef::GetStage();
  if (!g_scoreBoard || !root) return false;
  if (std::shared_ptr<pf::DisplayObject> shown = g_scoreBoard->content()) root->addChild(shown);
  g_scoreBoard->showUI(Lic::SubmitHighscore_PlenwoodGames_CloseHandler);
  return true;
}
}  // namespace

// The limit counts bytes, not characters. If a two-byte character has its first byte at max-1 and
// its second at max, name[max] is a continuation byte, so cut steps back to max-1 and the whole
// character is dropped instead of half of it.
std::string Lic::CutUserName(const std::string& name) {
  if (name.size() <= kMaxUserNameLength) return name;
  std::size_t cut = kMaxUserNameLength;
  // Back off continuation bytes to the start of the character that crosses.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) cut--;
  return name.substr(0, cut);
}

// The button and field are stored before HideBoth runs, so the new pair is the one hidden. They
// are shown again only for the Ravelton edition; with either pointer null, the other one stays
// hidden.
void Lic::SubmitScoreButton(pf::MovieClip* button, pf::TextField* nameField, std::function<void()> onDone) {
  submitScoreCallback = std::move(onDone);
  highScore_Button = button;
  highScore_Textfield = nameField;
  getHighScoreFunction = RetrieveHighScore;
  HideBoth();
  if (!button || !nameField) return;
  if (GetLicensor() != LICENSOR_RAVELTON) return;
  button->visible = true;
  nameField->visible = true;
  // The field draws its own box, so that none shows where it is hidden.
  nameField->background = true;
  nameField->backgroundColor = 0xFFFFFF;
  nameField->border = true;
  nameField->borderColor = 0x2B1A12;
  nameField->maxChars = static_cast<int>(kMaxUserNameLength);
  // Starts from the last submitted name, which SubmitScore_Clicked_Callback keeps in
  // submitScoreName.
  nameField->setText(submitScoreName);
  UI::AddAnimatedMCButton(button, [](pf::MouseEvent&) { SubmitScore_Clicked_Callback(); });
}

// The full typed name is remembered, as only the posted copy is shortened by CutUserName. Editions
// other than the two tested here submit nothing, and the completion callback does not run.
void Lic::SubmitScore_Clicked_Callback() {
  HideBoth();
  int score = RetrieveHighScore();
  std::string name = highScore_Textfield ? highScore_Textfield->text() : submitScoreName;
  submitScoreName = name;
  if (GetLicensor() == LICENSOR_RAVELTON)
    SubmitScore_Ravelton(score, name, SubmitScore_Complete_Callback);
  else if (GetLicensor() == LICENSOR_PLENWOODGAMES)
    SubmitScore_PlenwoodGames(score, SubmitScore_Complete_Callback);
}

// Calls a local copy, so the callback may itself replace or clear submitScoreCallback, for example
// through ResetPortal, without destroying the function that is running. The slot is not emptied
// afterwards.
void Lic::SubmitScore_Complete_Callback() {
  if (std::function<void()> done = submitScoreCallback) done();
}

void Lic::ScoreSubmitted() {}

// The parameter is ignored. The cast drops the fraction: a bestDistance of 12345 gives 123.
int Lic::RetrieveHighScore(int) { return static_cast<int>(GameVars::bestDistance / 100); }

// The random number is appended after a bare "?", so ravelton_hiscore_url must not already carry a
// query.
void Lic::SubmitScore_Ravelton(int score, const std::string& name, std::function<void()> onDone) {
  g_callback = std::move(onDone);
  // A fresh number each time keeps caches from answering.
  std::string url = LicDef::ravelton_hiscore_url + "?" + std::to_string(Utils::RandBetweenInt(0, 99999));
  pf::http::PostForm(url, {{"score", std::to_string(score)}, {"username", CutUserName(name)}},
                     [](const pf::http::Response& reply) {
                       // A failed request never completes.
                       if (reply.ok) SubmitScore_Ravelton_Complete();
                     });
}

void Lic::SubmitScore_Ravelton_Complete() {
  if (std::function<void()> done = g_callback) done();
}

// Starts only the Vandorel module. The Plenwood board has its own entry point,
// InitHighScores_PlenwoodGames.
void Lic::InitHighscores() {
  if (GetLicensor() == LICENSOR_VANDOREL_ONSITE) InitHighScores_Vandorel();
}

bool Lic::VandorelApiAllows(std::string_view address) {
  pf::http::Url url = pf::http::ParseWebUrl(address);
  if (url.ok)
    for (std::string_view domain : S::vandorelApiDomains)
      if (pf::http::HostWithin(url.host, domain)) return true;
  return false;
}

// The loader's api_path is used only when its host falls within vandorelApiDomains; otherwise the
// compiled-in default is loaded.
std::string Lic::VandorelApiAddress() {
  std::string path = LicDef::LoaderParam("api_path");
  return VandorelApiAllows(path) ? path : std::string(S::vandorelApiDefault);
}

// Clears the old module first, so callers get the fallbacks while the new one loads. The
// generation is captured by value: if it was 3 at the request and a reset has made it 4 by the
// reply, the module is discarded.
void Lic::InitHighScores_Vandorel() {
  vando_isLoaded = false;
  g_vandorel.reset();
  if (!portalModuleLoader) return;  // no module can be loaded: the fallbacks stand
  int generation = g_moduleGeneration;
  portalModuleLoader(VandorelApiAddress(), [generation](std::shared_ptr<PortalModule> module) {
    if (generation == g_moduleGeneration) vando_loadComplete(std::move(module));
  });
}

// A null module means the load gave nothing, and the state stays unloaded. The flag is raised only
// after connect() returns, so VandoIsLoaded is not true before then.
void Lic::vando_loadComplete(std::shared_ptr<PortalModule> module) {
  if (!module) return;
  g_vandorel = std::move(module);
  g_vandorel->connect();
  vando_isLoaded = true;
}

// Tests the pointer as well as the flag because the callers dereference g_vandorel straight after
// this.
bool Lic::VandoIsLoaded() { return vando_isLoaded && g_vandorel; }

std::string Lic::Vandorel_GetUserName(const std::string& fallback) {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return fallback;
  return g_vandorel->getUsername();
}

// Stats that come before the module is ready are dropped, not queued.
void Lic::Vandorel_SubmitStat(double value, const std::string& name) {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return;
  g_vandorel->submitStat(name, value);
}

// Off the portal, or before the module is ready, the player counts as a guest.
bool Lic::Vandorel_IsGuest() {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return true;
  return g_vandorel->isGuest();
}

void Lic::InitHighScores_PlenwoodGames() {
  if (!scoreBoardLoader) return;  // nothing can load it: the board stays unavailable
  int generation = g_moduleGeneration;
  scoreBoardLoader(std::string(S::plenwoodScoreBoardModule),
                   [generation](std::shared_ptr<ScoreBoardModule> module) {
                     if (generation == g_moduleGeneration)
                       InitHighScores_PlenwoodGames_LoadComplete(std::move(module));
                   });
}

// The module is kept even when there is no root clip yet, since OpenScoreBoard adds its content
// again each time it opens.
void Lic::InitHighScores_PlenwoodGames_LoadComplete(std::shared_ptr<ScoreBoardModule> module) {
  if (!module) return;
  g_scoreBoard = std::move(module);
  pf::DisplayObjectContainer* root = LicDef::GetStage();
  if (std::shared_ptr<pf::DisplayObject> shown = g_scoreBoard->content(); shown && root)
    root->addChild(shown);
  g_scoreBoard->init(std::string(S::plenwoodHighScore_devKey), std::string(S::plenwoodHighScore_gameKey));
}

void Lic::SubmitScore_PlenwoodGames(int score, std::function<void()> onClose) {
  if (OpenScoreBoard(std::move(onClose))) g_scoreBoard->showScoreboardSubmit(score);
}

void Lic::ViewScore_PlenwoodGames(std::function<void()> onClose) {
  if (OpenScoreBoard(std::move(onClose))) g_scoreBoard->showScoreboardList();
}

// Takes the content off whichever parent holds it and keeps the module, so the board can be
// reopened. The local shared pointer keeps the clip alive during the removal, and the callback is
// copied before the call so that it may open the board again.
void Lic::SubmitHighscore_PlenwoodGames_CloseHandler() {
  if (g_scoreBoard)
    if (std::shared_ptr<pf::DisplayObject> shown = g_scoreBoard->content(); shown && shown->parent())
      shown->parent()->removeChild(shown.get());
  if (std::function<void()> closed = highscore_callback) closed();
}

void Lic::ResetPortal() {
  highScore_Button = nullptr;
  highScore_Textfield = nullptr;
  submitScoreCallback = g_callback = highscore_callback = nullptr;
  getHighScoreFunction = nullptr;
  g_vandorel.reset();
  g_scoreBoard.reset();
  vando_isLoaded = false;
  // Makes loads still in flight fail their generation check, so they cannot bring back a module
  // released above.
  g_moduleGeneration++;
  portalModuleLoader = nullptr;
  scoreBoardLoader = nullptr;
  submitScoreName = "Your Name";
  LicDef::ravelton_hiscore_url = std::string(S::raveltonHiscorePage);
}
