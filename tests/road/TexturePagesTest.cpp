// Texture pages: the switch, the packing order and cells, the upload, and a
// batched frame of packed sprites against the sprite cache's own drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildFlags.h"
#include "core/DisplayObj.h"
#include "core/DisplayObjFrame.h"
#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/Png.h"
#include "platform/Raster.h"
#include "road/GpuFixture.h"
#include "road/S3d.h"
#include "road/TexturePages.h"
#include "support/TestSupport.h"

namespace {

// Turns the packing switch on around each test and hands TexturePages a clean start. A test queues
// its frames with Queue, calls TexturePages::Create to sort, pack and perhaps upload them, and
// then reads the result back from the frames and from the static page list. The queue holds plain
// pointers, so the frames live in the fixture and outlast the packing.
class TexturePagesTest : public GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    BuildFlags::use_texturepages = true;
    TexturePages::InitOnce();
  }
  // The switches, the pages and the queue are static and would carry over into the next test. The
  // queue also points into this fixture's frames, so it is emptied before they go.
  void TearDown() override {
    BuildFlags::use_texturepages = false;
    TexturePages::uploadPages = false;
    TexturePages::pages.clear();
    TexturePages::dobjFrames.clear();
    GpuFixture::TearDown();
  }
  // Frames with bitmaps of the given sizes, queued in order.
  void Queue(const std::vector<std::pair<int, int>>& sizes) {
    // The vector gets its full size before any address is taken, since growing it inside the loop
    // would move the frames already queued. A second call can move them too, so a test that queues
    // again has to empty the queue first.
    frames.resize(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); i++) {
      frames[i].bitmapData =
          std::make_shared<pf::BitmapData>(sizes[i].first, sizes[i].second, true, 0xFF808080);
      TexturePages::AddDobjFrame(&frames[i]);
    }
  }

  std::vector<DisplayObjFrame> frames;
};

// SetUp has turned the switch on, so it goes off again here. Both the queueing and Create must
// then do nothing, down to tracing no line.
TEST_F(TexturePagesTest, SwitchedOffNothingIsQueuedOrPacked) {
  BuildFlags::use_texturepages = false;
  testing_support::TraceCapture trace;
  Queue({{10, 10}, {20, 20}});
  TexturePages::Create();
  EXPECT_TRUE(TexturePages::dobjFrames.empty());
  EXPECT_TRUE(TexturePages::pages.empty());
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_FALSE(frames[0].assignedToTexturePage);
}

// The cell is square, its side taken from the first frame placed on the page and capped at the
// page's 2048 pixels. With a first frame of 1024 x 600 the cell is 1024, so a page holds two rows
// of two; the fifth frame opens page 1, whose cell is 600 after its own first frame.
TEST_F(TexturePagesTest, PacksWidestFirstIntoCellsOfTheFirstFramesSide) {
  struct Placed {
    int w, h, page, x, y;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    std::vector<Placed> order;  // the queue after sorting, as placed
    std::vector<int> cells;     // per page
  } cases[] = {
      {"widest first, equal widths tallest first",
       {{10, 30}, {30, 10}, {30, 20}, {10, 40}},
       {{30, 20, 0, 0, 0}, {30, 10, 0, 30, 0}, {10, 40, 0, 60, 0}, {10, 30, 0, 90, 0}},
       {30}},
      {"the cell follows the first frame; a taller later one is shrunk",
       {{12, 50}, {40, 8}},
       {{40, 8, 0, 0, 0}, {12, 50, 0, 40, 0}},
       {40}},
      {"four cells of 1024 to a page",
       {{1024, 600}, {900, 900}, {800, 10}, {700, 700}, {600, 600}},
       {{1024, 600, 0, 0, 0},
        {900, 900, 0, 1024, 0},
        {800, 10, 0, 0, 1024},
        {700, 700, 0, 1024, 1024},
        {600, 600, 1, 0, 0}},
       {1024, 600}},
      {"a frame larger than a page gets a page to itself",
       {{3000, 100}, {50, 50}},
       {{3000, 100, 0, 0, 0}, {50, 50, 1, 0, 0}},
       {2048, 50}},
      {"an empty queue still finishes one page", {}, {}, {0}},
  };
  for (const Case& c : cases) {
    // Empties the pages and the queue of the case before; otherwise the frames and page numbers of
    // the cases would add up.
    TexturePages::InitOnce();
    testing_support::TraceCapture trace;
    Queue(c.sizes);
    TexturePages::Create();
    // Fatal on a mismatch, because the loop below indexes the pages by the expected count.
    ASSERT_EQ(TexturePages::pages.size(), c.cells.size()) << c.what;
    for (std::size_t p = 0; p < c.cells.size(); p++) {
      EXPECT_EQ(TexturePages::pages[p].cellSize, c.cells[p]) << c.what << ", page " << p;
      EXPECT_EQ(TexturePages::pages[p].index, std::int32_t(p)) << c.what;
    }
    ASSERT_EQ(TexturePages::dobjFrames.size(), c.order.size()) << c.what;
    for (std::size_t i = 0; i < c.order.size(); i++) {
      const DisplayObjFrame& f = *TexturePages::dobjFrames[i];
      const Placed& want = c.order[i];
      // The bitmap keeps its own size even where its cell is smaller: the 12 x 50 frame still
      // reads 50 high in a cell of 40.
      EXPECT_EQ(f.bitmapData->width(), want.w) << c.what << ", item " << i;
      EXPECT_EQ(f.bitmapData->height(), want.h) << c.what << ", item " << i;
      EXPECT_EQ(f.s3dTexPageIndex, want.page) << c.what << ", item " << i;
      ASSERT_TRUE(f.sourceRect) << c.what;
      EXPECT_EQ(f.sourceRect->x, want.x) << c.what << ", item " << i;
      EXPECT_EQ(f.sourceRect->y, want.y) << c.what << ", item " << i;
      EXPECT_TRUE(f.assignedToTexturePage);
    }
    EXPECT_TRUE(trace.contains("num objects: " + std::to_string(c.sizes.size()) +
                               "    num pages: " + std::to_string(c.cells.size())))
        << c.what;
  }
}

TEST_F(TexturePagesTest, TwoHundredAndFiftyFiveGlyphsFillRowsOfOneHundredAndTwo) {
  std::vector<std::pair<int, int>> glyphs;
  for (int c = 0; c < 255; c++) glyphs.push_back({8 + c % 9, 20});
  testing_support::TraceCapture trace;
  Queue(glyphs);
  TexturePages::Create();
  ASSERT_EQ(TexturePages::pages.size(), 1u);
  const TexturePage& page = TexturePages::pages[0];
  EXPECT_EQ(page.cellSize, 20);
  ASSERT_EQ(page.items.size(), 255u);
  // The widths run from 8 to 16, so the height of 20 sets the cell. 2048 / 20 leaves 102 whole
  // cells to a row, filled from left to right; the last glyph, k = 254, lands in column 50 of row
  // 2, at 1000, 40.
  for (int k = 0; k < 255; k++) {
    EXPECT_EQ(page.items[std::size_t(k)]->sourceRect->x, (k % 102) * 20) << k;
    EXPECT_EQ(page.items[std::size_t(k)]->sourceRect->y, (k / 102) * 20) << k;
  }
  EXPECT_TRUE(trace.contains("num objects: 255    num pages: 1"));
}

TEST_F(TexturePagesTest, UploadShrinksFramesLargerThanTheCell) {
  testing_support::TraceCapture quiet;
  StartBatcher();
  TexturePages::uploadPages = true;
  Queue({{32, 32}, {30, 40}});
  // Painted after queueing but before Create, which is when the pixels are copied to the page.
  frames[1].bitmapData->fillRect({0, 0, 30, 40}, 0xFFFF0000);
  TexturePages::Create();
  ASSERT_EQ(TexturePages::pages.size(), 1u);
  const TexturePage& page = TexturePages::pages[0];
  ASSERT_NE(page.s3dTexture, nullptr);
  EXPECT_EQ(page.bd, nullptr);  // the image goes once uploaded
  const DisplayObjFrame& big = frames[1];
  EXPECT_EQ(big.s3dTexture, page.s3dTexture);
  // The 32 x 32 frame sets the cell and takes the first one. The 30 x 40 frame is scaled by 32 /
  // 40 = 0.8 to 24 x 32 in the second, so its u runs from 32 to 56 over 2048.
  EXPECT_DOUBLE_EQ(big.u0, 32.0 / 2048);
  EXPECT_DOUBLE_EQ(big.u1, (32.0 + 24) / 2048);
  EXPECT_DOUBLE_EQ(big.v0, 0);
  EXPECT_DOUBLE_EQ(big.v1, 32.0 / 2048);
  EXPECT_DOUBLE_EQ(frames[0].u1, 32.0 / 2048);
  // Shrunk into its cell: red across 24 x 32 pixels, nothing past them.
  const float* inside = page.s3dTexture->texel(32 + 12, 16);
  EXPECT_FLOAT_EQ(inside[0], 1);
  EXPECT_FLOAT_EQ(inside[3], 1);
  // Column 58 is still in the second cell, which ends at 64, but past the 24 pixels of the shrunk
  // frame; row 34 in the next check lies below the cell.
  EXPECT_FLOAT_EQ(page.s3dTexture->texel(32 + 26, 16)[3], 0);
  EXPECT_FLOAT_EQ(page.s3dTexture->texel(32 + 12, 34)[3], 0);
  EXPECT_FLOAT_EQ(page.s3dTexture->texel(10, 10)[0], float(0x80) / 255);
}

// Packing goes ahead without a context, so page 0 exists, but it has no texture and the frame's
// coordinates stay at 0.
TEST_F(TexturePagesTest, UploadWaitsForItsSwitchAndAContext) {
  testing_support::TraceCapture quiet;
  Queue({{16, 16}});
  TexturePages::uploadPages = true;  // but the batcher has no context
  TexturePages::Create();
  EXPECT_EQ(TexturePages::pages.at(0).s3dTexture, nullptr);
  EXPECT_EQ(frames[0].u1, 0);
}

// Three cached sprites drawn through the batcher from their texture page
// look as the sprite cache draws them.
TEST_F(TexturePagesTest, ABatchedFrameMatchesTheSpriteCache) {
  testing_support::TraceCapture quiet;
  StartBatcher();
  TexturePages::uploadPages = true;
  // The queue and the sprites below point at frames of these two clips, so both have to live until
  // the drawing is done.
  DisplayObj critter(pf::Library::Create("Test_Critter"), 1, 0);
  DisplayObj button(pf::Library::Create("QTE_Button"), 1, 0);
  struct Sprite {
    DisplayObjFrame* frame;
    double x, y;  // the registration point on the screen
  } sprites[] = {
      {critter.GetFrame(0), 200, 220},
      {critter.GetFrame(4), 250, 240},  // the hit look, over the first
      {button.GetFrame(0), 420, 150},
  };
  // The sprite cache's own drawing, before the frames are packed.
  pf::BitmapData expected(640, 480, false, 0xFF001A99);  // the batcher's clear colour
  // The batched drawing below walks the same list in the same order, so the overlapping critter
  // frames cover each other alike in both pictures.
  for (const Sprite& s : sprites) {
    ASSERT_NE(s.frame, nullptr);
    ASSERT_TRUE(s.frame->bitmapData);
    s.frame->RenderAt(expected, s.x, s.y);
    TexturePages::AddDobjFrame(s.frame);
  }
  TexturePages::Create();
  ASSERT_EQ(TexturePages::pages.size(), 1u);

  s3d::StartRender();
  for (const Sprite& s : sprites) {
    DisplayObjFrame& f = *s.frame;
    // Where the cache's copy put the bitmap's top-left pixel, in the
    // batcher's view, which sits 30 and 22.5 pixels off the screen's corner.
    double left = pf::raster::Snap(s.x + f.xoffset), top = pf::raster::Snap(s.y + f.yoffset);
    // The size is the bitmap's own, while u and v pick out its part of the page.
    s3d::RenderRectangle(nullptr, f.s3dTexture, left + 30, top + 22.5, f.bitmapData->width(),
                         f.bitmapData->height(), 0, f.u0, f.v0, f.u1, f.v1);
  }
  s3d::EndRender();
  EXPECT_EQ(s3d::textureUploadCount, 1);  // one page, one batch
  ASSERT_NE(soft->presented(), nullptr);
  const pf::BitmapData& got = *soft->presented();
  pf::png::Write(got, testing_support::OutputDir() + "/batched_sprites.png");
  int worst = 0, painted = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      std::uint32_t a = got.getPixel32(x, y), b = expected.getPixel32(x, y);
      // Counts the pixels the sprites cover, so that two empty pictures can't pass as a match.
      if (b != 0xFF001A99) painted++;
      // Compares blue, green and red; alpha is left out.
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
  EXPECT_GT(painted, 2000);
  // A difference of 2 in 255 leaves room for rounding between the two ways of drawing.
  EXPECT_LE(worst, 2);
}

}  // namespace
