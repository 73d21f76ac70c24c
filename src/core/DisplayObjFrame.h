#pragma once
// One cached frame of a cached display object: a transparent bitmap of the
// frame's art, where its top-left pixel sits relative to the clip's
// registration point, and every way a sprite is composited into a target.
// Every drawing call takes the destination of the registration point.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Bitmap.h"
#include "platform/Geom.h"
#include "platform/Graphics.h"

class DisplayObj;
namespace pf::gpu {
class Texture;
}

class DisplayObjFrame {
 public:
  std::shared_ptr<pf::BitmapData> bitmapData;  // null for an empty frame
  double xoffset = 0;
  double yoffset = 0;
  std::optional<pf::Rectangle> sourceRect;  // the part the plain copy takes
  std::optional<pf::Point> point;           // scratch destination of the plain copy
  std::int32_t s3dTexPageIndex = 0;
  DisplayObj* parentDobj = nullptr;
  std::shared_ptr<pf::gpu::Texture> s3dTexture;  // the GPU texture of the frame's page
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool assignedToTexturePage = false;
  std::array<std::uint32_t, 6> indices{};
  std::array<double, 12> vertices{};
  std::array<double, 20> vertices_extra{};
  std::array<double, 12> vertices_transformed{};

  // Scratch shared by every matrix draw.
  static inline pf::Matrix mat;

  // Straight copy, composited by alpha; no colour, no filtering.
  void RenderAt(pf::BitmapData& target, double x, double y);
  // Mirrored about the vertical line through the registration point.
  void RenderAtXFlip(pf::BitmapData& target, double x, double y);
  // Turned by rot (radians) and scaled about the registration point.
  void RenderAtRotScaled(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                         const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaled_Xflip(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                               const pf::ColorTransform* ct = nullptr, bool smooth = false);
  // Scaled about the registration point shifted by (ox, oy).
  void RenderAtRotScaledWithOffset(pf::BitmapData& target, double x, double y, double scale = 1,
                                   double rot = 0, const pf::ColorTransform* ct = nullptr,
                                   bool smooth = false, double ox = 0, double oy = 0);
  // The blend variants ignore the colour transform.
  void RenderAtRotScaledAdditive(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                                 const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaledLayer(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                              const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaledOverlay(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                                const pf::ColorTransform* ct = nullptr, bool smooth = false);
  // Clip-local point (sx, sy) lands on (x, y); the drawing is clipped to
  // clipRect, which is first moved to (x, y).
  void RenderAtRotScaled_SourceRect(pf::BitmapData& target, double x, double y, double scale, double rot,
                                    const pf::ColorTransform* ct, bool smooth, pf::Rectangle& clipRect,
                                    std::int32_t sx = 0, std::int32_t sy = 0);
  // A rectangle filled with the frame's bitmap on a vector surface.
  void RenderAtRotScaled_Graphics(pf::Graphics& surface, double x, double y, double scale = 1, double rot = 0,
                                  const pf::ColorTransform* ct = nullptr, bool smooth = false);
  // Whether an opaque pixel of the frame, placed at the registration point
  // (x, y), meets an opaque pixel of the target.
  bool HitTestRotScaled(pf::BitmapData& target, double x, double y, double scale = 1, double rot = 0,
                        const pf::ColorTransform* ct = nullptr, bool smooth = false);

  void Remove();
  void MakeVertexBuffer();
  void ReUploadBitmap(std::shared_ptr<pf::BitmapData> bitmap) { bitmapData = std::move(bitmap); }
  void CreateStandalone(std::shared_ptr<pf::BitmapData> bitmap, double x, double y, bool flag = false);
  static std::int32_t NearestSuperiorPow2(std::int32_t n);

 private:
  // Steps one to four of the rotated draw: about the registration point.
  void TurnAndScale(double scale, double rot);
  void DrawMat(pf::BitmapData& target, const pf::ColorTransform* ct, pf::BlendMode blend, bool smooth,
               const pf::Rectangle* clip = nullptr);
  // The rotated draw with a blend and no colour transform.
  void RenderBlended(pf::BitmapData& target, double x, double y, double scale, double rot, bool smooth,
                     pf::BlendMode blend);
};
