// Composing only what changed: the stage redraws after any change to what
// it draws from, leaves the frame alone otherwise, and a frame it leaves
// alone is the picture a fresh compose would give.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

namespace {

// Sizes are compared first, so memcmp reads the same number of bytes from both: four a pixel,
// 43200 for a 120 by 90 frame. The parameters are const because taking data() from a bitmap that
// is not const counts as a write, as the case "pixels taken for writing" below shows.
bool SamePixels(const pf::BitmapData& a, const pf::BitmapData& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), std::size_t(a.width()) * a.height() * 4) == 0;
}

// A stage holding a bitmap, a drawing, a text, a clip and a group with a
// hidden part.
struct Tree {
  pf::Stage stage{120, 90};
  std::shared_ptr<pf::BitmapData> pixels = std::make_shared<pf::BitmapData>(20, 20, true, 0xFF3060C0u);
  std::shared_ptr<pf::Bitmap> bitmap = std::make_shared<pf::Bitmap>(pixels);
  std::shared_ptr<pf::Shape> shape = std::make_shared<pf::Shape>();
  // The group paints with this bitmap, but it is no child of the stage. A change to it has to be
  // noticed through the drawing that uses it.
  std::shared_ptr<pf::BitmapData> fillPixels = std::make_shared<pf::BitmapData>(4, 4, true, 0xFF00FF00u);
  std::shared_ptr<pf::Sprite> group = std::make_shared<pf::Sprite>();
  // In the tree but invisible. Its white square would cover the bitmap and part of the shape, so
  // drawing it by mistake shows in the pixels.
  std::shared_ptr<pf::Sprite> hidden = std::make_shared<pf::Sprite>();
  std::shared_ptr<pf::TextField> text = std::make_shared<pf::TextField>();
  // Filled in the constructor, since its symbol has to be defined before an instance can be
  // created.
  std::shared_ptr<pf::MovieClip> clip;
  // The picture the stage keeps up to date. Passing the same bitmap each time matters: a different
  // one is drawn even when the tree is unchanged.
  pf::BitmapData frame{120, 90, false, 0};

  Tree() {
    stage.color = 0xFF101010u;
    // Encoded, so that an area over it is known opaque only where it is.
    pixels->prepareForCopy();
    bitmap->setX(5);
    bitmap->setY(6);
    shape->graphics.beginFill(0xFF0000, 1);
    shape->graphics.drawRect(40, 10, 20, 15);
    shape->graphics.endFill();
    group->graphics().beginBitmapFill(fillPixels);
    group->graphics().drawRect(0, 50, 30, 20);
    group->graphics().endFill();
    hidden->visible = false;
    hidden->graphics().beginFill(0xFFFFFF, 1);
    hidden->graphics().drawRect(0, 0, 50, 50);
    group->addChild(hidden);
    text->setText("go");
    text->setX(60);
    text->setY(50);
    std::string why;
    // Runs for every Tree, so defining the same name again has to succeed too. The check is a
    // non-fatal one because a constructor cannot return out of a fatal assertion.
    EXPECT_TRUE(pf::Library::Define(
        "sc_blinker",
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 10 10'>"
        "<g tw:frame='1' tw:action='stop'><rect x='0' y='0' width='10' height='10' fill='#ff0'/></g>"
        "<g tw:frame='2'><rect x='0' y='0' width='10' height='10' fill='#0ff'/></g></svg>",
        &why))
        << why;
    // The first frame's stop action rests the clip on yellow; gotoAndStop(2) turns it cyan.
    clip = pf::Library::Create("sc_blinker");
    clip->setX(100);
    clip->setY(70);
    // The order gives the child indices: bitmap 0, shape 1, group 2, text 3, clip 4. The
    // reordering case moves the bitmap from 0 to 3 and relies on this.
    for (std::shared_ptr<pf::DisplayObject> o :
         std::initializer_list<std::shared_ptr<pf::DisplayObject>>{bitmap, shape, group, text, clip})
      stage.addChild(o);
  }
};

// Changes one thing at a time and compares the answer of renderIfChanged with the expected one.
// The cases where nothing is redrawn matter as much as the others: setting a value to what it
// already was, or touching something invisible or detached, must cost no compose.
TEST(StageChanges, EveryChangeToWhatIsDrawnRedrawsAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    bool redraws;
  } cases[] = {
      {"nothing", [](Tree&) {}, false},
      {"moved", [](Tree& t) { t.bitmap->setX(7); }, true},
      {"moved by a fraction", [](Tree& t) { t.bitmap->setY(6.25); }, true},
      {"scaled", [](Tree& t) { t.shape->setScaleX(1.5); }, true},
      {"turned", [](Tree& t) { t.bitmap->setRotation(10); }, true},
      {"hidden", [](Tree& t) { t.shape->visible = false; }, true},
      {"hidden as another is", [](Tree& t) { t.shape->visible = t.hidden->visible; }, true},
      {"shown as it was", [](Tree& t) { t.shape->visible = true; }, false},
      {"faded", [](Tree& t) { t.bitmap->alpha = 0.5; }, true},
      {"tinted", [](Tree& t) { t.bitmap->colorTransform.edit().redOffset = 20; }, true},
      {"blended", [](Tree& t) { t.shape->blendMode = pf::BlendMode::Add; }, true},
      {"filtered", [](Tree& t) { t.shape->filters.edit().push_back(pf::DropShadowFilter{}); }, true},
      {"a pixel written", [](Tree& t) { t.pixels->setPixel32(3, 3, 0xFFFFFFFFu); }, true},
      {"pixels taken for writing", [](Tree& t) { t.pixels->data(); }, true},
      {"another bitmap",
       [](Tree& t) { t.bitmap->bitmapData = std::make_shared<pf::BitmapData>(20, 20, true, 0xFF3060C0u); },
       true},
      {"smoothing", [](Tree& t) { t.bitmap->smoothing = true; }, true},
      {"drawn on", [](Tree& t) { t.shape->graphics.lineStyle(2, 0xFFFFFF); }, true},
      {"drawing cleared", [](Tree& t) { t.shape->graphics.clear(); }, true},
      {"a filling bitmap's pixels", [](Tree& t) { t.fillPixels->setPixel32(0, 0, 0xFF0000FFu); }, true},
      {"a sprite's drawing", [](Tree& t) { t.group->graphics().drawCircle(5, 5, 3); }, true},
      {"text", [](Tree& t) { t.text->setText("stop"); }, true},
      {"text colour", [](Tree& t) { t.text->setTextColor(0xFF0000); }, true},
      {"text box", [](Tree& t) { t.text->setWidth(50); }, true},
      {"text background", [](Tree& t) { t.text->background = true; }, true},
      {"text border colour",
       [](Tree& t) {
         // Switching the border on is itself a visible change, so it is rendered here first. That
         // leaves only the new colour to account for the redraw checked after the case.
         t.text->border = true;
         EXPECT_TRUE(t.stage.renderIfChanged(t.frame));
         t.text->borderColor = 0xFF0000u;
       },
       true},
      {"an input field focused",
       [](Tree& t) {
         // The input type and the selection are rendered before the focus is set, so the final
         // check answers for the focus alone.
         t.text->setType(pf::TextFieldType::Input);
         t.text->setSelection(0, 2);
         EXPECT_TRUE(t.stage.renderIfChanged(t.frame));
         t.stage.setFocus(t.text.get());
       },
       true},
      {"clip frame", [](Tree& t) { t.clip->gotoAndStop(2); }, true},
      {"child added", [](Tree& t) { t.group->addChild(std::make_shared<pf::Shape>()); }, true},
      {"child removed", [](Tree& t) { t.stage.removeChild(t.text.get()); }, true},
      {"children reordered", [](Tree& t) { t.stage.setChildIndex(t.bitmap.get(), 3); }, true},
      {"a hidden part shown", [](Tree& t) { t.hidden->visible = true; }, true},
      {"a hidden part moved", [](Tree& t) { t.hidden->setX(30); }, false},
      {"a hidden part drawn on", [](Tree& t) { t.hidden->graphics().drawRect(1, 1, 2, 2); }, false},
      {"an object changed after it left",
       [](Tree& t) {
         // The removal is drawn first, then the shape moves while off the stage. The tree's own
         // pointer keeps it alive, and its later changes must no longer reach the stage.
         t.stage.removeChild(t.shape.get());
         EXPECT_TRUE(t.stage.renderIfChanged(t.frame));
         t.shape->setX(99);
       },
       false},
      {"stage colour", [](Tree& t) { t.stage.color = 0xFF202020u; }, true},
      {"stage quality", [](Tree& t) { t.stage.quality = "low"; }, true},
  };
  for (const auto& c : cases) {
    // A new tree for each case, so that no change carries over into the next.
    Tree t;
    ASSERT_TRUE(t.stage.renderIfChanged(t.frame)) << c.what << ": the first frame";
    // Without this a stage that redraws on every call would pass each case that expects a redraw.
    ASSERT_FALSE(t.stage.renderIfChanged(t.frame)) << c.what << ": the same tree again";
    c.change(t);
    EXPECT_EQ(t.stage.renderIfChanged(t.frame), c.redraws) << c.what;
    // A full compose into an empty bitmap is the reference. It is compared when nothing was
    // redrawn as well, which catches a change wrongly taken for invisible.
    pf::BitmapData fresh(120, 90, false, 0);
    t.stage.renderTo(fresh);
    EXPECT_TRUE(SamePixels(t.frame, fresh)) << c.what << ": the frame shows the tree as it is";
  }
}

// The stage has to know which bitmap it last drew into and whether that bitmap was written since,
// even though the tree never changes here. Drawing to a then b gives true twice, b again gives
// false, and the fill makes it true once more.
TEST(StageChanges, AnotherFrameBitmapOrOneWrittenSinceGetsAPicture) {
  Tree t;
  pf::BitmapData a(120, 90, false, 0), b(120, 90, false, 0);
  ASSERT_TRUE(t.stage.renderIfChanged(a));
  EXPECT_TRUE(t.stage.renderIfChanged(b)) << "another bitmap";
  EXPECT_FALSE(t.stage.renderIfChanged(b));
  b.fillRect({0, 0, 10, 10}, 0xFFFFFFFFu);
  EXPECT_TRUE(t.stage.renderIfChanged(b)) << "written by someone else";
  pf::BitmapData fresh(120, 90, false, 0);
  t.stage.renderTo(fresh);
  EXPECT_TRUE(SamePixels(b, fresh));
}

// Whether the last drawing went over the whole stage.
bool WholeStage(const pf::Stage& stage) {
  // Exactly one area has to match the stage, here {0, 0, 120, 90}. An empty list, or several areas
  // that together cover the stage, count as partial.
  const auto& a = stage.drawnAreas();
  return a.size() == 1 && a[0].x == 0 && a[0].y == 0 && a[0].width == stage.stageWidth() &&
         a[0].height == stage.stageHeight();
}

// The steps run on one tree and one frame, so a pixel left stale by a partial compose stays there
// for later comparisons to find. Their order is part of the test: "shown again" needs the earlier
// "hidden", for example.
TEST(StageChanges, APartialComposeGivesThePixelsOfAWholeOneThroughASeriesOfChanges) {
  Tree t;
  // An opaque backdrop over the whole stage, as the game's screen bitmap is,
  // a shadowed text, a group blended by adding and a turned, scaled bitmap.
  auto backdrop = std::make_shared<pf::BitmapData>(120, 90, false, 0);
  // Red follows the column, up to 238, and blue the row, up to 178, so neighbouring pixels differ
  // and an area restored from the wrong place does not match.
  for (int y = 0; y < 90; y++)
    for (int x = 0; x < 120; x++)
      backdrop->setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 2) << 16 | y * 2);
  // Index 0 puts the backdrop beneath everything and moves the other children up by one.
  t.stage.addChildAt(std::make_shared<pf::Bitmap>(backdrop), 0);
  auto shadowed = std::make_shared<pf::TextField>();
  shadowed->setText("ROCKET!");
  shadowed->setX(20);
  shadowed->setY(30);
  shadowed->setWidth(40);
  shadowed->setHeight(14);
  // A shadow can reach past the text's box, so the area drawn again has to take in more than the
  // box.
  shadowed->filters.edit().push_back(pf::DropShadowFilter{});
  t.stage.addChild(shadowed);
  auto glow = std::make_shared<pf::Sprite>();
  // Adding depends on what lies beneath, so a partial compose has to restore the backdrop there
  // before it adds the glow; otherwise the light would pile up.
  glow->blendMode = pf::BlendMode::Add;
  auto spot = std::make_shared<pf::Shape>();
  spot->graphics.beginFill(0x406020, 1);
  // Drawn around the origin, so its bounds start at -8 and the spot covers x 62 to 78 on the
  // stage.
  spot->graphics.drawCircle(0, 0, 8);
  spot->graphics.endFill();
  glow->addChild(spot);
  glow->setX(70);
  glow->setY(20);
  t.stage.addChild(glow);
  // Shares its pixels with the first bitmap: one write to them has to redraw two separate places.
  auto turned = std::make_shared<pf::Bitmap>(t.pixels);
  turned->smoothing = true;
  turned->setX(90);
  turned->setY(40);
  turned->setRotation(30);
  turned->setScaleX(0.7);
  t.stage.addChild(turned);
  // A holder that draws nothing of its own, around a small drawing.
  auto holder = std::make_shared<pf::Sprite>();
  auto dot = std::make_shared<pf::Shape>();
  dot->graphics.beginFill(0x20C0F0, 1);
  dot->graphics.drawRect(0, 0, 6, 6);
  dot->graphics.endFill();
  holder->addChild(dot);
  holder->setX(50);
  holder->setY(70);
  t.stage.addChild(holder);
  t.text->setWidth(40);
  t.text->setHeight(16);
  t.clip->stop();

  struct Step {
    const char* what;
    std::function<void()> change;
    bool whole;  // whether the whole stage is drawn again
  } steps[] = {
      {"moved", [&] { t.bitmap->setX(9); }, false},
      {"moved by a fraction", [&] { t.bitmap->setY(7.4); }, false},
      {"hidden", [&] { t.shape->visible = false; }, false},
      {"text changed", [&] { t.text->setText("went"); }, false},
      {"clip frame", [&] { t.clip->gotoAndStop(2); }, false},
      {"shadowed text pulsed", [&] { shadowed->alpha = 0.6; }, false},
      {"shadowed text moved onto the drawing", [&] { shadowed->setX(36); }, false},
      {"blended group moved", [&] { glow->setY(24.5); }, false},
      {"inside the blended group", [&] { spot->setScaleX(1.5); }, false},
      {"turned further", [&] { turned->setRotation(55); }, false},
      {"the empty holder moved", [&] { holder->setX(58.5); }, false},
      {"the holder faded", [&] { holder->alpha = 0.5; }, false},
      {"the holder drawn on",
       [&] {
         // Lies left of and above the dot, so the holder's bounds grow to negative coordinates.
         // The next step clears it, and the area it had must be drawn over.
         holder->graphics().beginFill(0xF0A020, 1);
         holder->graphics().drawRect(-4, -4, 3, 3);
         holder->graphics().endFill();
       },
       false},
      {"the holder's drawing cleared", [&] { holder->graphics().clear(); }, false},
      {"shown again", [&] { t.shape->visible = true; }, false},
      {"removed", [&] { t.stage.removeChild(t.text.get()); }, false},
      {"pixels written",
       [&] {
         t.pixels->fillRect({2, 2, 5, 5}, 0xFFFFFF00u);
       },
       false},
      {"added", [&] { t.group->addChild(std::make_shared<pf::Bitmap>(t.fillPixels)); }, false},
      {"two apart at once",
       [&] {
         // The bitmap is near the top left and the clip near the bottom right, so one compose has
         // to cover both places.
         t.bitmap->setX(2);
         t.clip->gotoAndStop(1);
       },
       false},
      {"reordered", [&] { t.stage.setChildIndex(turned.get(), 1); }, true},
      {"most of the stage",
       [&] {
         // The 20 by 20 bitmap becomes 100 by 60, which is 6000 of the stage's 10800 pixels, and
         // the whole stage is expected to be drawn.
         t.bitmap->setScaleX(5);
         t.bitmap->setScaleY(3);
       },
       true},
      {"the backdrop drawn on", [&] { backdrop->setPixel32(60, 45, 0xFFFFFFFFu); }, true},
      {"the backdrop drawn on again", [&] { backdrop->setPixel32(61, 45, 0xFFFF0000u); }, true},
      // Nothing of the two pictures before was compared: no areas to go by.
      {"turned after the backdrop changed", [&] { turned->setRotation(40); }, true},
      {"turned again", [&] { turned->setRotation(45); }, false},
  };
  // Fills the frame once, so that the first step has an earlier picture to be compared with.
  ASSERT_TRUE(t.stage.renderIfChanged(t.frame));
  for (const auto& step : steps) {
    step.change();
    ASSERT_TRUE(t.stage.renderIfChanged(t.frame)) << step.what;
    // Read right after the compose it asks about, before the reference is drawn from the same
    // stage.
    EXPECT_EQ(WholeStage(t.stage), step.whole) << step.what;
    pf::BitmapData fresh(120, 90, false, 0);
    // Drawing the reference must not disturb what the stage remembers of t.frame, or the next step
    // would not be partial.
    t.stage.renderTo(fresh);
    EXPECT_TRUE(SamePixels(t.frame, fresh)) << step.what;
  }
}

// A headless backend that counts what it shows and can ask for a repaint.
class CountingBackend : public pf::HeadlessBackend {
 public:
  void present(const pf::BitmapData& frame) override {
    presented++;
    pf::HeadlessBackend::present(frame);
  }
  // Hands over the request and clears it at once, so one request gives one extra showing and not
  // one for every later frame.
  bool takeRepaint() override { return std::exchange(repaint, false); }
  int presented = 0;
  bool repaint = false;
};

TEST(StageChanges, TheRuntimeShowsAFrameOnlyWhenThereIsSomethingNewToShow) {
  Tree t;
  // The runtime advances clips, so a playing one would change the picture by itself.
  t.clip->stop();
  CountingBackend backend;
  pf::Runtime runtime(backend, t.stage);
  // The argument is the total number of frames to reach, not a number to add: after run(5), run(7)
  // and run(9) framesDone is 9.
  runtime.run(5);
  EXPECT_EQ(backend.presented, 1) << "a still stage is shown once";
  t.bitmap->setX(30);
  runtime.run(7);
  EXPECT_EQ(backend.presented, 2);
  // Nothing in the tree changes here, so the third showing can come only from the request.
  backend.repaint = true;
  runtime.run(9);
  EXPECT_EQ(backend.presented, 3) << "the window asked for its picture again";
  EXPECT_EQ(runtime.framesPresented(), 3);
  EXPECT_EQ(runtime.framesDone(), 9);
  pf::BitmapData fresh(120, 90, false, 0);
  t.stage.renderTo(fresh);
  EXPECT_TRUE(SamePixels(runtime.frameBitmap(), fresh));
}

}  // namespace
