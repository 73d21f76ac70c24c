// The button kinds, played through the stage: the animation labels, the
// click sound, presses stopped at the button, disabled and tick buttons,
// and the shared button list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"
#include "platform/TextField.h"
#include "ui/UI.h"

namespace {

// A face with the three labels and the label child; a button of it with its
// own label field and a tick; a three-frame button.
constexpr const char* kFace =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-60 -30 120 60">
  <g tw:frame="1" tw:action="stop"><rect x="-50" y="-20" width="100" height="40"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="2" tw:label="over"><rect x="-52" y="-21" width="104" height="42"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="3" tw:action="stop"><rect x="-54" y="-22" width="108" height="44"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="4" tw:label="out"><rect x="-52" y="-21" width="104" height="42"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="5" tw:action="stop"><rect x="-50" y="-20" width="100" height="40"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="6" tw:label="clicked"><rect x="-46" y="-18" width="92" height="36"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
  <g tw:frame="7" tw:action="stop"><rect x="-50" y="-20" width="100" height="40"/>
    <rect tw:clip="T_Label" tw:name="buttonText" width="1" height="1"/></g>
</svg>)";
// Its field has the same name as the button's own, buttonName, but a size of 12 instead of 18, so
// a test can tell whether the look was carried over.
constexpr const char* kLabel =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-60 -15 120 30">
  <g tw:frame="1"><text tw:field="buttonName" tw:box="-58 -14 116 28" font-size="12"> </text></g>
</svg>)";
// A single frame that holds the animated face, a text field and a tick. The field is bold, red and
// of size 18 so that its look is easy to recognise in the face's label.
constexpr const char* kButton =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-60 -30 120 60">
  <g tw:frame="1"><rect tw:clip="T_Face" tw:name="buttonAnimation" width="1" height="1"/>
    <text tw:field="buttonName" tw:box="-58 -14 116 28" font-size="18" font-weight="bold" fill="#ff0000">Go</text>
    <rect tw:clip="T_Tick" tw:name="tick" width="1" height="1"/></g>
</svg>)";
constexpr const char* kTick =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-5 -5 10 10">
  <g tw:frame="1"><circle r="4"/></g>
</svg>)";
// All three frames have the same picture and stop, so only the frame number shows the button's
// state.
constexpr const char* kThree =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-60 -30 120 60">
  <g tw:frame="1-3" tw:action="stop"><rect x="-50" y="-20" width="100" height="40"/></g>
</svg>)";

// A mute button of either kind: three frames, a face and the icon.
constexpr const char* kMute =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip" viewBox="-60 -30 120 60">
  <g tw:frame="1-3" tw:action="stop"><rect x="-50" y="-20" width="100" height="40"/>
    <rect tw:clip="T_Face" tw:name="buttonAnimation" width="1" height="1"/>
    <rect tw:clip="T_Tick" tw:name="toggleIcon" width="1" height="1"/></g>
</svg>)";

// A sound of one constant value. Each frame has two samples, left and right, so 44100 frames take
// 88200 floats.
std::shared_ptr<const pf::Sound> Level(std::int64_t frames, float v) {
  return std::make_shared<pf::Sound>(std::vector<float>(std::size_t(2 * frames), v));
}

// Runs the buttons on a stage of its own with the sound captured into heard_, so a test sees both
// what a mouse event did to the clip and how loud the click was. The stage counts the presses that
// reach it.
class ButtonsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The clips are defined once for the whole suite. T_Face names T_Label before that is defined,
    // so a clip's children need to be known only when it is created.
    for (auto [name, svg] : {std::pair{"T_Face", kFace},
                             {"T_Label", kLabel},
                             {"T_Button", kButton},
                             {"T_Tick", kTick},
                             {"T_Three", kThree},
                             {"T_Mute", kMute}}) {
      std::string why;
      ASSERT_TRUE(pf::Library::Define(name, svg, &why)) << name << ": " << why;
    }
    // A constant click: what is heard is the volume it plays at.
    pf::SoundLibrary::Put("sfx_click", Level(44100, 1));
  }
  // Takes the constant click out again, so that later suites do not play it.
  static void TearDownTestSuite() { pf::SoundLibrary::Put("sfx_click", nullptr); }

  void SetUp() override {
    // Closes any output an earlier test left open before opening one whose samples go to heard_.
    pf::SoundOut::Close();
    pf::SoundOut::Open(false, 16);
    pf::SoundOut::CaptureTo(&heard_);
    Audio::InitOnce();
    UI::InitOnce();
    stage_->addChild(holder_);
    // A press that a button stops does not get this far, so the count tells whether a button kept
    // it from play.
    stage_->addEventListener(pf::EventType::MOUSE_DOWN, [this](pf::Event&) { stagePresses_++; });
  }
  void TearDown() override {
    UI::InitOnce();
    // The capture points to a member of this fixture and has to end before the fixture is
    // destroyed.
    pf::SoundOut::CaptureTo(nullptr);
    pf::SoundOut::Close();
  }

  // The default place is the one Down, Up and Click aim at, so a test with one button needs no
  // coordinates. The holder keeps the clip alive; the returned pointer is good only while the clip
  // stays in it.
  pf::MovieClip* Make(const char* cls, double x = 320, double y = 240) {
    auto clip = pf::Library::Create(cls);
    clip->setX(x);
    clip->setY(y);
    holder_->addChild(clip);
    return clip.get();
  }
  static pf::MovieClip* Anim(pf::MovieClip* b) {
    return static_cast<pf::MovieClip*>(b->getChildByName("buttonAnimation"));
  }

 public:
  // The mouse helpers are public because the table of mute buttons calls them through a
  // ButtonsTest reference, and a test body, being in a derived class, may not reach protected
  // members that way.
  void Move(double x, double y) { stage_->deliverMouseMove(x, y); }
  void Down(double x = 320, double y = 240) { stage_->deliverMouseButton(true, x, y); }
  void Up(double x = 320, double y = 240) { stage_->deliverMouseButton(false, x, y); }
  void Click(double x = 320, double y = 240) {
    Move(x, y);
    Down(x, y);
    Up(x, y);
  }

 protected:
  // The click sound's level at the end of the next two frames of sound (0:
  // silent); a sound started now is heard from the second.
  double Heard() {
    double level = 0;
    for (int i = 0; i < 2; i++) {
      // Cleared on each pass, so only the newest frame's samples are looked at.
      heard_.clear();
      pf::SoundOut::FrameDone(20);
      // The samples alternate left and right, so the second from the end is the left one of the
      // last pair. As the click is a constant 1, this value is its volume.
      if (!heard_.empty()) level = heard_[heard_.size() - 2];
    }
    return level;
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> holder_ = std::make_shared<pf::Sprite>();
  std::vector<float> heard_;
  int stagePresses_ = 0;
};

TEST_F(ButtonsTest, AnAnimatedButtonPlaysItsLabelsAndTheClickAndKeepsPressesFromPlay) {
  pf::MovieClip* b = Make("T_Button");
  int clicks = 0, hovers = 0;
  // The arguments after the clip are the click callback, the label, where nullopt leaves the text
  // alone, and the hover callback.
  UI::AddAnimatedMCButton(
      b, [&](pf::MouseEvent&) { clicks++; }, std::nullopt, [&](pf::MouseEvent&) { hovers++; });
  EXPECT_EQ(Anim(b)->currentFrame(), 1) << "idle";
  // The steps run in order on the same button and build on each other; clicks is the running
  // total, not the count of one step.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* label;
    int clicks;
    bool sound;
  } steps[] = {
      {"over", [&] { Move(320, 240); }, "over", 0, false},
      {"out", [&] { Move(10, 10); }, "out", 0, false},
      {"click", [&] { Click(); }, "clicked", 1, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Anim(b)->currentLabel(), s.label);
    EXPECT_EQ(clicks, s.clicks);
    if (s.sound)
      EXPECT_NEAR(Heard(), 0.2, 1e-6) << "sfx_click at 0.2";
    else
      EXPECT_EQ(Heard(), 0);
  }
  // Once in the first step and once in the third, where Click moves the pointer back onto the
  // button.
  EXPECT_EQ(hovers, 2);
  EXPECT_EQ(stagePresses_, 0) << "presses on a button never reach the stage";
  // A press beside the button does reach the stage, which shows that the 0 above is not just a
  // counter that never moves.
  Down(10, 10);
  EXPECT_EQ(stagePresses_, 1);
}

// A button set up again and again (the HUD's, at every level start) holds
// one set of listeners: once it is removed, presses on it reach the stage.
TEST_F(ButtonsTest, ARemovedButtonNoLongerStopsPresses) {
  pf::MovieClip* b = Make("T_Button");
  // Added three times but removed once: if the listeners piled up, two sets would be left and
  // would still stop the press below.
  for (int i = 0; i < 3; i++) UI::AddAnimatedMCButton(b, [](pf::MouseEvent&) {});
  Down();
  Up();
  EXPECT_EQ(stagePresses_, 0);
  UI::RemoveAnimatedMCButton(b);
  Down();
  Up();
  EXPECT_EQ(stagePresses_, 1);
}

TEST_F(ButtonsTest, TheLabelMovesIntoTheFaceWithTheFieldsLook) {
  pf::MovieClip* b = Make("T_Button");
  // The label ends in a line break, to show that it is dropped, and there is no click callback,
  // which has to be allowed.
  UI::AddAnimatedMCButton(b, nullptr, std::string("Launch!\n"));
  auto* outer = static_cast<pf::TextField*>(b->getChildByName("buttonName"));
  auto* inner = static_cast<pf::TextField*>(Anim(b)->getChildByPath("buttonText.buttonName"));
  // Stops the test here if the path into the face finds nothing, since the checks below read
  // through the pointer.
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer->text(), "Launch!") << "the line break dropped";
  // The outer field keeps its text but is hidden, as it would otherwise be drawn together with the
  // label in the face.
  EXPECT_FALSE(outer->visible);
  EXPECT_EQ(inner->text(), "Launch!");
  // 18 and red come from the button's own field; the label clip by itself has a size of 12 and no
  // colour.
  EXPECT_EQ(inner->getTextFormat().size, 18);
  EXPECT_EQ(inner->getTextFormat().color, 0xFF0000u);
  EXPECT_TRUE(Anim(b)->getChildByName("buttonText")->visible);
  Click();
  EXPECT_NEAR(Heard(), 0.2, 1e-6) << "no callback, still the sound";
}

TEST_F(ButtonsTest, ADisabledButtonIsGreyAndTakesNoClicks) {
  pf::MovieClip* b = Make("T_Button");
  int clicks = 0;
  UI::AddAnimatedMCTickButton(b, [&](pf::MouseEvent&) { clicks++; });
  UI::DisableMCButton(b);
  // An ASSERT, because the next line reads the first filter.
  ASSERT_EQ(b->filters.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<pf::ColorMatrixFilter>(b->filters[0]));
  Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Heard(), 0);
  EXPECT_FALSE(UI::GetAnimatedMCTickState(b));
  // A disabled button takes no mouse at all, so unlike an enabled one it does not stop the press
  // either.
  EXPECT_EQ(stagePresses_, 1) << "the press went past it";
  UI::EnableMCButton(b);
  EXPECT_TRUE(b->filters.empty());
  Click();
  EXPECT_EQ(clicks, 1);
  // One click turned the tick on, so the click made while disabled did not flip it; two flips
  // would have ended at off.
  EXPECT_TRUE(UI::GetAnimatedMCTickState(b));
}

// The tick flips before the callback reads it, unless pressing is off,
// when the button still animates, sounds and calls back.
TEST_F(ButtonsTest, ATickButtonFlipsBeforeItsCallback) {
  pf::MovieClip* b = Make("T_Button");
  std::vector<bool> seen;
  // The last argument is the tick's starting state, here on.
  UI::AddAnimatedMCTickButton(
      b, [&](pf::MouseEvent&) { seen.push_back(UI::GetAnimatedMCTickState(b)); }, std::nullopt, nullptr,
      true);
  pf::DisplayObject* tick = b->getChildByName("tick");
  EXPECT_TRUE(tick->visible);
  Click();
  EXPECT_FALSE(tick->visible);
  Click();
  // From here on a click leaves the tick as it is. The three callbacks read false after the first
  // flip, true after the second, and true again because the third click flips nothing.
  UI::AnimatedMCTickButtonSetCanPress(b, false);
  Click();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(tick->visible);
  // No sound frame is run between the clicks, so all three start together and their levels of 0.2
  // add up to 0.6.
  EXPECT_NEAR(Heard(), 3 * 0.2, 1e-6) << "three clicks sounding";
}

TEST_F(ButtonsTest, AThreeFrameButtonFiresOnAReleaseOverIt) {
  pf::MovieClip* b = Make("T_Three");
  int clicks = 0;
  UI::AddMCButton(b, [&](pf::MouseEvent&) { clicks++; });
  Move(320, 240);
  // The frames stand for the states: 1 idle, 2 pointer over, 3 pressed.
  EXPECT_EQ(b->currentFrame(), 2);
  Down();
  EXPECT_EQ(b->currentFrame(), 3);
  Up();
  // Back to idle at the release, although the pointer has not left the button.
  EXPECT_EQ(b->currentFrame(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Heard(), 0.2, 1e-6);
  // Pressed on it, released elsewhere: nothing, and idle again.
  Move(320, 240);
  Down();
  Move(10, 10);
  Up(10, 10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->currentFrame(), 1);
  // Pressed elsewhere, released on it: it fires.
  Down(10, 10);
  Move(320, 240);
  Up();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, ABarebonesButtonWithoutACallbackStillClicks) {
  pf::MovieClip* b = Make("T_Three");
  int overs = 0, outs = 0;
  // The callbacks are for the click, the pointer coming over and the pointer leaving; the first
  // may be null and the sound still plays.
  UI::AddBarebonesMCButton(
      b, nullptr, [&](pf::MouseEvent&) { overs++; }, [&](pf::MouseEvent&) { outs++; });
  Click();
  Move(10, 10);
  EXPECT_NEAR(Heard(), 0.2, 1e-6);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(outs, 1);
  EXPECT_EQ(b->currentFrame(), 1) << "no frame changes";
}

TEST_F(ButtonsTest, TheListReleasesWhatWasRecordedWhileItWasOpen) {
  // The three stand far apart, so that each click below can reach only one of them.
  pf::MovieClip* before = Make("T_Button", 100, 100);
  pf::MovieClip* listed = Make("T_Button", 320, 240);
  pf::MovieClip* dropped = Make("T_Button", 500, 400);
  int clicks[3] = {0, 0, 0};
  UI::AddAnimatedMCButton(before, [&](pf::MouseEvent&) { clicks[0]++; });  // no list open: never released
  UI::StartAddButtons();
  UI::AddAnimatedMCButton(dropped, [&](pf::MouseEvent&) { clicks[2]++; });
  UI::StartAddButtons();  // drops the first list without releasing it
  UI::AddAnimatedMCButton(listed, [&](pf::MouseEvent&) { clicks[1]++; });
  // Only the button added since the second start is on the list; the dropped one was forgotten but
  // keeps its listeners.
  EXPECT_EQ(UI::ButtonListSize(), 1u);
  UI::RemoveAllButtons();
  EXPECT_FALSE(UI::IsButtonListOpen());
  UI::RemoveAllButtons();  // none open: nothing
  Click(100, 100);
  Click(320, 240);
  Click(500, 400);
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 0) << "released";
  EXPECT_EQ(clicks[2], 1);
}

// Each mute kind: what a click (or the key) toggles, and when its icon
// shows. None plays the click sound.
TEST_F(ButtonsTest, TheMuteButtonsToggleTheirKindsAndShowTheirIcons) {
  // In each row add sets the button up and press acts on it once. The animated kinds need a full
  // click, the plain ones react to the press alone, and the key rows call the toggle without any
  // listeners. Only the animated sound button switches both effects and music.
  struct Case {
    const char* what;
    std::function<void(pf::MovieClip*)> add;
    std::function<void(ButtonsTest&, pf::MovieClip*)> press;
    bool sfx, music;  // toggled by one press
    bool iconFollowsMusic;
  } cases[] = {
      {"animated sound", [](pf::MovieClip* b) { UI::AddAnimatedSFXMuteButton(b); },
       [](ButtonsTest& t, pf::MovieClip*) { t.Click(); }, true, true, false},
      {"animated music", [](pf::MovieClip* b) { UI::AddAnimatedMusicMuteButton(b); },
       [](ButtonsTest& t, pf::MovieClip*) { t.Click(); }, false, true, true},
      {"plain effects", [](pf::MovieClip* b) { UI::InitSFXMuteButton(b); },
       [](ButtonsTest& t, pf::MovieClip*) { t.Move(320, 240), t.Down(); }, true, false, false},
      {"plain music", [](pf::MovieClip* b) { UI::InitMusicMuteButton(b); },
       [](ButtonsTest& t, pf::MovieClip*) { t.Move(320, 240), t.Down(); }, false, true, true},
      {"effects key", [](pf::MovieClip*) {},
       [](ButtonsTest&, pf::MovieClip* b) { UI::KeypressSFXMuteButton(b); }, true, false, false},
      {"music key", [](pf::MovieClip*) {},
       [](ButtonsTest&, pf::MovieClip* b) { UI::KeypressMusicMuteButton(b); }, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts both mutes back, so that every row starts from the same state.
    Audio::InitOnce();
    // The button of the row before sits at the same place and could take the press meant for the
    // new one.
    holder_->removeChildren();
    pf::MovieClip* b = Make("T_Mute");
    c.add(b);
    // Starting with the two mutes different shows that each is toggled and not set to the other's
    // value.
    Audio::ToggleMuteSFX();  // the effects alone muted to begin with
    c.press(*this, b);
    // The effects began muted, so a toggle leaves them on, hence the negation; the music began on,
    // so a toggle mutes it.
    EXPECT_EQ(Audio::IsMuteSFX(), !c.sfx);
    EXPECT_EQ(Audio::IsMuteMusic(), c.music);
    // The animated sound button changes both, but its icon goes by the effects: after the press
    // the music is muted and the icon is hidden.
    const bool muted = c.iconFollowsMusic ? Audio::IsMuteMusic() : Audio::IsMuteSFX();
    EXPECT_EQ(b->getChildByName("toggleIcon")->visible, muted) << "the icon shows while muted";
    EXPECT_EQ(Heard(), 0);
    // The count is not reset between rows, so 0 here covers all the rows run so far.
    EXPECT_EQ(stagePresses_, 0);
  }
}

TEST_F(ButtonsTest, AnInfoButtonShowsItsPopupWhileThePointerIsOver) {
  // Created from the library under a name this suite does not define itself, unlike the T_ clips.
  pf::MovieClip* info = Make("Button_Info");
  UI::AddInfoButton(info, "Some help");
  // The same popup object is watched throughout: the text is set once, and hovering only changes
  // whether it is visible.
  auto* popup = static_cast<pf::DisplayObjectContainer*>(info->getChildByName("popup"));
  EXPECT_FALSE(popup->visible);
  EXPECT_EQ(static_cast<pf::TextField*>(popup->getChildByName("infoText"))->text(), "Some help");
  Move(320, 240);
  EXPECT_TRUE(popup->visible);
  Move(10, 470);
  EXPECT_FALSE(popup->visible);
  EXPECT_EQ(Heard(), 0);
}

}  // namespace
