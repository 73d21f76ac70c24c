#include "platform/Bitmap.h"

#include <algorithm>
#include <cmath>

#include "platform/Pixel.h"

namespace pf {

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  std::uint32_t fill = transparent ? pixel::Premultiply(fillColor) : (fillColor | 0xFF000000u);
  pixels_.assign(std::size_t(width_) * height_, fill);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixel::Unpremultiply(pixels_[std::size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[std::size_t(y) * width_ + x] =
      transparent_ ? pixel::Premultiply(argb) : (argb | 0xFF000000u);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint32_t& p = pixels_[std::size_t(y) * width_ + x];
  std::uint32_t a = transparent_ ? (pixel::Unpremultiply(p) >> 24) : 0xFF;
  p = transparent_ ? pixel::Premultiply((a << 24) | (rgb & 0xFFFFFF)) : (rgb | 0xFF000000u);
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
  auto toInt = [](double v, int hi) {
    if (!(v > 0)) return 0;
    if (v >= hi) return hi;
    return int(v);
  };
  int x0 = toInt(rect.x, width_), y0 = toInt(rect.y, height_);
  int x1 = toInt(rect.x + rect.width, width_), y1 = toInt(rect.y + rect.height, height_);
  std::uint32_t v = transparent_ ? pixel::Premultiply(argb) : (argb | 0xFF000000u);
  for (int y = y0; y < y1; y++) std::fill(row(y) + x0, row(y) + x1, v);
}

void BitmapData::dispose() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
}

Rectangle Bitmap::localBounds(bool) const {
  if (!bitmapData) return {};
  return bitmapData->rect();
}

bool Bitmap::hitTestLocal(double lx, double ly) const {
  return bitmapData && bitmapData->rect().contains(lx, ly);
}

void Bitmap::render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  if (!bitmapData || bitmapData->width() == 0) return;
  const BitmapData& src = *bitmapData;
  BitmapData& dst = rc.target;
  Rectangle area = world.transformRect(src.rect()).intersection(rc.clip).intersection(dst.rect());
  if (area.isEmpty()) return;
  Matrix inv = world;
  if (!inv.invert()) return;
  bool plain = ct.isIdentity();
  int x0 = int(std::floor(area.x)), y0 = int(std::floor(area.y));
  int x1 = int(std::ceil(area.right())), y1 = int(std::ceil(area.bottom()));
  for (int y = y0; y < y1; y++) {
    std::uint32_t* out = dst.row(y);
    for (int x = x0; x < x1; x++) {
      Point p = inv.transformPoint({x + 0.5, y + 0.5});
      int sx = int(std::floor(p.x)), sy = int(std::floor(p.y));
      if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
      std::uint32_t s = src.row(sy)[sx];
      if (!plain) s = pixel::Premultiply(ct.apply(pixel::Unpremultiply(s)));
      out[x] = pixel::Over(s, out[x]);
    }
  }
}

}  // namespace pf
