// The software GPU context: the shader assembly, the rasteriser's fill
// rule, sampling, blending and a lost context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Gpu.h"
#include "platform/SoftGpu.h"

namespace {

using namespace pf::gpu;

// The attribute slots match those DrawRect binds: va0 position, va1 texture coordinates, va2 tint.
// The last two reach the fragment program as v0 and v1.
const char* kVertex = "m44 op, va0, vc0\nmov v0, va1\nmov v1, va2\n";
const char* kFragment =
    "tex ft0, v0, fs0 <2d,wrap,nearest,nomip>\nmul ft0.xyz, ft0.xyz, v1.xyz\nmov oc, ft0\n";

// The refusals cover an unknown instruction, a missing or extra operand, sampling in a vertex
// program, an unclosed flag list, writes to read-only registers, an unknown component letter and a
// swizzle of five. Each must also leave a message.
TEST(SoftGpuAssembleTest, AcceptsTheFourInstructionsAndRefusesTheRest) {
  struct Case {
    ShaderStage stage;
    const char* source;
    bool ok;
  } cases[] = {
      {ShaderStage::Vertex, kVertex, true},
      {ShaderStage::Fragment, kFragment, true},
      {ShaderStage::Vertex, "\n  mov op.xy, va0.yx\n\n", true},
      {ShaderStage::Vertex, "add op, va0, va1", false},
      {ShaderStage::Vertex, "mov op", false},
      {ShaderStage::Vertex, "mov op, va0, va1", false},
      {ShaderStage::Vertex, "tex vt0, va0, fs0 <2d>", false},  // sampling is for fragments
      {ShaderStage::Fragment, "tex ft0, v0, fc0 <2d>", false},
      {ShaderStage::Fragment, "tex ft0, v0, fs0 <2d,wrap", false},
      {ShaderStage::Vertex, "mov va0, vc0", false},   // attributes are read-only
      {ShaderStage::Fragment, "mov v0, ft0", false},  // varyings too, in a fragment
      {ShaderStage::Vertex, "mov op.q, va0", false},
      {ShaderStage::Vertex, "mov op, 0", false},
      {ShaderStage::Vertex, "mov op, va0.xyzwx", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto code = Assemble(c.stage, c.source, &error);
    EXPECT_EQ(code.has_value(), c.ok) << c.source << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.source;
    }
  }
  auto code = Assemble(ShaderStage::Fragment, "mul ft0.xyz, ft0.y, v1");
  ASSERT_TRUE(code);
  const ShaderInstruction& ins = code->instructions.at(0);
  // Bit 0 stands for x, so .xyz gives 0x7. A single .y is repeated to all four components, index 1
  // each.
  EXPECT_EQ(ins.dest.mask, 0x7u);
  EXPECT_EQ(ins.src1.swizzle, (std::array<int, 4>{1, 1, 1, 1}));
}

// A context with the batcher's programs and a camera in pixels.
class SoftGpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.configureBackBuffer(8, 8, 0, false);
    auto program = ctx.createProgram();
    ASSERT_TRUE(program->upload(*Assemble(ShaderStage::Vertex, kVertex),
                                *Assemble(ShaderStage::Fragment, kFragment)));
    ctx.setProgram(program);
    // Maps pixels to clip space: x becomes 2x/8 - 1, so 0 goes to -1 and 8 to 1; y becomes 1 -
    // 2y/8, so 0 is at the top. DrawRect can then take plain pixel positions on the 8 by 8 buffer.
    Matrix4 pixels;
    pixels.at(0, 0) = 2.0 / 8;
    pixels.at(0, 3) = -1;
    pixels.at(1, 1) = -2.0 / 8;
    pixels.at(1, 3) = 1;
    ctx.setProgramConstantsFromMatrix(ShaderStage::Vertex, 0, pixels, true);
    ctx.clear(0, 0, 0, 1);
  }

  // A rectangle of two triangles sharing the diagonal from (x0, y0) to
  // (x1, y1), texture 0..1 across it.
  void DrawRect(double x0, double y0, double x1, double y1, double tint = 1) {
    // Eight values a vertex: x, y, z, then u, v, then the tint's red, green and blue. The offsets
    // 0, 3 and 5 bound below follow this layout.
    const std::vector<double> v = {x0, y0, 0, 0, 0, tint, tint, tint, x1, y0, 0, 1, 0, tint, tint, tint,
                                   x0, y1, 0, 0, 1, tint, tint, tint, x1, y1, 0, 1, 1, tint, tint, tint};
    auto vb = ctx.createVertexBuffer(4, 8);
    ASSERT_TRUE(vb->uploadFromVector(v.data(), 0, 4));
    // The triangles share the edge between vertices 1 and 2, (x1, y0) to (x0, y1), and wind the
    // same way, so culling keeps or drops both.
    const std::uint32_t idx[] = {0, 1, 2, 1, 3, 2};
    auto ib = ctx.createIndexBuffer(6);
    ASSERT_TRUE(ib->uploadFromVector(idx, 0, 6));
    ctx.setVertexBufferAt(0, vb, 0, VertexFormat::Float3);
    ctx.setVertexBufferAt(1, vb, 3, VertexFormat::Float2);
    ctx.setVertexBufferAt(2, vb, 5, VertexFormat::Float3);
    ctx.drawTriangles(*ib);
  }

  std::shared_ptr<Texture> Solid(std::uint32_t argb, int w = 2, int h = 2) {
    pf::BitmapData bmp(w, h, true, argb);
    auto tex = ctx.createTexture(w, h, TextureFormat::Bgra, false);
    EXPECT_TRUE(tex->uploadFromBitmapData(bmp));
    return tex;
  }

  std::uint32_t At(int x, int y) {
    ctx.present();
    return ctx.presented()->getPixel32(x, y);
  }

  SoftwareContext ctx;
};

TEST_F(SoftGpuTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  ctx.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha);
  // Half-transparent white over black gives 0x80 once. A pixel on the shared edge painted twice
  // would be about 0xC0, and one missed by both triangles would stay black.
  ctx.setTextureAt(0, Solid(0x80FFFFFF));
  DrawRect(1, 1, 7, 5);
  ctx.present();
  const pf::BitmapData& out = *ctx.presented();
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
      EXPECT_EQ(out.getPixel32(x, y), inside ? 0xFF808080u : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(SoftGpuTest, SamplesTexelsAtPixelCentresAndTints) {
  pf::BitmapData bmp(2, 2, true, 0);
  bmp.setPixel32(0, 0, 0xFFFF0000);
  bmp.setPixel32(1, 0, 0xFF00FF00);
  bmp.setPixel32(0, 1, 0xFF0000FF);
  bmp.setPixel32(1, 1, 0xFFFFFFFF);
  auto tex = ctx.createTexture(2, 2, TextureFormat::Bgra, false);
  ASSERT_TRUE(tex->uploadFromBitmapData(bmp));
  ctx.setTextureAt(0, tex);
  // Each texel covers a block of 2 by 2 pixels. Pixel (3, 1) has its centre at (3.5, 1.5), so u =
  // 0.875 and v = 0.375, which falls in texel (1, 0), the green one.
  DrawRect(0, 0, 4, 4);
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(3, 1), 0xFF00FF00u);
  EXPECT_EQ(At(1, 2), 0xFF0000FFu);
  EXPECT_EQ(At(2, 3), 0xFFFFFFFFu);
  DrawRect(4, 4, 8, 8, 0.5);
  EXPECT_EQ(At(7, 7), 0xFF808080u);
}

TEST_F(SoftGpuTest, CullingByScreenWinding) {
  ctx.setTextureAt(0, Solid(0xFFFFFFFF));
  ctx.setCulling(Culling::Back);
  DrawRect(0, 0, 8, 8);  // both triangles turn clockwise on the screen
  EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(6, 6), 0xFFFFFFFFu);
  // Without this the white of the first draw would stay and hide that the next one drew nothing.
  ctx.clear(0, 0, 0, 1);
  ctx.setCulling(Culling::Front);
  DrawRect(0, 0, 8, 8);
  EXPECT_EQ(At(1, 1), 0xFF000000u);
  EXPECT_EQ(At(6, 6), 0xFF000000u);
  DrawRect(8, 0, 0, 8);  // mirrored: counter-clockwise
  EXPECT_EQ(At(6, 6), 0xFFFFFFFFu);
}

TEST_F(SoftGpuTest, RefusesMismatchedUploadsAndStopsWhenDisposed) {
  auto tex = ctx.createTexture(4, 4, TextureFormat::Bgra, false);
  EXPECT_FALSE(tex->uploadFromBitmapData(pf::BitmapData(2, 2)));
  auto vb = ctx.createVertexBuffer(2, 8);
  // 24 values are enough for three vertices, so the refusals come from the buffer's size of two: 3
  // from 0 and 2 from 1 both end past it.
  std::vector<double> v(24);
  EXPECT_FALSE(vb->uploadFromVector(v.data(), 0, 3));
  EXPECT_FALSE(vb->uploadFromVector(v.data(), 1, 2));
  auto ib = ctx.createIndexBuffer(3);
  const std::uint32_t idx[] = {0, 1, 5};
  EXPECT_FALSE(ib->uploadFromVector(idx, 1, 3));
  // Index 5 is accepted here, as the upload names no vertex buffer; it is out of range only at the
  // draw, against a buffer of two vertices.
  ASSERT_TRUE(ib->uploadFromVector(idx, 0, 3));
  // An index past the bound buffer draws nothing rather than reading past it.
  ctx.setVertexBufferAt(0, vb, 0, VertexFormat::Float3);
  ctx.setTextureAt(0, Solid(0xFFFFFFFF));
  ctx.drawTriangles(*ib);
  EXPECT_EQ(At(0, 0), 0xFF000000u);

  EXPECT_EQ(ctx.driverInfo(), "Software");
  ctx.dispose();
  EXPECT_EQ(ctx.driverInfo(), "Disposed");
  int presents = ctx.presents();
  // DrawRect still asserts its uploads, so buffers can be created and filled after dispose; the
  // draw and the present are what have no effect. Of the two draws issued in this test, one is
  // counted.
  DrawRect(0, 0, 8, 8);
  ctx.present();
  EXPECT_EQ(ctx.presents(), presents);
  EXPECT_EQ(ctx.drawCalls(), 1);
}

}  // namespace
