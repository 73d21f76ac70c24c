/*
 * Builds clips from small SVG strings, walks them through their frames and checks the result:
 * frame numbers, labels, children, bounds and drawn pixels. A definition goes into the library
 * under a name, and that name then makes clips or places them inside other clips, so a nested
 * clip's class has to be defined before its holder is built. Calls such as gotoAndStop() move one
 * clip directly, while Stage::advanceFrame() moves the playing clips on that stage. Such a step
 * changes the frame, sends ENTER_FRAME, runs the frame's action and then sends EXIT_FRAME.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"

namespace {

using pf::MovieClip;

std::string Svg(const std::string& frames, const std::string& viewBox = "-50 -50 100 100") {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='" + viewBox +
         "'>" + frames + "</svg>";
}

std::shared_ptr<MovieClip> Make(const std::string& name, const std::string& frames) {
  std::string why;
  EXPECT_TRUE(pf::Library::Define(name, Svg(frames), &why)) << why;
  return pf::Library::Create(name);
}

// Five frames: a two-frame "idle" loop, an "over" animation that stops on
// its last frame, and a child button that stands in frames 1 to 4.
const char* kButton =
    "<g tw:frame='1' tw:label='idle'><rect x='-10' y='-10' width='20' height='20' fill='#0f0'/>"
    "  <rect tw:clip='mc_child' tw:name='btn' transform='translate(5 6)'/>"
    "  <text tw:field='label' tw:box='0 0 40 20'>Go</text></g>"
    "<g tw:frame='2' tw:action='gotoAndPlay(idle)'>"
    "  <rect tw:clip='mc_child' tw:name='btn' transform='translate(5 6)'/></g>"
    "<g tw:frame='3' tw:label='over'><rect tw:clip='mc_child' tw:name='btn' transform='translate(7 6)'/></g>"
    "<g tw:frame='4' tw:action='stop'><rect tw:clip='mc_child' tw:name='btn' transform='translate(7 6)'/></g>"
    "<g tw:frame='5' tw:label='end'><circle cx='0' cy='0' r='5'/></g>";

struct Clips : ::testing::Test {
  void SetUp() override {
    std::string why;
    // Defined before each test because clips below place mc_child by name. Its own stop on frame 1
    // keeps the child from moving on, and its tip marker at (3, 1) stands in that frame only. A
    // fatal failure here keeps the test body from running.
    ASSERT_TRUE(
        pf::Library::Define("mc_child",
                            Svg("<g tw:frame='1' tw:action='stop'><rect x='0' y='0' width='4' height='4'/>"
                                "<circle tw:marker='tip' cx='3' cy='1' r='1'/></g><g tw:frame='2'/>"),
                            &why))
        << why;
  }
};

TEST_F(Clips, FramesLabelsAndGoTo) {
  auto mc = Make("mc_button", kButton);
  ASSERT_TRUE(mc);
  EXPECT_EQ(mc->totalFrames(), 5);
  EXPECT_EQ(mc->currentFrame(), 1);
  EXPECT_EQ(mc->currentFrameLabel(), "idle");
  // The cases share one clip and run in order, so each starts from the frame and playing state
  // that the one before left. exactLabel is the label of the current frame itself, latestLabel the
  // nearest one at or before it: frame 4 has none of its own, so the first is empty and the second
  // is the label of frame 3.
  struct Case {
    std::function<void(MovieClip&)> go;
    int frame;
    bool playing;
    const char* exactLabel;
    const char* latestLabel;
  } cases[] = {
      {[](MovieClip& m) { m.gotoAndStop(3); }, 3, false, "over", "over"},
      {[](MovieClip& m) { m.gotoAndStop("end"); }, 5, false, "end", "end"},
      {[](MovieClip& m) { m.gotoAndPlay("over"); }, 3, true, "over", "over"},
      {[](MovieClip& m) { m.gotoAndStop(4); }, 4, false, "", "over"},  // its own stop
      {[](MovieClip& m) { m.gotoAndStop(99); }, 5, false, "end", "end"},
      {[](MovieClip& m) { m.gotoAndStop(-3); }, 1, false, "idle", "idle"},
      {[](MovieClip& m) {
         m.gotoAndStop(3);
         m.gotoAndStop("nowhere");
       },
       3, false, "over", "over"},
      // Reaching frame 2 runs its go-to.
      {[](MovieClip& m) { m.gotoAndStop(2); }, 1, true, "idle", "idle"},
      {[](MovieClip& m) {
         m.gotoAndStop(3);
         m.nextFrame();
       },
       4, false, "", "over"},
      {[](MovieClip& m) {
         // Frame 5 is the last, so nextFrame() has nowhere to go and stays, where a playing clip
         // would wrap to frame 1.
         m.gotoAndStop(5);
         m.nextFrame();
       },
       5, false, "end", "end"},
      {[](MovieClip& m) {
         m.gotoAndStop(5);
         m.prevFrame();
       },
       4, false, "", "over"},
  };
  int i = 0;
  for (auto& c : cases) {
    c.go(*mc);
    EXPECT_EQ(mc->currentFrame(), c.frame) << "case " << i;
    EXPECT_EQ(mc->isPlaying(), c.playing) << "case " << i;
    EXPECT_EQ(mc->currentFrameLabel(), c.exactLabel) << "case " << i;
    EXPECT_EQ(mc->currentLabel(), c.latestLabel) << "case " << i;
    i++;
  }
  auto labels = mc->currentLabels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1].name, "over");
  EXPECT_EQ(labels[1].frame, 3);
}

TEST_F(Clips, PlayingClipsMoveOnOncePerStageFrame) {
  pf::Stage stage;
  auto mc = Make("mc_button", kButton);
  auto offStage = pf::Library::Create("mc_button");
  stage.addChild(mc);
  // 1 -> 2 (which goes back to 1) -> ...: the loop never shows frame 2.
  for (int i = 0; i < 4; i++) {
    // The step reaches frame 2, whose action sends the clip back to idle, still playing, within
    // the same step. So frame 1 is all that can be seen from outside.
    stage.advanceFrame();
    EXPECT_EQ(mc->currentFrame(), 1);
  }
  mc->gotoAndPlay("over");
  stage.advanceFrame();
  EXPECT_EQ(mc->currentFrame(), 4);
  EXPECT_FALSE(mc->isPlaying());  // the "over" animation rests where it stops
  stage.advanceFrame();
  EXPECT_EQ(mc->currentFrame(), 4);
  mc->gotoAndPlay(5);  // the last frame loops to the first
  stage.advanceFrame();
  EXPECT_EQ(mc->currentFrame(), 1);
  EXPECT_EQ(offStage->currentFrame(), 1);  // clips off the stage stay put
  EXPECT_TRUE(offStage->isPlaying());
}

// A clip moves on before what it holds, whichever started playing first:
// a holder whose next frame drops its child leaves that child where it was.
// A clip on another stage, or taken off this one, stays put.
TEST_F(Clips, TimelinesMoveOnInDrawingOrderWhicheverStartedFirst) {
  std::string why;
  ASSERT_TRUE(
      pf::Library::Define("mc_spin", Svg("<g tw:frame='1'/><g tw:frame='2'/><g tw:frame='3'/>"), &why))
      << why;
  pf::Stage stage, other;
  auto holder =
      Make("mc_holder", "<g tw:frame='1'><rect tw:clip='mc_spin' tw:name='spin'/></g><g tw:frame='2'/>");
  stage.addChild(holder);
  // Holding the child keeps it alive after its holder drops it, so its frame can still be read
  // below.
  auto spin = std::dynamic_pointer_cast<MovieClip>(holder->getChildAt(0)->shared_from_this());
  ASSERT_TRUE(spin);
  holder->stop();
  holder->play();  // now started after its child
  auto elsewhere = pf::Library::Create("mc_spin");
  other.addChild(elsewhere);
  auto takenOff = pf::Library::Create("mc_spin");
  stage.addChild(takenOff);
  stage.advanceFrame();
  // The holder moves first and reaches frame 2, which has no spin, so spin is off the stage before
  // its own turn and still shows 1. Moving clips in the order they started would have advanced
  // spin to 2 first.
  EXPECT_EQ(holder->currentFrame(), 2);
  EXPECT_EQ(spin->parent(), nullptr);
  EXPECT_EQ(spin->currentFrame(), 1);
  EXPECT_EQ(takenOff->currentFrame(), 2);
  EXPECT_EQ(elsewhere->currentFrame(), 1);
  stage.removeChild(takenOff.get());
  stage.advanceFrame();
  EXPECT_EQ(takenOff->currentFrame(), 2);
  EXPECT_EQ(holder->currentFrame(), 1);
  other.advanceFrame();
  EXPECT_EQ(elsewhere->currentFrame(), 2);
}

TEST_F(Clips, EnterFrameListenersSeeTheFrameBeforeItsAction) {
  pf::Stage stage;
  auto mc = Make("mc_button", kButton);
  stage.addChild(mc);
  mc->gotoAndPlay(3);
  int seen = 0;
  bool playingThen = false;
  auto id = mc->addEventListener(pf::EventType::ENTER_FRAME, [&](pf::Event&) {
    // Frame 4 has been entered but its stop has not run: the clip is already on the new frame and
    // still counts as playing. The action follows the listeners, which is why isPlaying() is false
    // once advanceFrame() returns.
    seen = mc->currentFrame();
    playingThen = mc->isPlaying();
  });
  stage.advanceFrame();
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(playingThen);
  EXPECT_FALSE(mc->isPlaying());
  mc->removeEventListener(id);
}

TEST_F(Clips, ExitFrameListenersSeeTheFrameAfterItsAction) {
  pf::Stage stage;
  auto mc = Make("mc_button", kButton);
  stage.addChild(mc);
  mc->gotoAndPlay(3);
  std::vector<std::string> log;
  bool playingOnExit = true;
  // 0 means that no late listener exists yet. ENTER_FRAME is sent again in the second step, and
  // without the check another one would be added there and log an exit.
  pf::ListenerId late = 0;
  mc->addEventListener(pf::EventType::ENTER_FRAME, [&](pf::Event&) {
    log.push_back("enter " + std::to_string(mc->currentFrame()));
    // One added while the frame is entered still hears this frame's exit.
    if (!late)
      late = mc->addEventListener(pf::EventType::EXIT_FRAME, [&](pf::Event&) { log.push_back("late exit"); });
  });
  mc->addEventListener(pf::EventType::EXIT_FRAME, [&](pf::Event&) {
    log.push_back("exit " + std::to_string(mc->currentFrame()));
    playingOnExit = mc->isPlaying();
  });
  stage.advanceFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter 4", "exit 4", "late exit"}));
  EXPECT_FALSE(playingOnExit) << "frame 4's stop has run by the frame's exit";
  log.clear();
  // Takes away both exit listeners. The clip now rests in frame 4, yet the step still sends
  // ENTER_FRAME for it, so that entry alone is logged.
  mc->removeEventListeners(pf::EventType::EXIT_FRAME);
  stage.advanceFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter 4"}));
}

TEST_F(Clips, TheTimelineFadesChildrenItKeeps) {
  std::string why;
  ASSERT_TRUE(
      pf::Library::Define("mc_fade",
                          Svg("<g tw:frame='1'><rect tw:clip='mc_child' tw:name='half'/></g>"
                              "<g tw:frame='2'><rect tw:clip='mc_child' tw:name='half' opacity='0.5'/></g>"
                              "<g tw:frame='3'><rect tw:clip='mc_child' tw:name='half' opacity='0.5'/></g>"),
                          &why))
      << why;
  auto mc = pf::Library::Create("mc_fade");
  ASSERT_TRUE(mc);
  pf::DisplayObject* half = mc->getChildByName("half");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->alpha, 1);
  mc->gotoAndStop(2);
  EXPECT_EQ(mc->getChildByName("half"), half);
  EXPECT_EQ(half->alpha, 0.5);
  half->alpha = 0.2;  // code's own change stands while the placement does
  mc->gotoAndStop(3);
  EXPECT_EQ(half->alpha, 0.2);
  // Frame 1 places the child with no opacity, which counts as 1. That differs from the 0.5 placed
  // in frames 2 and 3, so it replaces the 0.2 set by code.
  mc->gotoAndStop(1);
  EXPECT_EQ(half->alpha, 1);
}

TEST_F(Clips, ChildrenLiveAcrossTheFramesTheyStandIn) {
  auto mc = Make("mc_button", kButton);
  auto* btn = mc->getChildByName("btn");
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->x(), 5);
  EXPECT_EQ(btn->y(), 6);
  // Keeps the first child alive after frame 5 drops it, so btn can still be read, and its address
  // cannot be reused by the fresh child it is compared with later.
  auto keep = btn->shared_from_this();
  btn->setY(40);  // code moves it
  // The placement changes from (5, 6) to (7, 6) and is applied as a whole: y goes back to 6
  // although only x differs between the two frames.
  mc->gotoAndStop(3);
  // The same object, put where the new placement says.
  EXPECT_EQ(mc->getChildByName("btn"), btn);
  EXPECT_EQ(btn->x(), 7);
  EXPECT_EQ(btn->y(), 6);
  btn->setY(40);
  mc->gotoAndStop(4);  // placed as in frame 3: code's move stands
  EXPECT_EQ(mc->getChildByName("btn"), btn);
  EXPECT_EQ(btn->y(), 40);
  EXPECT_EQ(mc->getChildByName("label"), nullptr);  // the field stands in frame 1 only
  mc->gotoAndStop(5);
  EXPECT_EQ(mc->getChildByName("btn"), nullptr);
  EXPECT_EQ(btn->parent(), nullptr);
  mc->gotoAndStop(1);
  ASSERT_NE(mc->getChildByName("btn"), nullptr);
  EXPECT_NE(mc->getChildByName("btn"), btn);  // a fresh one
  auto* tf = dynamic_cast<pf::TextField*>(mc->getChildByName("label"));
  ASSERT_NE(tf, nullptr);
  EXPECT_EQ(tf->text(), "Go");
  EXPECT_EQ(tf->width(), 40);
  // Children by path; the marker is an empty clip at its point.
  auto* tip = mc->getChildByPath("btn.tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->x(), 3);
  EXPECT_EQ(tip->y(), 1);
  // In frame 1 both btn and label exist. A last name that is not there and a step into a text
  // field, which holds no such child, both give null.
  EXPECT_EQ(mc->getChildByPath("btn.nothing"), nullptr);
  EXPECT_EQ(mc->getChildByPath("label.tip"), nullptr);
}

// An unnamed text reads as its frame writes it; one that is the same in the
// next frame stays the same object.
TEST_F(Clips, UnnamedTextsFollowTheirFrames) {
  auto mc = Make("mc_pages",
                 "<g tw:frame='1'><text tw:box='0 0 40 20'>One</text></g>"
                 "<g tw:frame='2'><text tw:box='0 0 40 20'>Two</text></g>"
                 "<g tw:frame='3'><text tw:box='0 0 40 20'>Two</text><circle r='1'/></g>");
  auto text = [&] {
    for (auto& child : mc->children())
      if (auto* tf = dynamic_cast<pf::TextField*>(child.get())) return tf;
    return static_cast<pf::TextField*>(nullptr);
  };
  ASSERT_NE(text(), nullptr);
  EXPECT_EQ(text()->text(), "One");
  mc->gotoAndStop(2);
  ASSERT_NE(text(), nullptr);
  EXPECT_EQ(text()->text(), "Two");
  pf::TextField* two = text();
  mc->gotoAndStop(3);
  // Frame 3 writes the same text in the same box as frame 2, so the field is kept although a
  // circle is now drawn beside it.
  EXPECT_EQ(text(), two);
}

// Stacked copies of one unnamed text (an outline) become one field whose
// picture is the copies' own, and which the frames of a pulse keep.
TEST_F(Clips, StackedCopiesOfATextDrawAsOneFieldAsTheCopiesWould) {
  auto stack = [](const std::string& scale, bool named) {
    std::string out;
    // Four copies shifted by 1.5 to each side make the outline, and the last, unshifted one is
    // drawn over them in the bright fill. With named set, the copies get field names t0 to t4,
    // which keeps the five apart and makes them the reference for the merged field.
    const char* offsets[][2] = {{"-1.5", "0"}, {"1.5", "0"}, {"0", "-1.5"}, {"0", "1.5"}, {"0", "0"}};
    for (int i = 0; i < 5; i++) {
      out += std::string("<text x='") + offsets[i][0] + "' y='" + offsets[i][1] +
             "' font-size='20' font-weight='bold' text-anchor='middle' fill='" +
             (i < 4 ? "#2b1a12" : "#ffc928") + "' transform='scale(" + scale + ")'" +
             (named ? " tw:field='t" + std::to_string(i) + "'" : "") + ">GO!</text>";
    }
    return out;
  };
  auto frames = [&](bool named) {
    return "<g tw:frame='1'>" + stack("1", named) + "</g><g tw:frame='2'>" + stack("1.3", named) +
           "</g><g tw:frame='3'><text fill='#000'>Hi</text><text fill='#fff'>Ho</text></g>";
  };
  auto merged = Make("mc_stacked", frames(false)), apart = Make("mc_apart", frames(true));
  ASSERT_TRUE(merged && apart);
  auto fields = [](MovieClip& mc) {
    std::vector<pf::TextField*> out;
    for (auto& child : mc.children())
      if (auto* tf = dynamic_cast<pf::TextField*>(child.get())) out.push_back(tf);
    return out;
  };
  ASSERT_EQ(fields(*merged).size(), 1u);
  EXPECT_EQ(fields(*apart).size(), 5u);
  pf::TextField* one = fields(*merged)[0];
  for (int frame : {1, 2}) {
    merged->gotoAndStop(frame);
    apart->gotoAndStop(frame);
    EXPECT_EQ(fields(*merged), std::vector<pf::TextField*>{one}) << "frame " << frame;
    pf::Rectangle a = merged->getBounds(nullptr), b = apart->getBounds(nullptr);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.width, b.width, 1e-9);
    EXPECT_NEAR(a.height, b.height, 1e-9);
    pf::BitmapData shownMerged(120, 60, false, 0xFF3060A0), shownApart(120, 60, false, 0xFF3060A0);
    for (auto [mc, out] : {std::pair{merged.get(), &shownMerged}, std::pair{apart.get(), &shownApart}}) {
      pf::Stage stage(120, 60);
      mc->setX(60.25);
      mc->setY(40);
      stage.addChild(mc->shared_from_this());
      stage.renderTo(*out);
      stage.removeChild(mc);
    }
    // bad counts colour channels that differ by more than 2 out of 255, which leaves room for
    // rounding between five blended copies and one picture. inked counts pixels unlike the
    // background, so two empty pictures cannot pass as equal.
    int bad = 0, inked = 0;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++) {
        std::uint32_t p = shownMerged.getPixel32(x, y), q = shownApart.getPixel32(x, y);
        inked += p != 0xFF3060A0;
        for (int s = 0; s < 32; s += 8) bad += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)) > 2;
      }
    EXPECT_EQ(bad, 0) << "frame " << frame;
    EXPECT_GT(inked, 200) << "frame " << frame;
  }
  // The pulse shown again paints no new picture.
  pf::Stage stage(120, 60);
  stage.addChild(merged);
  pf::BitmapData shown(120, 60, false, 0);
  // A warm-up: both scales are painted by the end of this loop, before the counter is read. The
  // three renders after it switch between the same two scales and must reuse those pictures, so
  // the count stays put.
  for (int frame : {1, 2}) {
    merged->gotoAndStop(frame);
    stage.renderTo(shown);
  }
  const std::size_t painted = pf::TextField::picturesPainted;
  for (int frame : {1, 2, 1}) {
    merged->gotoAndStop(frame);
    stage.renderTo(shown);
  }
  EXPECT_EQ(pf::TextField::picturesPainted, painted);
  // Copies of different texts stay apart.
  merged->gotoAndStop(3);
  EXPECT_EQ(fields(*merged).size(), 2u);
}

TEST_F(Clips, CodeAddedChildrenStayOnTop) {
  auto mc = Make("mc_button", kButton);
  auto extra = std::make_shared<pf::Sprite>();
  mc->addChild(extra);
  mc->gotoAndStop(3);
  // Frame 3 drops the text and moves btn, and frame 5 drops btn and shows a circle. The timeline
  // changes only what it placed itself, so the added sprite keeps its parent and the highest
  // index.
  EXPECT_EQ(mc->getChildIndex(extra.get()), mc->numChildren() - 1);
  mc->gotoAndStop(5);
  EXPECT_EQ(mc->getChildIndex(extra.get()), mc->numChildren() - 1);
  EXPECT_EQ(extra->parent(), mc.get());
}

TEST_F(Clips, BoundsWithAndWithoutStrokesAroundTheOrigin) {
  auto mc = Make("mc_bounds",
                 "<g tw:frame='1'><rect x='-20' y='-10' width='40' height='30' fill='#f00' stroke='#000' "
                 "stroke-width='4'/></g><g tw:frame='2'/>");
  // A stroke is centred on the edge, so half of its 4 units lies outside: x goes from -20 to -22
  // and the width from 40 to 44. width() reports the size with the stroke.
  pf::Rectangle without = mc->localBounds(false), with = mc->localBounds(true);
  EXPECT_NEAR(without.x, -20, 1e-3);
  EXPECT_NEAR(without.y, -10, 1e-3);
  EXPECT_NEAR(without.width, 40, 1e-3);
  EXPECT_NEAR(without.height, 30, 1e-3);
  EXPECT_NEAR(with.x, -22, 1e-3);
  EXPECT_NEAR(with.width, 44, 1e-3);
  EXPECT_NEAR(mc->width(), 44, 1e-3);
  mc->gotoAndStop(2);
  EXPECT_TRUE(mc->localBounds(true).isEmpty());
  EXPECT_EQ(mc->width(), 0);
  // The registration point is the origin: the art draws around it.
  mc->gotoAndStop(1);
  pf::BitmapData out(100, 100, true, 0);
  pf::Matrix m;
  m.translate(50, 50);
  out.draw(*mc, &m);
  // Bitmap pixel (px, py) shows clip point (px - 50, py - 50). So (35, 45) is (-15, -5) in the
  // fill, (29, 50) is (-21, 0) in the stroke between -22 and -18, and (26, 50) lies past it at -24
  // and stays clear.
  EXPECT_EQ(out.getPixel32(50, 50), 0xFFFF0000u);
  EXPECT_EQ(out.getPixel32(35, 45), 0xFFFF0000u);
  EXPECT_EQ(out.getPixel32(29, 50) >> 24, 0xFFu);  // the stroke
  EXPECT_EQ(out.getPixel32(26, 50), 0u);
  EXPECT_TRUE(mc->hitTestLocal(0, 0));
  EXPECT_FALSE(mc->hitTestLocal(30, 0));
}

// Translucent art is drawn through a layer of its own; its bounds are still
// in the clip's coordinates, wherever the view box around it starts.
TEST_F(Clips, TranslucentArtHasItsBoundsWhereItIsDrawn) {
  const char* rect = "x='-20' y='-10' width='40' height='30' fill='#f00'";
  struct Case {
    std::string art;
    double stroke;  // half the outline's width
  } arts[] = {
      {std::string("<rect ") + rect + "/>", 0},
      {std::string("<rect ") + rect + " opacity='0.5'/>", 0},
      {std::string("<g opacity='0.5'><rect ") + rect + "/></g>", 0},
      {std::string("<rect ") + rect + " stroke='#000' stroke-width='4' opacity='0.5'/>", 2},
      {std::string("<g style='opacity:0.3'><rect ") + rect + "/><circle cx='0' cy='0' r='3'/></g>", 0},
  };
  int n = 0;
  // The three boxes start at different points, and each holds the art with its stroke, which spans
  // at most -22 to 22 across and -12 to 22 down. Bounds measured from the box's corner instead of
  // the clip's origin would change from box to box.
  for (const char* viewBox : {"-50 -50 100 100", "-56 -16 112 40", "-25 -15 90 60"}) {
    for (const auto& c : arts) {
      std::string name = "mc_layered" + std::to_string(n++), why;
      ASSERT_TRUE(pf::Library::Define(name, Svg("<g tw:frame='1'>" + c.art + "</g>", viewBox), &why)) << why;
      auto mc = pf::Library::Create(name);
      ASSERT_TRUE(mc);
      pf::Rectangle without = mc->localBounds(false), with = mc->localBounds(true);
      std::string what = c.art + " in " + viewBox;
      EXPECT_NEAR(without.x, -20, 1e-3) << what;
      EXPECT_NEAR(without.y, -10, 1e-3) << what;
      EXPECT_NEAR(without.width, 40, 1e-3) << what;
      EXPECT_NEAR(without.height, 30, 1e-3) << what;
      EXPECT_NEAR(with.x, -20 - c.stroke, 1e-3) << what;
      EXPECT_NEAR(with.y, -10 - c.stroke, 1e-3) << what;
      EXPECT_NEAR(with.width, 40 + 2 * c.stroke, 1e-3) << what;
      EXPECT_TRUE(mc->hitTestLocal(-18, -8)) << what;
      EXPECT_FALSE(mc->hitTestLocal(25, 25)) << what;
      // Drawn through its bounds' own box: every corner is painted.
      pf::BitmapData out(40, 30, true, 0);
      pf::Matrix m;
      // Shifts by (20, 10), which puts the art's corner (-20, -10) at pixel (0, 0) and makes it
      // fill the 40 by 30 bitmap exactly. Bounds that were off would leave a corner empty.
      m.translate(-without.x, -without.y);
      out.draw(*mc, &m);
      for (auto [x, y] : {std::pair{1, 1}, {38, 1}, {1, 28}, {38, 28}})
        EXPECT_GT(out.getPixel32(x, y) >> 24, 0u) << what << " at " << x << "," << y;
    }
  }
}

TEST_F(Clips, MissingClassesYieldNothing) {
  EXPECT_FALSE(pf::Library::Has("no_such_clip"));
  EXPECT_EQ(pf::Library::Create("no_such_clip"), nullptr);
  EXPECT_EQ(pf::Library::Create(""), nullptr);
  // A broken file gives no clip either, however often it is asked for.
  EXPECT_FALSE(pf::Library::Define("mc_broken", "<svg"));
  // A failed Define() still leaves the name known, so Has() is true while Create() gives null.
  EXPECT_TRUE(pf::Library::Has("mc_broken"));
  EXPECT_EQ(pf::Library::Create("mc_broken"), nullptr);
  EXPECT_EQ(pf::Library::Create("mc_broken"), nullptr);
  // A child of a missing class is left out; the rest of the frame stands.
  auto mc = Make("mc_orphan",
                 "<g tw:frame='1'><rect tw:clip='no_such_clip' tw:name='gone'/>"
                 "<rect tw:clip='mc_child' tw:name='here'/></g>");
  ASSERT_TRUE(mc);
  EXPECT_EQ(mc->getChildByName("gone"), nullptr);
  EXPECT_NE(mc->getChildByName("here"), nullptr);
  // A clip that holds itself stops somewhere instead of building forever.
  auto self = Make("mc_self", "<g tw:frame='1'><rect tw:clip='mc_self' tw:name='me'/></g>");
  ASSERT_TRUE(self);
  int depth = 0;
  // Each nested copy is looked up inside the one before, until a level has no child called me. The
  // definition holds itself without end, so building must have stopped at some level for this
  // chain to finish.
  for (pf::DisplayObject* d = self.get(); d; d = dynamic_cast<MovieClip*>(d)->getChildByName("me")) depth++;
  EXPECT_LT(depth, 100);
}

TEST_F(Clips, ActionsCannotLoopForever) {
  auto mc = Make("mc_pingpong",
                 "<g tw:frame='1' tw:label='a' tw:action='gotoAndPlay(b)'/>"
                 "<g tw:frame='2' tw:label='b' tw:action='gotoAndPlay(a)'/>");
  ASSERT_TRUE(mc);
  mc->gotoAndStop(2);
  // Each frame's action jumps to the other frame. What matters is that gotoAndStop() returns at
  // all; the frame it rests on is left open, so either one passes.
  EXPECT_TRUE(mc->currentFrame() == 1 || mc->currentFrame() == 2);
}

}  // namespace
