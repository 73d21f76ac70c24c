/*
 * Builds the menu for the four bonus modes and the dream mode tick. One table drives the mode
 * buttons: the same row gives the clip to find, the achievement that opens it, the mode number a
 * click stores and the stat shown on hover. A click writes its choice into GameVars, Game and
 * Levels before the move to the game screen, so the run finds them set. Leaving takes down the
 * buttons and the generic clip that InitScreen registered.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "core/Audio.h"
#include "core/BuildFlags.h"
#include "core/SaveData.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/Achievements.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/Screens.h"

namespace {

struct BonusMode {
  const char* button;
  const char* achievement;  // unlocks it
  std::int32_t gameMode;
  const char* bestStat;  // shown on hover
};

constexpr BonusMode kModes[] = {
    {"btn_TimeTrial", "Bonus1", 1, "TimeTrial Best"},
    {"btn_CreatureCrash", "Bonus2", 2, "Creature Crash Best"},
    {"btn_CaveGame", "Bonus3", 3, "Space Vellup Best"},
    {"btn_Unlimited", "Bonus4", 4, "Furthest Distance"},
};

// Text i belongs to the clip "info" plus i + 1, so the first goes with "info1". The loop in
// InitScreen counts to a literal 5 and must change along with this list.
constexpr const char* kInfoTexts[] = {
    "Reach zone 3 to unlock this mode.",
    "Reach zone 4 to unlock this mode.",
    "Reach zone 5 to unlock this mode.",
    "Beat the last boss to unlock this mode.",
    "Complete all achievements to unlock Dream Mode. You gain 2x cash in this mode",
};

// The bonus modes, each locked until its achievement is complete, the dream
// mode tick, and each mode's best while the pointer is over its button.
class UI_BonusModes : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;

 private:
  // Gives null when the screen clip failed to load, or when the child is absent or is no
  // MovieClip.
  pf::MovieClip* Child(const std::string& name) const {
    return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
  }
  void SetScores(const std::string& text);

  std::shared_ptr<pf::MovieClip> mc_;
};

void UI_BonusModes::InitScreen() {
  UI::StartAddButtons();
  Audio::PlayMusic("music_menus");
  mc_ = pf::Library::Create("Screen_Bonus");
  clip = mc_;
  if (!mc_) return;
  // The clip rests on frame 1 during the transition and plays only once that is over.
  onTransitionCompleteFunction = [this] { mc_->play(); };
  mc_->gotoAndStop(1);
  SetScores("");

  for (int i = 0; i < 5; i++) UI::AddInfoButton(Child("info" + std::to_string(i + 1)), kInfoTexts[i]);

  UI::AddAnimatedMCButton(Child("buttonOK"), [](pf::MouseEvent&) {
    SaveData::Save();
    UI::StartTransition("title");
  });
  for (const BonusMode& m : kModes) {
    // The handlers copy the mode number and the stat name, so they don't depend on the loop's
    // reference.
    UI::AddAnimatedMCButton(
        Child(m.button),
        [mode = m.gameMode](pf::MouseEvent&) {
          GameVars::gameMode = mode;
          Game::autoPlay = false;
          Levels::currentIndex = 0;
          UI::StartTransition("gamescreen");
        },
        std::nullopt,
        [this, stat = m.bestStat](pf::MouseEvent&) {
          SetScores("Best: " + std::to_string(Stats::GetValueByName(stat)));
        });
  }
  pf::MovieClip* dream = Child("btn_DreamMode");
  // GameVars::dreamMode sets the tick's first state, and each click copies the tick's new state
  // back.
  UI::AddAnimatedMCTickButton(
      dream, [dream](pf::MouseEvent&) { GameVars::dreamMode = UI::GetAnimatedMCTickState(dream); },
      std::nullopt, nullptr, GameVars::dreamMode);

  // With usedebug set, nothing is locked. Otherwise, with only "Bonus1" complete, btn_TimeTrial
  // stays open while the other three modes and the dream tick are disabled.
  if (!BuildFlags::usedebug) {
    for (const BonusMode& m : kModes)
      if (!Achievements::HasAchievement(m.achievement)) UI::DisableMCButton(Child(m.button));
    if (!Achievements::AllComplete()) UI::DisableMCButton(dream);
  }

  SponsorButtons::MoreGames(Child("btn_MoreGame"), "bonusmodes");
  if (pf::MovieClip* pic = Child("randomPic")) pic->gotoAndStop(Utils::RandBetweenInt(1, pic->totalFrames()));
  UI::AddGeneric(mc_.get());
}

void UI_BonusModes::ExitScreen() {
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
}

// A missing clip or field fails the cast, and the text is dropped.
void UI_BonusModes::SetScores(const std::string& text) {
  if (auto* field = dynamic_cast<pf::TextField*>(mc_ ? mc_->getChildByName("txtBonusScores") : nullptr))
    field->setText(text);
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeBonusModes() { return std::make_unique<UI_BonusModes>(); }
