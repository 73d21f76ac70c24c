#pragma once
// The software GPU context: runs the assembled programs on the CPU and
// rasterises indexed triangles into a back buffer in memory, one pixel
// centre at a time with the top-left fill rule; present() keeps the back
// buffer as a bitmap.
#include <array>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Gpu.h"

namespace pf::gpu {

class SoftwareContext : public Context {
 public:
  std::string driverInfo() const override { return disposed_ ? "Disposed" : "Software"; }
  void dispose() override { disposed_ = true; }

  void configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) override;
  std::shared_ptr<Texture> createTexture(int width, int height, TextureFormat format,
                                         bool optimizeForRenderToTexture) override;
  std::shared_ptr<VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex) override;
  std::shared_ptr<IndexBuffer> createIndexBuffer(int numIndices) override;
  std::shared_ptr<Program> createProgram() override;

  void setProgram(std::shared_ptr<Program> program) override { program_ = std::move(program); }
  void setBlendFactors(BlendFactor source, BlendFactor destination) override {
    srcFactor_ = source;
    dstFactor_ = destination;
  }
  void setProgramConstantsFromMatrix(ShaderStage stage, int first, const Matrix4& matrix,
                                     bool transposed) override;
  void setTextureAt(int sampler, std::shared_ptr<Texture> texture) override;
  void setVertexBufferAt(int index, std::shared_ptr<VertexBuffer> buffer, int offset,
                         VertexFormat format) override;
  void setCulling(Culling culling) override { culling_ = culling; }
  void clear(double red, double green, double blue, double alpha) override;
  void drawTriangles(const IndexBuffer& indices, int firstIndex = 0, int numTriangles = -1) override;
  void present() override;

  // The picture of the last present (null before the first).
  const BitmapData* presented() const { return presented_.get(); }
  int drawCalls() const { return drawCalls_; }
  int presents() const { return presents_; }

  using Reg = std::array<double, 4>;

 private:
  struct Attribute {
    std::shared_ptr<VertexBuffer> buffer;
    int offset = 0;
    int count = 0;
  };
  struct Shaded {
    double x = 0, y = 0;  // screen pixels
    std::array<Reg, 8> varyings{};
  };
  bool Shade(int vertexIndex, Shaded& out) const;
  void Raster(const Shaded& a, const Shaded& b, const Shaded& c);
  Reg Sample(int sampler, double u, double v, bool wrap, bool linear) const;
  void Blend(int px, int py, Reg colour);

  bool disposed_ = false;
  int width_ = 0, height_ = 0;
  std::vector<double> back_;  // straight RGBA
  std::shared_ptr<Program> program_;
  BlendFactor srcFactor_ = BlendFactor::One, dstFactor_ = BlendFactor::Zero;
  Culling culling_ = Culling::None;
  std::array<Reg, 128> vc_{};
  std::array<Reg, 28> fc_{};
  std::array<std::shared_ptr<Texture>, 8> samplers_;
  std::array<Attribute, 8> attributes_;
  std::unique_ptr<BitmapData> presented_;
  int drawCalls_ = 0, presents_ = 0;
};

}  // namespace pf::gpu
