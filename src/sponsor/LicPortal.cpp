#include <algorithm>

#include "core/Utils.h"
#include "game/GameVars.h"
#include "platform/Http.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "ui/UI.h"

namespace S = LicSettings;

namespace {
pf::MovieClip* g_button = nullptr;
pf::TextField* g_field = nullptr;
std::function<void()> g_submitScoreCallback, g_callback;
std::shared_ptr<Lic::PortalModule> g_vandorel;
bool g_vandoIsLoaded = false;
// Bumped by a reset, so a module that loads after it is dropped.
int g_moduleGeneration = 0;

void HideBoth() {
  if (g_button) g_button->visible = false;
  if (g_field) g_field->visible = false;
}
}  // namespace

void Lic::SubmitScoreButton(pf::MovieClip* button, pf::TextField* nameField, std::function<void()> onDone) {
  g_submitScoreCallback = std::move(onDone);
  g_button = button;
  g_field = nameField;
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
  nameField->setText(submitScoreName);
  UI::AddAnimatedMCButton(button, [](pf::MouseEvent&) { SubmitScore_Clicked_Callback(); });
}

void Lic::SubmitScore_Clicked_Callback() {
  HideBoth();
  int score = RetrieveHighScore();
  std::string name = g_field ? g_field->text() : submitScoreName;
  submitScoreName = name;
  if (GetLicensor() == LICENSOR_RAVELTON)
    SubmitScore_Ravelton(score, name, SubmitScore_Complete_Callback);
  else if (GetLicensor() == LICENSOR_PLENWOODGAMES)
    SubmitScore_PlenwoodGames(score, SubmitScore_Complete_Callback);
}

void Lic::SubmitScore_Complete_Callback() {
  if (g_submitScoreCallback) g_submitScoreCallback();
}

int Lic::RetrieveHighScore(int) { return static_cast<int>(GameVars::bestDistance / 100); }

void Lic::SubmitScore_Ravelton(int score, const std::string& name, std::function<void()> onDone) {
  g_callback = std::move(onDone);
  if (raveltonHiscoreUrl.empty()) raveltonHiscoreUrl = std::string(S::raveltonHiscoreUrl);
  // A fresh number each time keeps caches from answering.
  std::string url = raveltonHiscoreUrl + "?" + std::to_string(Utils::RandBetweenInt(0, 99999));
  std::string sent = name.substr(0, kMaxUserNameLength);
  pf::http::PostForm(url, {{"score", std::to_string(score)}, {"username", sent}},
                     [](const pf::http::Response& reply) {
                       // A failed request never completes.
                       if (!reply.ok) return;
                       std::function<void()> done = g_callback;
                       if (done) done();
                     });
}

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

std::string Lic::VandorelApiAddress() {
  std::string path = LicDef::LoaderParam("api_path");
  return VandorelApiAllows(path) ? path : std::string(S::vandorelApiDefault);
}

void Lic::InitHighScores_Vandorel() {
  g_vandoIsLoaded = false;
  g_vandorel.reset();
  if (!portalModuleLoader) return;  // no module can be loaded: the fallbacks stand
  int generation = g_moduleGeneration;
  portalModuleLoader(VandorelApiAddress(), [generation](std::shared_ptr<PortalModule> module) {
    if (generation != g_moduleGeneration || !module) return;
    g_vandorel = std::move(module);
    g_vandorel->connect();
    g_vandoIsLoaded = true;
  });
}

bool Lic::VandoIsLoaded() { return g_vandoIsLoaded && g_vandorel; }

std::string Lic::Vandorel_GetUserName(const std::string& fallback) {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return fallback;
  return g_vandorel->getUsername();
}

void Lic::Vandorel_SubmitStat(double value, const std::string& name) {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return;
  g_vandorel->submitStat(name, value);
}

bool Lic::Vandorel_IsGuest() {
  if (!LicDef::IsAtVandorel() || !VandoIsLoaded()) return true;
  return g_vandorel->isGuest();
}

// The score board would be the sponsor's own code, which this program never
// loads: these calls find it unavailable and do nothing.
void Lic::InitHighScores_PlenwoodGames() {}
void Lic::SubmitScore_PlenwoodGames(int, std::function<void()>) {}
void Lic::ViewScore_PlenwoodGames(std::function<void()>) {}

void Lic::ResetPortal() {
  g_button = nullptr;
  g_field = nullptr;
  g_submitScoreCallback = g_callback = nullptr;
  g_vandorel.reset();
  g_vandoIsLoaded = false;
  g_moduleGeneration++;
  portalModuleLoader = nullptr;
  submitScoreName = "Your Name";
  raveltonHiscoreUrl.clear();
}
