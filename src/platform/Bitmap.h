#pragma once
// A rectangle of 32-bit ARGB pixels (BitmapData) and the display object that
// shows one (Bitmap).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Geom.h"

namespace pf {

class BitmapData {
 public:
  // A bitmap without alpha keeps every pixel opaque.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

  // Premultiplied pixels, row after row, width() pixels per row.
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const std::uint32_t* row(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  // Unpremultiplied colour; 0 outside the bitmap.
  std::uint32_t getPixel32(int x, int y) const;
  // The colour without alpha.
  std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  // Out of bounds is ignored; a bitmap without alpha takes the colour opaque.
  void setPixel32(int x, int y, std::uint32_t argb);
  void setPixel(int x, int y, std::uint32_t rgb);

  // Fills the part of rect inside the bitmap (corners truncated toward zero).
  void fillRect(const Rectangle& rect, std::uint32_t argb);

  // Frees the pixels; the bitmap is 0 x 0 afterwards.
  void dispose();

 private:
  int width_;
  int height_;
  bool transparent_;
  std::vector<std::uint32_t> pixels_;
};

// Shows a BitmapData in the display tree, its top-left corner at the origin.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
      : bitmapData(std::move(data)), smoothing(smoothing) {}

  std::shared_ptr<BitmapData> bitmapData;
  bool smoothing;

  Rectangle localBounds(bool withStrokes) const override;
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override;
  bool hitTestLocal(double lx, double ly) const override;
};

}  // namespace pf
