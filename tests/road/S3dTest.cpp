// The GPU sprite batcher: its switch and set-up, the frame's depths, the
// batches it cuts and the pixels it leaves in the software context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/BuildFlags.h"
#include "road/GpuFixture.h"
#include "road/S3d.h"

namespace {

using S3dTest = GpuFixture;

// The callback must run even when the batcher is switched off, because whoever waits for the
// set-up goes on from there. The later calls must then do nothing, with no context and null
// arguments.
TEST_F(S3dTest, SwitchedOffItFinishesAtOnceWithoutAContext) {
  s3d::enabled = false;
  int calls = 0;
  s3d::InitOnce([&calls] { calls++; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s3d::isInitialised);
  EXPECT_EQ(s3d::context, nullptr);
  EXPECT_EQ(soft, nullptr);  // no context was asked for
  s3d::SetVisible(false);
  s3d::StartRender();
  s3d::RenderRectangle(nullptr, nullptr, 0, 0, 1, 1, 0);
  s3d::EndRender();
  EXPECT_EQ(s3d::currentSpr, 0);
}

TEST_F(S3dTest, WithoutAStageOrAGpuLayerItFinishesWithoutAContext) {
  s3d::stageRoot = nullptr;
  int calls = 0;
  s3d::InitOnce([&calls] { calls++; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s3d::context, nullptr);

  s3d::stageRoot = root.get();
  // The second case has a stage but no layer to take a context from. The callback runs here too,
  // which brings the count to 2, and the batcher stays uninitialised.
  pf::gpu::ClearLayers(*stage);
  s3d::InitOnce([&calls] { calls++; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(s3d::isInitialised);
}

TEST_F(S3dTest, SetUpTakesTheFirstLayersContext) {
  // The flag is global and is read during set-up, where it turns on the context's error checking.
  // It has to be set before the batcher starts, and is put back so that other tests are not
  // affected.
  BuildFlags::usedebug = true;
  StartBatcher();
  BuildFlags::usedebug = false;
  EXPECT_TRUE(soft->enableErrorChecking);
  EXPECT_EQ(s3d::sprList.size(), 1000u);
  EXPECT_EQ(s3d::layer->y, 0);
  s3d::SetVisible(false);
  EXPECT_FALSE(s3d::layer->visible);
  // A second set-up only calls back.
  int calls = 0;
  s3d::InitOnce([&calls] { calls++; });
  EXPECT_EQ(calls, 1);
  // (350, 262.5) is the middle of the back buffer.
  auto mid = s3d::orthoCameraMatrix.transform({350, 262.5, 0.5, 1});
  EXPECT_NEAR(mid[0], 0, 1e-12);
  EXPECT_NEAR(mid[1], 0, 1e-12);
  EXPECT_NEAR(mid[2], 0.5, 1e-12);
  // The view is 640 by 480 with its top left corner at (30, 22.5): 30 + 320 = 350 and 22.5 + 240 =
  // 262.5 give the middle. The corner maps to (-1, 1), since y runs down in batch space and up in
  // clip space.
  auto corner = s3d::orthoCameraMatrix.transform({30, 22.5, 0, 1});
  EXPECT_NEAR(corner[0], -1, 1e-12);
  EXPECT_NEAR(corner[1], 1, 1e-12);
}

TEST_F(S3dTest, EachPrimitiveTakesTheNextDepth) {
  StartBatcher();
  s3d::StartRender();
  auto tex = Solid(0xFFFFFFFF);
  for (int i = 0; i < 10; i++) s3d::RenderLine(tex, 0, 0, 1, 1, 0, 0, 1, 1);
  // The depth starts at 0.99 and drops by 0.0001 per primitive, so the tenth lies at 0.99 - 9 *
  // 0.0001 = 0.9891. Later primitives thus get smaller depths than earlier ones.
  EXPECT_NEAR(s3d::sprList[9].z, 0.9891, 1e-12);
  EXPECT_NEAR(s3d::sprList[0].z, 0.99, 1e-12);
  s3d::EndRender();
  // A new frame starts from the top again.
  s3d::StartRender();
  s3d::RenderLine(tex, 0, 0, 1, 1, 0, 0, 1, 1);
  EXPECT_NEAR(s3d::sprList[0].z, 0.99, 1e-12);
}

// A batch ends when the texture changes, and primitives are not sorted by texture to save batches.
// The order a, a, b, a gives three batches, because the last a cannot join the first two without
// changing the order of drawing.
TEST_F(S3dTest, BatchesFollowTextureChangesInSubmissionOrder) {
  StartBatcher();
  auto a = Solid(0xFFFF0000), b = Solid(0xFF00FF00);
  struct Case {
    std::vector<std::shared_ptr<pf::gpu::Texture>> textures;
    int batches, primitives;
  } cases[] = {
      {{a, a, b, a}, 3, 4},
      {{a, nullptr, a}, 1, 2},  // no texture: nothing drawn, the batch goes on
      {{nullptr}, 0, 0},
      {{b, a, b, a, b}, 5, 5},
  };
  for (const Case& c : cases) {
    s3d::StartRender();
    // The context's draw count runs on over all the cases, so it is noted here and the difference
    // is compared. The batcher's own counters start again with each frame.
    int draws = soft->drawCalls();
    for (const auto& t : c.textures) s3d::RenderRectangle(nullptr, t, 0, 0, 10, 10, 0);
    s3d::EndRender();
    EXPECT_EQ(s3d::textureUploadCount, c.batches);
    EXPECT_EQ(s3d::totalCount, c.primitives);
    EXPECT_EQ(soft->drawCalls() - draws, c.batches);
  }
}

TEST_F(S3dTest, LineIsABandTwoPixelsTallBelowIt) {
  StartBatcher();
  s3d::StartRender();
  s3d::RenderLine(Solid(0xFFFFFFFF), 0, 0, 100, 0, 0.25, 0, 0.75, 1);
  s3d::EndRender();
  struct Want {
    double x, y, u, v;
  } want[] = {{0, 0, 0.25, 0}, {100, 0, 0.75, 0}, {0, 2, 0.25, 1}, {100, 2, 0.75, 1}};
  for (int k = 0; k < 4; k++) {
    // A vertex takes eight doubles: x, y, z, then u and v, then further values from slot 5 on.
    // Corner k therefore starts at k * 8.
    const double* v = &s3d::vertices[std::size_t(k) * 8];
    EXPECT_EQ(v[0], want[k].x);
    EXPECT_EQ(v[1], want[k].y);
    EXPECT_NEAR(v[2], 0.99, 1e-12);
    EXPECT_EQ(v[3], want[k].u);
    EXPECT_EQ(v[4], want[k].v);
    EXPECT_EQ(v[5], 1);
  }
  // Two triangles make up the band. They share the diagonal from corner 1, the top right, to
  // corner 2, the bottom left.
  EXPECT_EQ(std::vector<std::uint32_t>(s3d::indices.begin(), s3d::indices.begin() + 6),
            (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
}

TEST_F(S3dTest, TriangleListsTakeTheirTintFromTheColourOffsets) {
  StartBatcher();
  s3d::StartRender();
  pf::ColorTransform ct;
  // The tint is 1 plus the offset divided by 255: -255 gives 0, -127.5 gives 0.5, and the
  // untouched blue offset gives 1. Without a colour transform the tint stays at 1.
  ct.redOffset = -255;
  ct.greenOffset = -127.5;
  std::vector<std::uint32_t> idx = {0, 1, 2};
  std::vector<double> verts = {0, 0, 0, 10, 0, 0, 0, 10, 0};
  // A triangle list carries five extra values per vertex next to its three coordinates, so three
  // corners need 15.
  std::vector<double> extras(15, 1);
  pf::gpu::Matrix4 move;
  move.appendTranslation(100, 50, 0);
  auto tex = Solid(0xFFFFFFFF);
  s3d::RenderTriangleList(move, tex, idx, verts, extras, &ct);
  s3d::RenderTriangleList(move, tex, idx, verts, extras);
  EXPECT_EQ(s3d::sprList[0].tintR, 0);
  EXPECT_EQ(s3d::sprList[0].tintG, 0.5);
  EXPECT_EQ(s3d::sprList[0].tintB, 1);
  EXPECT_EQ(s3d::sprList[1].tintR, 1);
  s3d::EndRender();
  // The list's corners went through its matrix; the depth is the primitive's.
  EXPECT_EQ(s3d::vertices[3 * 8 + 0], 100);
  // The first list took vertices 0 to 2, so the second one's start at 3. Its corner (10, 0) moves
  // by (100, 50) to x 110. Its indices are shifted by the same 3, or they would draw the first
  // triangle again.
  EXPECT_EQ(s3d::vertices[4 * 8 + 0], 110);
  EXPECT_EQ(s3d::vertices[5 * 8 + 1], 60);
  EXPECT_NEAR(s3d::vertices[5 * 8 + 2], 0.9899, 1e-12);
  EXPECT_EQ(s3d::indices[3], 3u);
  EXPECT_EQ(s3d::textureUploadCount, 1);
}

TEST_F(S3dTest, IndieTriangleListsRepeatTheTextureFourTimes) {
  std::vector<pf::Point> pts = {{0, 0}, {10, 0}, {0, 10}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
  std::vector<pf::Point> uv = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0.5}, {0.25, 0}, {0, 0.25}, {1, 1}};
  // Seven points make two whole triangles, and the point left over is dropped. The result is the
  // list's position in the store; an empty input still takes a position, so the next call returns
  // 1.
  EXPECT_EQ(s3d::MakeIndieTriangleList(pts, uv), 0);
  EXPECT_EQ(s3d::MakeIndieTriangleList({}, {}), 1);
  const s3dTriList& list = s3d::triangleLists[0];
  EXPECT_EQ(list.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(list.vertices.size(), 18u);
  EXPECT_EQ(list.vertices[3 * 3 + 0], 5);
  EXPECT_EQ(list.vertices[3 * 3 + 2], 0.9);
  ASSERT_EQ(list.vertices_extra.size(), 30u);
  // This is the second vertex. Its u of 1 becomes 4, which repeats the texture four times, and the
  // three values after u and v start at 1.
  EXPECT_EQ((std::vector<double>(list.vertices_extra.begin() + 5, list.vertices_extra.begin() + 10)),
            (std::vector<double>{4, 0, 1, 1, 1}));
  EXPECT_TRUE(s3d::triangleLists[1].indices.empty());
}

// The sprite list holds 1000 entries that are made at set-up. Primitives beyond that are ignored
// and the first thousand are still drawn, so a crowded frame loses its last five here.
TEST_F(S3dTest, AFrameTakesAtMostAThousandPrimitives) {
  StartBatcher();
  s3d::StartRender();
  auto tex = Solid(0xFFFFFFFF);
  for (int i = 0; i < 1005; i++) s3d::RenderRectangle(nullptr, tex, 0, 0, 1, 1, 0);
  EXPECT_EQ(s3d::currentSpr, 1000);
  s3d::EndRender();
  EXPECT_EQ(s3d::totalCount, 1000);
  EXPECT_EQ(s3d::textureUploadCount, 1);
}

TEST_F(S3dTest, DrawsIntoTheBackBufferThroughItsCamera) {
  StartBatcher();
  s3d::StartRender();
  // The camera moves the square to (100, 100), and with a side of 10 it covers pixels 100 to 109
  // both ways. The checks below take the first and last pixel inside, then one just past the right
  // edge and one just above the top.
  s3d::RenderRectangle(nullptr, Solid(0xFFFFFFFF), 130, 122.5, 10, 10, 0);
  s3d::EndRender();
  ASSERT_NE(soft->presented(), nullptr);
  const pf::BitmapData& out = *soft->presented();
  EXPECT_EQ(out.width(), 640);
  EXPECT_EQ(out.height(), 480);
  // The camera puts batch point (x, y) at screen (x - 30, y - 22.5).
  EXPECT_EQ(out.getPixel32(100, 100), 0xFFFFFFFFu);
  EXPECT_EQ(out.getPixel32(109, 109), 0xFFFFFFFFu);
  EXPECT_EQ(out.getPixel32(110, 105), 0xFF001A99u);  // the clear colour
  EXPECT_EQ(out.getPixel32(105, 99), 0xFF001A99u);
}

// The context is lost after a complete set-up, so the batcher still counts as initialised. The
// frame calls must notice the loss themselves and neither draw nor present.
TEST_F(S3dTest, ALostContextStopsTheFrames) {
  StartBatcher();
  soft->dispose();
  s3d::StartRender();
  s3d::RenderRectangle(nullptr, Solid(0xFFFFFFFF), 0, 0, 10, 10, 0);
  s3d::EndRender();
  EXPECT_EQ(soft->presents(), 0);
  EXPECT_EQ(soft->drawCalls(), 0);
}

}  // namespace
