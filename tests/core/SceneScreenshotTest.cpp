// A test scene of every way a sprite and text reach the screen, composed as
// the game composes a frame: the engine draws cached sprites and bitmap-font
// text into the screen bitmap, and live clips and a text field are laid over
// it on the stage. The picture is written to the test output for a look.
#include <gtest/gtest.h>

#include <memory>

#include "core/GraphicObjects.h"
#include "core/TextRenderer.h"
#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

namespace {

// Paints each row in its own opaque colour, blending from 0x6AB8F0 at the top: with t = y /
// height, row 240 of 480 has red 106 + 94 * 0.5 = 153. The ground is laid over the rows from 400
// down, then its darker top edge over that. The fixed 400 and 80 fit a bitmap 480 high.
void Sky(pf::BitmapData& b) {
  for (int y = 0; y < b.height(); y++) {
    double t = double(y) / b.height();
    auto mix = [t](int a, int c) { return std::uint32_t(a + (c - a) * t); };
    std::uint32_t rgb = (mix(0x6A, 0xC8) << 16) | (mix(0xB8, 0xE8) << 8) | mix(0xF0, 0xFF);
    b.fillRect({0, double(y), double(b.width()), 1}, 0xFF000000u | rgb);
  }
  b.fillRect({0, 400, double(b.width()), 80}, 0xFF7CC35A);
  b.fillRect({0, 400, double(b.width()), 6}, 0xFF5A9A3C);
}

TEST(Scene, EveryDrawingPathInOnePicture) {
  // Must come before the lookup and the text below, which both draw on what GraphicObjects holds.
  GraphicObjects::InitOnce();
  DisplayObj* critter = GraphicObjects::GetDisplayObjByName("Test_Critter");
  ASSERT_NE(critter, nullptr);
  // Found by label, so this is the pose the live clip reaches with gotoAndStop("hit").
  std::int32_t hit = critter->GetFrameIndexLabel("hit");

  // Shared, because the stage's Bitmap shows these same pixels later.
  auto screen = std::make_shared<pf::BitmapData>(640, 480, true, 0);
  Sky(*screen);
  // Multipliers come first, then offsets: a grey of 100 turns into red 100, green 30, blue 160.
  pf::ColorTransform purple{0.6, 0.3, 1, 1, 40, 0, 60, 0};
  critter->RenderAt(0, *screen, 70, 110);
  critter->RenderAtXFlip(0, *screen, 190, 110);
  critter->RenderAtRotScaled(2, *screen, 320, 110, 1.4, 0.5, nullptr, true);
  critter->RenderAtRotScaled(0, *screen, 450, 110, 1, 0, &purple);
  critter->RenderAtRotScaledAdditive(0, *screen, 570, 110, 1, 0, &purple);
  critter->RenderAt(hit, *screen, 70, 300);
  critter->RenderAtRotScaled_Xflip(hit, *screen, 200, 310, 0.6, -0.4, nullptr, true);
  const char* labels[] = {"copy", "mirror", "turn + scale", "colour", "additive"};
  // Centred by default on x 70, 195, 320, 445 and 570, within five pixels of the sprite each
  // names.
  for (int i = 0; i < 5; i++) TextRenderer::RenderAt(*screen, 70 + 125 * i, 175, labels[i]);
  TextRenderer::RenderAt(*screen, 10, 10, "Bitmap font: 0123456789 ABC abc !?", 0, 1,
                         TextRenderer::JUSTIFY_LEFT);
  TextRenderer::RenderAt(*screen, 630, 30, "right-justified", 0, 1, TextRenderer::JUSTIFY_RIGHT);
  pf::ColorTransform gold{1, 0.8, 0.2, 1, 0, 0, 0, 0};
  TextRenderer::RenderAt(*screen, 330, 250, "big and gold", 0, 2, TextRenderer::JUSTIFY_CENTRE, &gold);
  // Positive angles turn clockwise, so this line climbs to the right.
  TextRenderer::RenderAt(*screen, 200, 230, "turned", -0.3, 1);

  auto stage = std::make_shared<pf::Stage>(640, 480);
  // Added first, so it lies behind every live object.
  stage->addChild(std::make_shared<pf::Bitmap>(screen));
  auto button = pf::Library::Create("Test_Button");
  ASSERT_TRUE(button);
  button->setX(470);
  button->setY(300);
  stage->addChild(button);
  auto shop = pf::Library::Create("Test_Button");
  shop->setX(470);
  shop->setY(370);
  shop->setScaleX(0.8);
  shop->setScaleY(0.8);
  // A missing child and a child of another type both give null here, so one check covers both.
  auto* label = dynamic_cast<pf::TextField*>(shop->getChildByName("buttonName"));
  ASSERT_NE(label, nullptr);
  label->setText("Shop");
  stage->addChild(shop);
  auto live = pf::Library::Create("Test_Critter");
  live->gotoAndStop("hit");
  live->setX(330);
  live->setY(330);
  // The negative scale mirrors the clip about its registration point.
  live->setScaleX(-0.8);
  live->setScaleY(0.8);
  live->alpha = 0.6;
  stage->addChild(live);
  auto field = std::make_shared<pf::TextField>();
  pf::TextFormat f;
  f.size = 18;
  f.color = 0x2B1A12;
  f.bold = true;
  field->setTextFormat(f);
  // No width is set: the field grows rightwards from x 20 to fit its text.
  field->setAutoSize(pf::TextFieldAutoSize::Left);
  field->setText("A text field, live on the stage");
  field->setX(20);
  field->setY(430);
  stage->addChild(field);

  pf::BitmapData frame(640, 480, false, 0);
  stage->renderTo(frame);
  EXPECT_TRUE(testing_support::MatchesGolden(frame, "tests/core/golden/scene.png"));
}

}  // namespace
