#pragma once
// The GPU sprite batcher (switched off in play): each frame the caller
// queues textured lines, rectangles and triangle lists into a fixed pool;
// the frame's end draws them in submission order, consecutive primitives
// of one texture as one batch, through an orthographic camera over the
// 640 x 480 display area. Vertices are x, y, z, u, v, r, g, b.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Geom.h"
#include "platform/Gpu.h"

namespace pf {
class DisplayObject;
}

namespace pf::gpu {
class Context;
class Layer;
}  // namespace pf::gpu

using s3dTexture = std::shared_ptr<pf::gpu::Texture>;

// One queued primitive.
struct s3dSpr {
  static constexpr std::int32_t TYPE_LINE = 0;
  static constexpr std::int32_t TYPE_RECTANGLE = 1;
  static constexpr std::int32_t TYPE_QUAD = 2;
  static constexpr std::int32_t TYPE_TRIANGLE = 3;
  static constexpr std::int32_t TYPE_TRIANGLELIST = 4;

  std::int32_t type = TYPE_LINE;
  s3dTexture texture;
  double z = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, rot = 0;
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  double tintR = 1, tintG = 1, tintB = 1;
  pf::gpu::Matrix4 matrix;
  // A triangle list's data, held by reference until the frame is drawn.
  std::span<const std::uint32_t> indices;
  std::span<const double> vertices, verticesExtra;
  // Corners of a quad or triangle: x, y, z, u, v each.
  double qx0 = 0, qy0 = 0, qz0 = 0, qu0 = 0, qv0 = 0;
  double qx1 = 0, qy1 = 0, qz1 = 0, qu1 = 0, qv1 = 0;
  double qx2 = 0, qy2 = 0, qz2 = 0, qu2 = 0, qv2 = 0;
  double qx3 = 0, qy3 = 0, qz3 = 0, qu3 = 0, qv3 = 0;

  void ResetTint() { SetTint(1, 1, 1); }
  void SetTint(double r, double g, double b) {
    tintR = r;
    tintG = g;
    tintB = b;
  }
  void ClearMatrix() { matrix = pf::gpu::Matrix4(); }
  void SetMatrix(const pf::gpu::Matrix4& m) { matrix = m; }

  void InitLine(s3dTexture tex, double x0, double y0, double x1, double y1, double u0, double v0, double u1,
                double v1);
  void InitRectangle(s3dTexture tex, double x0, double y0, double x1, double y1, double rot, double u0,
                     double v0, double u1, double v1);
  // values: x, y, z, u, v of each corner in turn (20 for a quad, 15 for a
  // triangle).
  void InitQuad(s3dTexture tex, const std::array<double, 20>& values);
  void InitTriangle(s3dTexture tex, const std::array<double, 15>& values);
  void InitTriangleList(s3dTexture tex, std::span<const std::uint32_t> indices,
                        std::span<const double> vertices, std::span<const double> extras);
};

// Triangles with their own corners: x, y, z per vertex and, per vertex,
// extra values (u, v, r, g, b).
struct s3dTriList {
  std::vector<std::uint32_t> indices;
  std::vector<double> vertices, vertices_extra;
  void Init(std::int32_t n, std::int32_t vertexReals, std::int32_t extraReals);
};

struct s3d {
  static constexpr std::int32_t MAX_SPRITES = 1000;
  static constexpr std::int32_t vert_size = 8;
  static constexpr std::int32_t MAX_BATCH_VERTICES = 8192;

  // The switch: off in every build (tests turn it on).
  static inline bool enabled = false;

  static inline std::vector<s3dSpr> sprList;
  static inline std::int32_t currentSpr = 0;
  static inline double currentZ = 0.99, zAdder = -0.0001;
  static inline std::vector<double> vertices;
  static inline std::vector<std::uint32_t> indices;
  static inline std::int32_t current_vertex_index = 0, current_index_index = 0;  // in reals, in indices
  static inline s3dTexture currentTX;
  static inline std::vector<s3dTriList> triangleLists;
  static inline pf::gpu::Matrix4 orthoCameraMatrix;
  static inline std::int32_t totalCount = 0, textureUploadCount = 0;
  static inline bool isInitialised = false;

  static inline std::shared_ptr<pf::gpu::Layer> layer;
  static inline std::shared_ptr<pf::gpu::Context> context;
  static inline std::shared_ptr<pf::gpu::Program> program;

  // The game's root clip; its stage is asked for a GPU layer (set by the
  // shell at start-up).
  static inline pf::DisplayObject* stageRoot = nullptr;
  // Set-up; calls done once it is finished (at once while switched off,
  // or when there is no stage or GPU layer to ask for a context).
  static void InitOnce(const std::function<void()>& done);
  // Forgets the context and every queued or batched thing (a test aid).
  static void Reset();
  static void SetVisible(bool visible);

  static void StartRender();
  static void EndRender();

  // Each queues one primitive; a frame takes at most MAX_SPRITES and the
  // rest are dropped.
  static void RenderLine(s3dTexture tex, double x0, double y0, double x1, double y1, double u0, double v0,
                         double u1, double v1);
  static void RenderRectangle(const pf::gpu::Matrix4* matrix, s3dTexture tex, double x, double y,
                              double width, double height, double rot, double u0 = 0, double v0 = 0,
                              double u1 = 1, double v1 = 1);
  static void RenderQuad(const pf::gpu::Matrix4& matrix, s3dTexture tex, const std::array<double, 20>& values,
                         const pf::ColorTransform* ct = nullptr);
  static void RenderTriangle(s3dTexture tex, const std::array<double, 15>& values);
  static void RenderTriangleList(const pf::gpu::Matrix4& matrix, s3dTexture tex,
                                 std::span<const std::uint32_t> indices, std::span<const double> vertices,
                                 std::span<const double> extras, const pf::ColorTransform* ct = nullptr);
  // Triangles of the points (three per triangle) textured by the texture
  // points, repeated four times across the texture; returns the list's
  // index in triangleLists.
  static std::int32_t MakeIndieTriangleList(const std::vector<pf::Point>& points,
                                            const std::vector<pf::Point>& texturePoints);

  // The shader sources the batcher assembles.
  static const char* const vertexShaderSource;
  static const char* const fragmentShaderSource;

 private:
  static bool HasLiveContext();
  static s3dSpr* NextSpr();
  static void OnContext(std::shared_ptr<pf::gpu::Context> ctx, const std::function<void()>& done);
  static void DrawQueue();
  static void Flush();
  // Room for n more vertices and m more indices, flushing when needed;
  // false when the primitive could never fit a batch.
  static bool Reserve(std::int32_t n, std::int32_t m);
  static void AddVertex(double x, double y, double z, double u, double v, const s3dSpr& spr);
  static void AddQuad(const s3dSpr& spr, double ax, double ay, double bx, double by, double cx, double cy,
                      double dx, double dy);
};
