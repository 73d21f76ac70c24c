/*
 * Shows the figures of the finished run and leads on to the shop. InitScreen fills the rows from
 * GameVars and Game, notes where each row clip rests and moves it to its start; from then on a
 * listener on the clip's exit frame counts down the delays, moves the rows and updates the hint
 * popups. During the cross-fade, RenderForTransition puts the copied game screen behind the rows.
 * ExitScreen must remove the listener, since its callback holds the screen's raw pointer. The
 * button handlers and the distance formatter at the end are kept outside the class.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Audio.h"
#include "core/Ease.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/HintPopups.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// The result clips in the order they slide in.
constexpr std::array<const char*, 8> kResults = {"txtTitleDistance", "txtStatDistance", "txtTitleBiscuits",
                                                 "txtStatBiscuits",  "txtTitleTime",    "txtStatTime",
                                                 "txtTitleHeight",   "txtStatHeight"};
// Counted in frames. A row starts 20 frames after the one before but slides for 30, so neighbours
// overlap by 10. The last of the eight waits 10 + 20 * 7 = 150 frames and ends its slide on the
// 180th.
constexpr int kFirstDelay = 10, kDelayStep = 20, kSlideFrames = 30;

// The results of the run just ended, sliding in one after another, and Next
// on to the shop.
class UI_LevelComplete : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;
  // The cross-fade's picture: the run's last frame behind the results.
  void RenderForTransition(pf::BitmapData& bitmap) override;

 private:
  // One row clip's slide from x0 to x1. The pointer doesn't own the clip, which lives in the
  // display tree under mc_; it is null when the clip wasn't found, and such a slide is skipped.
  struct Slide {
    pf::MovieClip* mc = nullptr;
    double x0 = 0, x1 = 0;
    int delay = 0, timer = 0;
  };
  // A child of the screen, or of its result rows' clip "results".
  pf::MovieClip* Child(const char* name) const {
    if (!mc_) return nullptr;
    // A direct child wins over one of the same name in "results".
    if (auto* c = dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name))) return c;
    auto* rows = dynamic_cast<pf::DisplayObjectContainer*>(mc_->getChildByName("results"));
    return rows ? dynamic_cast<pf::MovieClip*>(rows->getChildByName(name)) : nullptr;
  }
  void SetText(const char* clip, const std::string& text);
  void FillResults();
  void InitTweens();
  void OnEnterFrame();

  std::shared_ptr<pf::MovieClip> mc_;
  // Kept so that a later render can take the old picture out before adding a new one.
  std::shared_ptr<pf::Bitmap> b;
  std::array<Slide, kResults.size()> slides_;
  pf::ListenerId frameId_ = 0;
};

void UI_LevelComplete::InitScreen() {
  Audio::PlayMusic("music_menus");
  UI::StartAddButtons();
  ShowMousePointer();
  mc_ = pf::Library::Create("Screen_LevelComplete");
  clip = mc_;
  if (!mc_) return;
  // Clearing the function after the first call keeps the clip from being started again by it.
  onTransitionCompleteFunction = [this] {
    mc_->gotoAndPlay(1);
    onTransitionCompleteFunction = nullptr;
  };
  UI::AddGeneric(mc_.get());
  UI::AddAnimatedMCButton(Child("btn_NextLevel"), LevelCompleteButtons::buttonNextPressed);
  SponsorButtons::MoreGames(Child("btn_MoreGame"), "levelcomplete");
  SponsorButtons::PlayWithScores(mc_->getChildByName("button_PlayWithScores"));
  auto* submit = dynamic_cast<pf::DisplayObjectContainer*>(mc_->getChildByName("submitScore"));
  SponsorButtons::SubmitScore(
      submit ? dynamic_cast<pf::MovieClip*>(submit->getChildByName("buttonSubmitScore")) : nullptr,
      submit ? dynamic_cast<pf::TextField*>(submit->getChildByName("buttonSubmitScoreName")) : nullptr);
  SponsorButtons::AddAd(dynamic_cast<pf::DisplayObjectContainer*>(mc_->getChildByName("adloader")));
  FillResults();
  HintPopups::InitForLevel();
  // Has to come before the listener can fire, because OnEnterFrame works on the slides set up
  // here.
  InitTweens();
  frameId_ = mc_->addEventListener(pf::EventType::EXIT_FRAME, [this](pf::Event&) { OnEnterFrame(); });
  mc_->gotoAndStop(1);
}

void UI_LevelComplete::ExitScreen() {
  // Without a clip InitScreen stopped before registering any button or listener, so there is
  // nothing to undo.
  if (!mc_) return;
  HintPopups::ExitForLevel(mc_.get());
  SponsorButtons::RemoveAd(dynamic_cast<pf::DisplayObjectContainer*>(mc_->getChildByName("adloader")));
  mc_->removeEventListener(frameId_);
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
}

void UI_LevelComplete::SetText(const char* name, const std::string& text) {
  pf::MovieClip* c = Child(name);
  if (!c) return;
  if (auto* field = dynamic_cast<pf::TextField*>(c->getChildByPath("inner.txt"))) field->setText(text);
}

// Modes 0 and 4 use all four rows. The others reuse the first two for the score and its best, and
// hide the time and height rows.
void UI_LevelComplete::FillResults() {
  auto show = [this](const char* name, bool on) {
    if (pf::MovieClip* c = Child(name)) c->visible = on;
  };
  pf::MovieClip* best = Child("txtBest");
  pf::MovieClip* fail = Child("txtFail");
  // Both cues start hidden; only modes 0 and 4 bring one back, so the other modes show neither.
  for (pf::MovieClip* cue : {best, fail})
    if (cue) {
      cue->gotoAndStop(1);
      cue->visible = false;
    }
  const int mode = GameVars::gameMode;
  if (mode == 0 || mode == 4) {
    SetText("txtTitleDistance", "DISTANCE");
    SetText("txtStatDistance", LevelCompleteDistanceText(GameVars::lastDistance));
    SetText("txtTitleBiscuits", "BISCUITS");
    SetText("txtStatBiscuits", std::to_string(GameVars::levelCash));
    SetText("txtTitleTime", "TIME");
    SetText("txtStatTime", Utils::CounterToClockString(Game::levelTimer));
    SetText("txtTitleHeight", "BEST HEIGHT");
    // The cast drops the fraction: a height of 1234 shows as "12m", whereas the distance keeps two
    // decimals.
    SetText("txtStatHeight", std::to_string(std::int64_t(GameVars::bestLevelHeight / 100)) + "m");
    pf::MovieClip* cue = GameVars::newRecord ? best : fail;
    if (GameVars::newRecord) Audio::OneShot("sfx_new_record");
    if (cue) {
      cue->visible = true;
      cue->gotoAndPlay(1);
    }
    return;
  }
  // These defaults serve mode 1; modes 2 and 3 replace all three values.
  std::string title = "BISCUITS";
  std::int32_t value = GameVars::levelCash, bestValue = GameVars::timetrial_BestScore;
  if (mode == 2) {
    title = "creatures";
    value = GameVars::creatureCrash_NumHit;
    bestValue = GameVars::creatureCrash_BestNumHit;
  } else if (mode == 3) {
    title = "collected";
    value = GameVars::caveGameNumCollected;
    bestValue = GameVars::caveGameBestNumCollected;
  }
  SetText("txtTitleDistance", title);
  SetText("txtStatDistance", std::to_string(value));
  SetText("txtTitleBiscuits", "best");
  SetText("txtStatBiscuits", std::to_string(bestValue));
  // The hidden clips still get slides and move unseen.
  for (const char* name : {"txtTitleTime", "txtStatTime", "txtTitleHeight", "txtStatHeight"})
    show(name, false);
}

void UI_LevelComplete::InitTweens() {
  for (std::size_t i = 0; i < kResults.size(); i++) {
    Slide& s = slides_[i];
    s.mc = Child(kResults[i]);
    s.delay = kFirstDelay + kDelayStep * int(i);
    s.timer = 0;
    s.x0 = 0;
    if (!s.mc) continue;
    s.mc->gotoAndStop(1);
    // The clip's present place is its goal, so it must be read before the setX below. A second
    // call after that would take the start position for the goal.
    s.x1 = s.mc->x();
    // Shown where its slide starts from the screen's first frame.
    s.mc->setX(s.x0);
  }
}

void UI_LevelComplete::RenderForTransition(pf::BitmapData& bitmap) {
  if (!mc_) return;
  if (Game::copyScreenBD) {
    if (b && b->parent()) b->parent()->removeChild(b.get());
    b = std::make_shared<pf::Bitmap>(Game::copyScreenBD);
    // Index 0 puts the picture beneath everything else in the clip. It stays there after the fade,
    // as the backdrop of the results.
    mc_->addChildAt(b, 0);
  }
  bitmap.draw(*mc_);
}

void UI_LevelComplete::OnEnterFrame() {
  for (Slide& s : slides_) {
    if (!s.mc) continue;
    if (s.delay > 0) {
      s.delay--;
      s.mc->setX(s.x0);
      continue;
    }
    // The timer keeps counting after the slide, so p is capped: 15 gives 0.5, and both 30 and 45
    // give 1. Clamping the eased value keeps the clip between x0 and x1 even where the spring
    // would overshoot. With x0 = 0 and x1 = 300, an eased 0.25 puts it at 75.
    s.timer++;
    const double p = double(std::min(s.timer, kSlideFrames)) / kSlideFrames;
    const double e = std::clamp(Ease::Spring_Out(p), 0.0, 1.0);
    s.mc->setX(s.x0 + (s.x1 - s.x0) * e);
  }
  HintPopups::UpdateDisplayQueue(mc_.get());
}

}  // namespace

void LevelCompleteButtons::buttonNextPressed(pf::MouseEvent&) { UI::StartTransition("shop"); }

void LevelCompleteButtons::buttonRetryPressed(pf::MouseEvent&) { UI::StartTransition("gamescreen"); }

void LevelCompleteButtons::buttonMenuPressed(pf::MouseEvent&) { UI::StartTransition("levelselect"); }

// Formats a distance as metres with two decimals: 1234.2 rounds up to 1235 and gives "12.35m".
std::string LevelCompleteDistanceText(double units) {
  // A unit is a hundredth of a metre: round up to whole units, with a margin
  // so that float error never lifts an exact one to the next.
  const double margin = 1e-9 * std::max(1.0, std::abs(units));
  const auto hundredths = std::int64_t(std::ceil(units - margin));
  const std::int64_t whole = hundredths / 100, part = std::abs(hundredths % 100);
  std::string text;
  // Division truncates towards zero, so -50 gives a whole part of 0 and loses its sign; this puts
  // it back for "-0.50m". At -150 the whole part is -1 and carries the sign itself.
  if (hundredths < 0 && whole == 0) text.append("-");
  text.append(std::to_string(whole)).append(".");
  // Keeps two digits: 1205 has a part of 5 and must read "12.05m", not "12.5m".
  if (part < 10) text.append("0");
  return text.append(std::to_string(part)).append("m");
}

std::unique_ptr<UIScreenInstance> MakeLevelComplete() { return std::make_unique<UI_LevelComplete>(); }
