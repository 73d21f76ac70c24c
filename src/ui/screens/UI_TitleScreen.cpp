/*
 * Shows the main menu and turns its buttons into screen transitions. InitScreen builds the clip
 * and holds it on frame 1 while the screen comes in, and TransitionComplete then sets it playing.
 * The handlers that begin a run go through StartRun, which writes the mode, the autoplay flag and
 * the level index into shared game state before it asks for the next screen. Most handlers are
 * static because they touch only that shared state; those that change something on the menu need
 * the instance and its clip.
 */
#include "ui/screens/UI_TitleScreen.h"

#include "core/Audio.h"
#include "core/BuildFlags.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/Screens.h"

pf::MovieClip* UI_TitleScreen::Child(const char* name) const {
  // Null for a missing clip, a missing child or one that is not a MovieClip; callers test for it.
  return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
}

void UI_TitleScreen::InitScreen() {
  UI::StartAddButtons();
  Audio::PlayMusic("music_menus");
  // Set before the clip is known to exist, which is why TransitionComplete tests mc_ itself.
  onTransitionCompleteFunction = [this] { TransitionComplete(); };
  mc_ = pf::Library::Create("Screen_Start");
  clip = mc_;
  if (!mc_) return;
  mc_->gotoAndStop(1);
  // The title animation has a playhead of its own, so holding the screen's clip does not hold it;
  // TransitionComplete likewise starts both.
  if (pf::MovieClip* anim = Child("anim_title")) anim->gotoAndStop(1);

  UI::AddInfoButton(Child("infoBonus"), "Unlock various bonus modes by completing achievements");
  UI::AddAnimatedMCButton(Child("btn_Autoplay"), buttonAutoPlayPressed);
  UI::AddAnimatedMCButton(Child("btn_PlayGame"), buttonContinuePressed);
  UI::AddAnimatedMCButton(Child("btn_Bonus"), buttonBonusPressed);
  UI::AddAnimatedMCButton(Child("btn_Shop"), buttonShopPressed);
  UI::AddAnimatedMCButton(Child("btn_ClearSave"), buttonClearDataPopupPressed);
  UI::AddAnimatedMCButton(Child("btn_Credits"), buttonCreditsPressed);
  UI::AddAnimatedMCButton(Child("btn_Achievements"), buttonAchievementsPressed);
  // Help opens over this screen's own clip, so unlike the static handlers around it this one has
  // to capture this.
  UI::AddAnimatedMCButton(Child("btn_Help"), [this](pf::MouseEvent& e) { buttonHelpPressed(e); });

  SponsorButtons::MoreGames(Child("btn_MoreGame"), "title");
  SponsorButtons::K4Logo(mc_->getChildByName("btn_k4"));
  // Both buttons are wired in every build and only hidden here.
  if (!BuildFlags::usedebug) {
    if (pf::MovieClip* b = Child("btn_Autoplay")) b->visible = false;
    if (pf::MovieClip* b = Child("btn_Shop")) b->visible = false;
  }
  SponsorButtons::MainLogo(Child("mainLogo"));
  SponsorButtons::DownloadForYourSite(Child("btn_AddSite"));
  UI::AddGeneric(mc_.get(), true);
}

void UI_TitleScreen::TransitionComplete() {
  if (!mc_) return;
  mc_->gotoAndPlay(1);
  if (pf::MovieClip* anim = Child("anim_title")) anim->gotoAndPlay(1);
}

void UI_TitleScreen::ExitScreen() {
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
}

void UI_TitleScreen::buttonContinuePressed(pf::MouseEvent&) {
  if (GameVars::startMoviePlayed) {
    StartRun(0, false, "gamescreen");
  } else {
    // Set as soon as the movie is asked for, so a player who leaves it early is not shown it
    // again. StartRun sets up the run on this path too, since the movie leads on to the game
    // screen.
    GameVars::startMoviePlayed = true;
    StartRun(0, false, "startmovie");
  }
}

void UI_TitleScreen::buttonHelpPressed(pf::MouseEvent&) { UI::InitHelp(mc_.get()); }

void UI_TitleScreen::buttonShopPressed(pf::MouseEvent&) {
  // Only the level index is reset; the game mode and autoplay keep their last values.
  Levels::currentIndex = 0;
  UI::StartTransition("shop");
}

void UI_TitleScreen::buttonHardModePressed(pf::MouseEvent&) {
  GameVars::hardMode = !GameVars::hardMode;
  UpdateHardModeButton();
}

void UI_TitleScreen::UpdateHardModeButton() {
  auto* button = dynamic_cast<pf::DisplayObjectContainer*>(Child("btn_HardMode"));
  // A missing button or tick is passed over; the setting itself has already changed.
  if (pf::DisplayObject* tick = button ? button->getChildByName("tick") : nullptr)
    tick->visible = GameVars::hardMode;
}

void UI_TitleScreen::buttonEndMoviePressed(pf::MouseEvent&) {
  if (endMovieAvailable) UI::StartTransition("endmovie");
}

void UI_TitleScreen::buttonUseLocalMusic(pf::MouseEvent&) {
  // Hidden before PlayLocalFile, which may call back before it returns. In the other order the
  // callback would show the button first and this line would then leave it hidden.
  if (pf::MovieClip* b = Child("btn_localMusic")) b->visible = false;
  pf::Trace("Play your own MP3 pressed");
  Audio::PlayLocalFile([this] { ButtonPlayLocalMp3_Complete(); });
}

void UI_TitleScreen::ButtonPlayLocalMp3_Complete() {
  if (pf::MovieClip* b = Child("btn_localMusic")) b->visible = true;
}

void UI_TitleScreen::buttonUseGameMusic(pf::MouseEvent&) {
  pf::Trace("buttonUseGameMusic Pressed");
  // Does nothing while the game's own music plays, so that is not cut off and started again.
  if (Audio::playingLocalFile) {
    // Local playback is given up first and the remaining music stopped, so the menu piece starts
    // with nothing else playing.
    Audio::DontPlayLocalAnyMore();
    Audio::StopAllMusic();
    Audio::PlayMusic("music_menus");
  }
}

void UI_TitleScreen::SetPlayerName() {
  if (auto* name = mc_ ? dynamic_cast<pf::TextField*>(mc_->getChildByName("textName")) : nullptr)
    name->setText(GameVars::playerName);
}

void UI_TitleScreen::enterframe(pf::Event&) {
  if (mc_) mc_->visible = true;
}

// Play and autoplay: a run of the mode from the first level.
void UI_TitleScreen::StartRun(std::int32_t mode, bool autoPlay, const char* screen) {
  // Callers pass mode 0 for Play and autoplay and 1 to 4 for the other modes. All three values are
  // written before the transition, so the next screen finds them in place.
  GameVars::gameMode = mode;
  Game::autoPlay = autoPlay;
  Levels::currentIndex = 0;
  UI::StartTransition(screen);
}

std::unique_ptr<UIScreenInstance> MakeTitleScreen() { return std::make_unique<UI_TitleScreen>(); }
