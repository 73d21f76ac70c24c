#include "core/Audio.h"
#include "core/BuildFlags.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/Screens.h"

namespace {

// The main menu: Play (the first time through the start movie), the bonus
// modes, achievements, credits, clearing the save and the help overlay,
// with the top bar (its home button hidden) and the sponsor's buttons.
class UI_TitleScreen : public UIScreen {
 public:
  void Enter() override;
  void Exit() override;

 private:
  pf::MovieClip* Child(const char* name) const {
    return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
  }
  void TransitionComplete();
  static void StartRun(std::int32_t mode, bool autoPlay, const char* screen);

  std::shared_ptr<pf::MovieClip> mc_;
};

void UI_TitleScreen::Enter() {
  UI::StartAddButtons();
  Audio::PlayMusic("music_menus");
  onTransitionComplete = [this] { TransitionComplete(); };
  mc_ = pf::Library::Create("Screen_Start");
  clip = mc_;
  if (!mc_) return;
  mc_->gotoAndStop(1);
  if (pf::MovieClip* anim = Child("anim_title")) anim->gotoAndStop(1);

  UI::AddInfoButton(Child("infoBonus"), "Unlock various bonus modes by completing achievements");
  auto go = [](const char* screen, const char* returnName = "") {
    return [screen, returnName](pf::MouseEvent&) { UI::StartTransition(screen, nullptr, returnName); };
  };
  UI::AddAnimatedMCButton(Child("btn_Autoplay"), [](pf::MouseEvent&) { StartRun(0, true, "gamescreen"); });
  UI::AddAnimatedMCButton(Child("btn_PlayGame"), [](pf::MouseEvent&) {
    if (GameVars::startMoviePlayed) {
      StartRun(0, false, "gamescreen");
    } else {
      GameVars::startMoviePlayed = true;
      StartRun(0, false, "startmovie");
    }
  });
  UI::AddAnimatedMCButton(Child("btn_Bonus"), go("bonusmodes"));
  UI::AddAnimatedMCButton(Child("btn_Shop"), [](pf::MouseEvent&) {
    Levels::currentIndex = 0;
    UI::StartTransition("shop");
  });
  UI::AddAnimatedMCButton(Child("btn_ClearSave"), go("areyousure_cleardata"));
  UI::AddAnimatedMCButton(Child("btn_Credits"), go("credits"));
  UI::AddAnimatedMCButton(Child("btn_Achievements"), go("achievements", "title"));
  UI::AddAnimatedMCButton(Child("btn_Help"), [this](pf::MouseEvent&) { UI::InitHelp(mc_.get()); });

  SponsorButtons::MoreGames(Child("btn_MoreGame"), "title");
  SponsorButtons::K4Logo(mc_->getChildByName("btn_k4"));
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

void UI_TitleScreen::Exit() {
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
}

// Play and autoplay: a run of the mode from the first level.
void UI_TitleScreen::StartRun(std::int32_t mode, bool autoPlay, const char* screen) {
  GameVars::gameMode = mode;
  Game::autoPlay = autoPlay;
  Levels::currentIndex = 0;
  UI::StartTransition(screen);
}

}  // namespace

std::unique_ptr<UIScreen> MakeTitleScreen() { return std::make_unique<UI_TitleScreen>(); }
