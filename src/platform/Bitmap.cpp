/*
 * Keeps a picture as premultiplied 32-bit pixels and fills, copies, draws, filters and hit-tests
 * it, mostly through raster. The pixels sit either plain in pixels_ or zstd-compressed in packed_,
 * and unpackNow brings them back. A Cairo surface may point into pixels_ and a run table may be
 * derived from them, so both are discarded when the pixels are replaced. Drawing may also be
 * pending in DrawList, which has to drop or settle it before the storage changes hands. Bitmap, at
 * the end, puts such a picture on the stage.
 */
#include "platform/Bitmap.h"

#include <cairo.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/DrawList.h"
#include "platform/Pixel.h"
#include "platform/Raster.h"

namespace pf {

// Negative sizes become 0. An opaque picture ignores the given alpha: 0x00FF0000 is stored as
// 0xFFFF0000.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  std::uint32_t fill = transparent ? pixel::Premultiply(fillColor) : (fillColor | 0xFF000000u);
  pixels_.assign(std::size_t(width_) * height_, fill);
}

// The comma expression unpacks the other picture before its pixels are copied; otherwise a packed
// one would yield an empty vector. The run table is not copied, only the wish for one, so runs()
// builds the copy its own.
BitmapData::BitmapData(const BitmapData& other)
    : width_(other.width_),
      height_(other.height_),
      transparent_(other.transparent_),
      pixels_((other.unpack(), other.pixels_)),
      wantRuns_(other.wantRuns_) {}

BitmapData& BitmapData::operator=(const BitmapData& other) {
  // Without this test, self-assignment would drop the picture's own pending drawing.
  if (this == &other) return *this;
  DrawList::Drop(*this);  // the pixels are all replaced
  // The surface points into the old pixels, so it goes before they are replaced.
  releaseSurface();
  runs_.reset();
  width_ = other.width_;
  height_ = other.height_;
  transparent_ = other.transparent_;
  other.unpack();
  packed_.clear();
  pixels_ = other.pixels_;
  wantRuns_ = other.wantRuns_;
  version_ = NextDrawVersion();
  return *this;
}

BitmapData::~BitmapData() {
  DrawList::Drop(*this);
  releaseSurface();
}

// Cairo does not own the memory of a surface made over existing data, so this leaves pixels_
// alone.
void BitmapData::releaseSurface() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

// Outside the picture reads as 0. Since storage is premultiplied, a colour written with alpha 0
// comes back without its red, green and blue.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  unpack();
  return pixel::Unpremultiply(pixels_[std::size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  touch();
  pixels_[std::size_t(y) * width_ + x] = transparent_ ? pixel::Premultiply(argb) : (argb | 0xFF000000u);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  touch();
  std::uint32_t& p = pixels_[std::size_t(y) * width_ + x];
  // The pixel keeps the alpha it had, so setting a colour on a fully transparent pixel leaves it
  // transparent.
  std::uint32_t a = transparent_ ? (pixel::Unpremultiply(p) >> 24) : 0xFF;
  p = transparent_ ? pixel::Premultiply((a << 24) | (rgb & 0xFFFFFF)) : (rgb | 0xFF000000u);
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
  auto toInt = [](double v, int hi) {
    // Written as a negation so that NaN also becomes 0; clamping before the cast keeps the
    // conversion to int defined.
    if (!(v > 0)) return 0;
    if (v >= hi) return hi;
    return int(v);
  };
  // Both corners are truncated, not the size: x 1.7 with width 2 fills columns 1 and 2, as 3.7
  // becomes the exclusive end 3.
  int x0 = toInt(rect.x, width_), y0 = toInt(rect.y, height_);
  int x1 = toInt(rect.x + rect.width, width_), y1 = toInt(rect.y + rect.height, height_);
  if (x1 <= x0 || y1 <= y0) return;
  std::uint32_t v = transparent_ ? pixel::Premultiply(argb) : (argb | 0xFF000000u);
  std::uint32_t* p = data();
  // Whole rows are one run.
  if (x0 == 0 && x1 == width_) {
    pixel::Fill(p + std::size_t(y0) * width_, std::size_t(y1 - y0) * width_, v);
    return;
  }
  for (int y = y0; y < y1; y++) pixel::Fill(p + std::size_t(y) * width_ + x0, std::size_t(x1 - x0), v);
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                            bool mergeAlpha) {
  // The source rectangle's corners are truncated like fillRect's.
  auto trunc = [](double v) {
    // NaN takes the low bound, and the limits keep the cast within an int.
    if (!(v > -1e9)) return -1000000000;
    if (!(v < 1e9)) return 1000000000;
    return int(v);
  };
  raster::PixelRect area{trunc(sourceRect.x), trunc(sourceRect.y), trunc(sourceRect.x + sourceRect.width),
                         trunc(sourceRect.y + sourceRect.height)};
  int dx = raster::Snap(destPoint.x), dy = raster::Snap(destPoint.y);
  // The rectangle's corner lands on the destination point even when the
  // rectangle starts outside the source.
  raster::PixelRect inside = area.intersect({0, 0, source.width(), source.height()});
  if (inside.empty()) return;
  // The part clipped off the front shifts the target: a source x of -3 sent to 10 starts reading
  // at column 0 and writes from 13.
  raster::Copy(*this, source, inside, dx + (inside.x0 - area.x0), dy + (inside.y0 - area.y0), mergeAlpha);
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* ct,
                      BlendMode blend, const Rectangle* clipRect, bool smoothing) {
  raster::PixelRect clip = clipRect ? raster::CoveredPixels(clipRect->intersection(rect()))
                                    : raster::PixelRect{0, 0, width_, height_};
  raster::Draw(*this, source, matrix ? *matrix : Matrix{}, ct, blend, clip, smoothing);
}

void BitmapData::draw(DisplayObject& source, const Matrix* matrix, const ColorTransform* ct, BlendMode blend,
                      const Rectangle* clipRect, bool smoothing) {
  if (width_ == 0 || height_ == 0) return;
  Rectangle clip = clipRect ? clipRect->intersection(rect()) : rect();
  if (clip.isEmpty()) return;
  Matrix m = matrix ? *matrix : Matrix{};
  ColorTransform c = ct ? *ct : ColorTransform{};
  // These two blends render straight into this bitmap, with no layer between.
  if (blend == BlendMode::Normal || blend == BlendMode::Layer) {
    RenderContext rc{*this, clip, smoothing};
    rc.cacheArt = false;
    source.render(rc, m, c);
    return;
  }
  // Other blends: the content is drawn on its own first, then blended in.
  raster::ThroughLayer(*this, m.transformRect(source.localBounds(true)), clip, nullptr, blend,
                       [&](BitmapData& layer, const Matrix& shift) {
                         // The layer has its own origin, so shift is applied after m. The caller's
                         // clip is left to ThroughLayer, and rendering here is bounded by the
                         // layer alone.
                         RenderContext rc{layer, layer.rect(), smoothing};
                         rc.cacheArt = false;
                         source.render(rc, m.then(shift), c);
                       });
}

// Both pictures are placed in one coordinate space and only their overlap is scanned, stopping at
// the first pixel where both reach their thresholds. A threshold above 255 counts as 255, so
// opaque pixels can still hit.
bool BitmapData::hitTest(Point firstPoint, std::uint32_t firstAlphaThreshold, const BitmapData& second,
                         Point secondPoint, std::uint32_t secondAlphaThreshold) const {
  int ax = raster::Snap(firstPoint.x), ay = raster::Snap(firstPoint.y);
  int bx = raster::Snap(secondPoint.x), by = raster::Snap(secondPoint.y);
  raster::PixelRect a{ax, ay, ax + width_, ay + height_};
  raster::PixelRect b{bx, by, bx + second.width(), by + second.height()};
  raster::PixelRect both = a.intersect(b);
  if (both.empty()) return false;
  // Thresholds compare with the alpha channel; 0 accepts every pixel.
  std::uint32_t ta = std::min<std::uint32_t>(firstAlphaThreshold, 255);
  std::uint32_t tb = std::min<std::uint32_t>(secondAlphaThreshold, 255);
  for (int y = both.y0; y < both.y1; y++) {
    // Shifted back by the picture's left edge so that the shared x indexes both rows: with ax 10,
    // x 12 reads column 2.
    const std::uint32_t* pa = row(y - ay) - ax;
    const std::uint32_t* pb = second.row(y - by) - bx;
    for (int x = both.x0; x < both.x1; x++)
      if ((pa[x] >> 24) >= ta && (pb[x] >> 24) >= tb) return true;
  }
  return false;
}

void BitmapData::applyFilter(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                             const BitmapFilter& filter) {
  raster::PixelRect area =
      raster::EnclosingPixels(sourceRect).intersect({0, 0, source.width(), source.height()});
  if (area.empty()) return;
  // The filter works on its own copy of the area, so it does not alter the source's pixels while
  // it runs.
  BitmapData work(area.width(), area.height(), true, 0);
  raster::Copy(work, source, area, 0, 0, false);
  ApplyFilter(work, filter);
  raster::Copy(*this, work, {0, 0, work.width(), work.height()}, raster::Snap(destPoint.x),
               raster::Snap(destPoint.y), false);
}

// The object stays usable as an empty picture: with both sizes 0, pixel reads give 0 and pixel
// writes return early.
void BitmapData::dispose() {
  DrawList::Drop(*this);
  releaseSurface();
  runs_.reset();
  wantRuns_ = false;
  pixels_.clear();
  pixels_.shrink_to_fit();
  packed_.clear();
  packed_.shrink_to_fit();
  width_ = height_ = 0;
  version_ = NextDrawVersion();
}

// The wish outlives the table, so runs() can encode it again after a reset.
void BitmapData::prepareForCopy() {
  wantRuns_ = true;
  runs();
}

// Null while no table exists and none is wanted, so callers must allow for that.
const raster::RunTable* BitmapData::runs() const {
  if (!runs_ && wantRuns_) runs_ = raster::EncodeRuns(*this);
  return runs_.get();
}

void BitmapData::pack() {
  // Pending drawing has to land first, or the compressed pixels would lack it.
  if (drawPending_ == this) DrawList::Settle();
  if (packed() || pixels_.empty()) return;
  // A Cairo surface points into the pixels.
  releaseSurface();
  const std::size_t bytes = pixels_.size() * sizeof(std::uint32_t);
  std::vector<char> out(ZSTD_compressBound(bytes));
  std::size_t n = ZSTD_compress(out.data(), out.size(), pixels_.data(), bytes, 1);
  // On an error or no gain the plain pixels stay: a 100 by 100 picture holds 40000 bytes and is
  // packed only if the result is smaller.
  if (ZSTD_isError(n) || n >= bytes) return;  // not worth it
  out.resize(n);
  out.shrink_to_fit();
  packed_ = std::move(out);
  // Swapping with an empty vector gives the memory back, whereas clear() would keep its capacity.
  std::vector<std::uint32_t>().swap(pixels_);
}

void BitmapData::unpackNow() const {
  // Pixels are restored before pending drawing is settled, so that it finds plain storage to work
  // on.
  if (!packed_.empty()) unpackPixels();
  if (drawPending_ == this) DrawList::Settle();
}

void BitmapData::unpackPixels() const {
  std::vector<std::uint32_t> px(std::size_t(width_) * height_);
  std::size_t n =
      ZSTD_decompress(px.data(), px.size() * sizeof(std::uint32_t), packed_.data(), packed_.size());
  // Nothing else writes the compressed pixels: a failure is a fault here.
  if (ZSTD_isError(n) || n != px.size() * sizeof(std::uint32_t)) std::abort();
  // The compressed bytes are released only after the plain ones are in place; their being
  // non-empty is what makes unpackNow decompress.
  pixels_ = std::move(px);
  std::vector<char>().swap(packed_);
}

// The surface is made once and shares pixels_ without a copy, which works because both use
// premultiplied 32-bit pixels with rows of width * 4 bytes. It must be released before pixels_ is
// reallocated or freed. An empty picture has none.
cairo_surface_t* BitmapData::cairoSurface() {
  unpack();
  if (!surface_ && width_ > 0 && height_ > 0)
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                   CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
  return surface_;
}

Rectangle Bitmap::localBounds(bool) const {
  if (!bitmapData) return {};
  return bitmapData->rect();
}

// Whatever changes what render paints belongs in this state; here that is the picture and its
// smoothing.
void Bitmap::writeContentState(DrawState& out) const {
  out.add(bitmapData.get());
  out.add(smoothing);
}

// The whole rectangle counts, transparent pixels included.
bool Bitmap::hitTestLocal(double lx, double ly) const {
  return bitmapData && bitmapData->rect().contains(lx, ly);
}

bool Bitmap::opaqueOver(const Matrix& world, const Rectangle& area, bool) const {
  // Only a copy by whole pixels paints pixel for pixel.
  if (!bitmapData || !world.isTranslationOnly()) return false;
  // Smoothing at a fractional offset mixes neighbouring pixels, so a tx of 10.5 is refused while
  // 10 goes on to the pixel check.
  if (smoothing && (world.tx != std::floor(world.tx) || world.ty != std::floor(world.ty))) return false;
  return raster::OpaqueOver(*bitmapData, raster::Snap(world.tx), raster::Snap(world.ty),
                            raster::EnclosingPixels(area));
}

// A disposed picture has width 0 and paints nothing. Smoothing needs both this object's flag and
// the context's.
void Bitmap::render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  if (!bitmapData || bitmapData->width() == 0) return;
  rc.draw(bitmapData, world, &ct, rc.blend, smoothing && rc.smoothing);
}

}  // namespace pf
