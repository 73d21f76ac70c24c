// The screen framework's parts that nothing in play uses: the screen table's
// templates, the cross-fade, overlay screens, the record of the last screen
// clip, the movie player and the two-colour lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppRoot.h"
#include "game/Game.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"

namespace {

// Drives the static UI functions directly and checks what they leave behind: which clips hang on
// the root, which name is current and which steps were taken. SetUp hooks the transition probe so
// that reported Enter and Exit steps gather in steps_, and a test clears that list just before the
// call it measures. Fades and movies advance only when a test calls Frames, so frame counts are
// exact. UI's state is static and outlives a test, which is why TearDown has to put the flags,
// movie, probe and screens back.
class FrameworkTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The step arrives as a string_view, so it is stored as a string of its own rather than kept
    // as a view.
    UI::transitionProbe = [this](std::string_view step) { steps_.emplace_back(step); };
  }
  void TearDown() override {
    UI::useFullTransition = false;
    UI::debugSkipMovies = false;
    UI::StopMovie();
    // The probe's lambda holds this fixture, which is destroyed after TearDown, while the static
    // probe would live on into the next test.
    UI::transitionProbe = nullptr;
    UI::InitOnce();
    ScreenFixture::TearDown();
  }
  // Only a direct child of the root counts: a null pointer, a detached clip or one nested deeper
  // gives false.
  bool OnRoot(const pf::DisplayObject* obj) const { return obj && obj->parent() == root_.get(); }
  std::vector<std::string> steps_;
};

TEST_F(FrameworkTest, TheTemplatesAreTheTablesNamesInOrderWithNothingElseSet) {
  UI::InitOnce();
  ASSERT_EQ(UI::screenTemplates.size(), 19u);
  EXPECT_STREQ(UI::screenTemplates.front().name, "title");
  EXPECT_STREQ(UI::screenTemplates.back().name, "bonusmodes");
  for (const UIScreen& t : UI::screenTemplates) {
    SCOPED_TRACE(t.name);
    EXPECT_FALSE(t.overlay);
    EXPECT_EQ(t.params, nullptr);
    EXPECT_NE(t.theClass, nullptr);
    // Compares addresses, so the lookup must return the table's own entry and not a copy. Two
    // entries sharing a name would fail here as well.
    EXPECT_EQ(UI::GetUIScreenTemplateByName(t.name), &t);
  }
  EXPECT_EQ(UI::GetUIScreenTemplateByName("nowhere"), nullptr);
  std::unique_ptr<UIScreenInstance> made = UI::TransitionMakeInstance("credits");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->active);
  EXPECT_EQ(made->screenTemplate, UI::GetUIScreenTemplateByName("credits"));
  ASSERT_NE(made->GetMC(), nullptr);
  EXPECT_EQ(made->GetMC()->parent(), nullptr) << "made, not yet on display";
  EXPECT_EQ(UI::TransitionMakeInstance("nowhere"), nullptr);
  // The instance never became the current screen, so no transition will stop it; the test does so
  // itself.
  made->Stop();
}

// The switched-off cross-fade: the old screen stops at once and is drawn
// into one half, the new one is built and drawn into the other, and it is on
// display and completed only once the fade clip has played through.
TEST_F(FrameworkTest, TheCrossFadeBringsTheNewScreenInAtItsLastFrame) {
  // Brought up before the flag is set, so it switches at once and gives the fade a screen to
  // leave. Its own steps are cleared.
  UI::StartTransition("credits");
  steps_.clear();
  UI::useFullTransition = true;
  UI::StartTransition("title", nullptr, "credits");
  EXPECT_EQ(steps_, (std::vector<std::string>{"Exit credits", "Enter title"}));
  EXPECT_TRUE(UI::isInTransition);
  EXPECT_EQ(UI::returnScreenName, "credits");
  // During the fade neither screen is current: the old one has exited and the new one waits in
  // UI::nextScreen.
  EXPECT_EQ(UI::CurrentScreenName(), "");
  ASSERT_NE(UI::nextScreen, nullptr);
  pf::MovieClip* fade = UI::TransitionMC();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(OnRoot(fade));
  EXPECT_FALSE(OnRoot(UI::nextScreen->GetMC())) << "only the fade shows the new screen";
  for (const char* half : {"screenA", "screenB"}) {
    SCOPED_TRACE(half);
    auto* box = dynamic_cast<pf::DisplayObjectContainer*>(fade->getChildByName(half));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->numChildren(), 1);
    auto* picture = dynamic_cast<pf::Bitmap*>(box->getChildAt(0));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->bitmapData, nullptr);
    EXPECT_EQ(picture->bitmapData->width(), 640);
    EXPECT_EQ(picture->bitmapData->height(), 480);
    // Both screens draw over the whole stage: no black left at the middle.
    EXPECT_NE(picture->bitmapData->getPixel32(320, 240), 0xFF000000u);
  }
  // The count is kept because the later fades in this test are timed with it too.
  const int frames = fade->totalFrames();
  ASSERT_GT(frames, 2);
  // The clip starts on frame 1, so its last frame is frames - 1 steps away. With 10 frames, 8
  // steps reach frame 9, still fading, and one more reaches frame 10 and ends it.
  Frames(frames - 2);
  EXPECT_TRUE(UI::isInTransition);
  EXPECT_EQ(UI::CurrentScreenName(), "");
  Frames(1);
  EXPECT_FALSE(UI::isInTransition);
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  EXPECT_EQ(UI::TransitionMC(), nullptr);
  EXPECT_FALSE(OnRoot(fade));
  EXPECT_TRUE(OnRoot(UI::CurrentScreenClip()));
  EXPECT_EQ(UI::nextScreen, nullptr);
  // The title's completion plays its clip.
  auto* title = dynamic_cast<pf::MovieClip*>(UI::CurrentScreenClip());
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isPlaying());

  // Without a name the fade ends on the completion.
  int done = 0;
  UI::StartTransition("", [&] { done++; });
  EXPECT_EQ(done, 0);
  Frames(frames);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(UI::CurrentScreenName(), "");
  EXPECT_EQ(UI::CurrentScreenClip(), nullptr);

  // The immediate switch never fades.
  UI::StartTransitionImmediate("credits");
  EXPECT_EQ(UI::CurrentScreenName(), "credits");
  EXPECT_EQ(UI::TransitionMC(), nullptr);

  // A fade started while one runs replaces it: only its screen comes in.
  UI::StartTransition("title");
  Frames(2);
  steps_.clear();
  UI::StartTransition("bonusmodes");
  // No Exit is recorded: credits left when the title's fade began, and title never became current.
  EXPECT_EQ(steps_, (std::vector<std::string>{"Enter bonusmodes"}));
  Frames(frames);
  EXPECT_EQ(UI::CurrentScreenName(), "bonusmodes");
  EXPECT_EQ(UI::TransitionMC(), nullptr);
  EXPECT_EQ(root_->numChildren(), 1) << "the new screen alone";
}

// The results screen's picture for the fade puts the run's last frame
// behind its own clip.
TEST_F(FrameworkTest, TheResultsPictureHasTheLastGameFrameBehindIt) {
  auto lastFrame = std::make_shared<pf::BitmapData>(640, 480, false, 0xFF00FF00);
  // The picture is static, so the old value is saved here and put back at the end for later tests.
  auto keep = Game::copyScreenBD;
  Game::copyScreenBD = lastFrame;
  std::unique_ptr<UIScreenInstance> results = UI::TransitionMakeInstance("levelcomplete");
  ASSERT_NE(results, nullptr);
  pf::BitmapData picture(640, 480, false, 0xFF000000);
  results->RenderForTransition(picture);
  auto* clip = dynamic_cast<pf::DisplayObjectContainer*>(results->GetMC());
  ASSERT_NE(clip, nullptr);
  // Child 0 is drawn first, so it lies beneath everything else in the clip.
  auto* bottom = dynamic_cast<pf::Bitmap*>(clip->getChildAt(0));
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->bitmapData, lastFrame);
  EXPECT_NE(picture.getPixel32(320, 240), 0xFF000000u);
  results->Stop();
  Game::copyScreenBD = keep;
}

TEST_F(FrameworkTest, AnOverlayLiesOverTheCurrentScreenWithoutStoppingIt) {
  UI::StartTransition("title");
  pf::DisplayObject* title = UI::CurrentScreenClip();
  steps_.clear();
  UI::StartOverlay("credits");
  EXPECT_EQ(steps_, (std::vector<std::string>{"Enter credits"}));
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  // An overlay is held in the same slot as a fade's incoming screen, while the current screen
  // stays as it was.
  ASSERT_NE(UI::nextScreen, nullptr);
  pf::DisplayObject* overlay = UI::nextScreen->GetMC();
  EXPECT_TRUE(OnRoot(overlay));
  EXPECT_TRUE(OnRoot(title));
  EXPECT_EQ(root_->getChildIndex(overlay), root_->numChildren() - 1);
  UI::RemoveOverlay();
  EXPECT_EQ(UI::nextScreen, nullptr);
  EXPECT_FALSE(OnRoot(overlay));
  EXPECT_TRUE(OnRoot(title));
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  UI::RemoveOverlay();  // none open: nothing
  UI::StartOverlay("nowhere");
  EXPECT_EQ(UI::nextScreen, nullptr);
}

TEST_F(FrameworkTest, TheLastCreatedScreenIsRecordedAndForgotten) {
  pf::Sprite a, b;
  EXPECT_EQ(UI::AddScreen(&a), &a);
  EXPECT_EQ(UI::lastCreatedScreen, &a);
  EXPECT_EQ(UI::AddScreen(&b), &b);
  EXPECT_EQ(UI::lastCreatedScreen, &b);
  EXPECT_EQ(UI::RemoveScreen(&b), &b);
  // There is one slot and no stack: removing b does not bring a back.
  EXPECT_EQ(UI::lastCreatedScreen, nullptr);
}

// A movie of four frames on the root.
std::shared_ptr<pf::MovieClip> FourFrames() {
  std::string why;
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(pf::Library::Define(
      "T_Movie",
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' "
      "viewBox='0 0 640 480'><g tw:frame='1-4'><rect width='640' height='480'/></g></svg>",
      &why))
      << why;
  return pf::Library::Create("T_Movie");
}

TEST_F(FrameworkTest, TheMoviePlayerClosesAtTheLastFrameOnAClickOrNever) {
  // Called only to define T_Movie, so that PlayMovie can find it by name; the clip it returns is
  // dropped.
  FourFrames();
  struct Case {
    const char* what;
    bool clickToSkip, loop, skipAll;
    // From frame 1 to frame 4 is three steps, hence 3. The value is not read in rows where the
    // click closes the movie first.
    int framesToClose;  // -1: still open after 20 frames
    bool clickCloses;
  } cases[] = {
      {"plays through", false, false, false, 3, false},
      {"a click skips it", true, false, false, 3, true},
      {"a click does nothing unasked", false, false, false, 3, false},
      {"a loop plays on", false, true, false, -1, false},
      {"a looping one a click closes", true, true, false, -1, true},
      {"movies skipped for debugging", true, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI::debugSkipMovies = c.skipAll;
    int done = 0;
    UI::PlayMovie(
        "T_Movie", [&] { done++; }, c.clickToSkip, c.loop);
    if (c.skipAll) {
      // A skipped movie runs its completion inside PlayMovie, before that returns, and leaves no
      // clip.
      EXPECT_EQ(done, 1);
      EXPECT_EQ(UI::MovieMC(), nullptr);
      continue;
    }
    pf::MovieClip* movie = UI::MovieMC();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(OnRoot(movie));
    EXPECT_EQ(movie->currentFrame(), 1);
    stage_->deliverMouseMove(320, 240);
    stage_->deliverMouseButton(true, 320, 240);
    stage_->deliverMouseButton(false, 320, 240);
    if (c.clickCloses) {
      EXPECT_EQ(done, 1);
      EXPECT_EQ(UI::MovieMC(), nullptr);
      EXPECT_FALSE(OnRoot(movie));
      continue;
    }
    EXPECT_EQ(done, 0);
    if (c.framesToClose > 0) {
      Frames(c.framesToClose - 1);
      EXPECT_EQ(done, 0);
      Frames(1);
      EXPECT_EQ(done, 1);
      EXPECT_EQ(UI::MovieMC(), nullptr);
      Frames(5);
      EXPECT_EQ(done, 1) << "closed once";
    } else {
      // Twenty frames are five times the clip's length, so a loop that ended at any early pass
      // would show.
      Frames(20);
      EXPECT_EQ(done, 0);
      EXPECT_EQ(UI::MovieMC(), movie);
      // Stopping by hand also runs the completion, and it clears the way for the next case.
      UI::StopMovie();
      EXPECT_EQ(done, 1);
    }
  }
  // The last case leaves the flag on; with it still set, the second movie below would complete at
  // once.
  UI::debugSkipMovies = false;
  // A movie started while one plays closes the first.
  int first = 0, second = 0;
  UI::PlayMovie(FourFrames(), [&] { first++; });
  UI::PlayMovie(FourFrames(), [&] { second++; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  UI::StopMovie();
  EXPECT_EQ(second, 1);
}

TEST_F(FrameworkTest, ColourLinesAlternateTheTwoGreysLineByLine) {
  pf::TextField field;
  // Differs from both greys, so a character without a span of its own can be told apart.
  field.setTextColor(0x123456);
  UI::StartColorLines();
  UI::AddLine("one");
  UI::AddLine("two");
  UI::AddLine("end", false);
  // The grey changes with each AddLine call, not with each visible row. The text is one (0-2),
  // feed (3), two (4-6), feed (7), end (8-10), ! (11), so the ! takes the second grey although it
  // shares a row with end.
  UI::AddLine("!", false);
  UI::SetColorLines(&field);
  EXPECT_EQ(field.text(), "one\ntwo\nend!");
  struct Case {
    int index;
    std::uint32_t rgb;
  } cases[] = {{0, 0xC0C0C0}, {2, 0xC0C0C0}, {3, 0x123456},  {4, 0xE0E0E0},
               {6, 0xE0E0E0}, {8, 0xC0C0C0}, {10, 0xC0C0C0}, {11, 0xE0E0E0}};
  for (const Case& c : cases) EXPECT_EQ(field.charColor(c.index), c.rgb) << "character " << c.index;
  // Starting again empties the text and begins with the first grey.
  UI::StartColorLines();
  UI::AddLine("solo");
  UI::SetColorLines(&field);
  EXPECT_EQ(field.text(), "solo\n");
  EXPECT_EQ(field.charColor(0), 0xC0C0C0u);
  EXPECT_EQ(field.charColor(4), 0x123456u) << "the line feed keeps the field's colour";
  field.setText("plain");
  EXPECT_EQ(field.charColor(0), 0x123456u) << "new text drops the spans";
}

}  // namespace
