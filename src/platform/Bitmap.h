#pragma once
// A rectangle of 32-bit ARGB pixels (BitmapData) and the display object that
// shows one (Bitmap).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Filters.h"
#include "platform/Geom.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pf {

namespace raster {
struct RunTable;
}

class BitmapData {
 public:
  // A bitmap without alpha keeps every pixel opaque.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  BitmapData(const BitmapData& other);
  BitmapData& operator=(const BitmapData& other);
  ~BitmapData();

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

  // Premultiplied pixels, row after row, width() pixels per row. Taking the
  // pixels for writing drops the copy encoding (prepareForCopy).
  std::uint32_t* data() {
    touch();
    return pixels_.data();
  }
  const std::uint32_t* data() const {
    unpack();
    return pixels_.data();
  }
  std::uint32_t* row(int y) {
    touch();
    return pixels_.data() + std::size_t(y) * width_;
  }
  const std::uint32_t* row(int y) const {
    unpack();
    return pixels_.data() + std::size_t(y) * width_;
  }

  // Keeps the pixels compressed (a picture not shown for a while); the
  // first use of them, or unpack, gives them back as they were.
  void pack();
  // Also paints a scene recorded for it and not painted yet
  // (DrawList::Defer).
  void unpack() const {
    if (!packed_.empty() || drawPending_ == this) unpackNow();
  }
  bool packed() const { return !packed_.empty(); }

  // Unpremultiplied colour; 0 outside the bitmap.
  std::uint32_t getPixel32(int x, int y) const;
  // The colour without alpha.
  std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  // Out of bounds is ignored; a bitmap without alpha takes the colour opaque.
  void setPixel32(int x, int y, std::uint32_t argb);
  void setPixel(int x, int y, std::uint32_t rgb);

  // Fills the part of rect inside the bitmap (corners truncated toward zero).
  void fillRect(const Rectangle& rect, std::uint32_t argb);

  // Copies the part sourceRect of source with its top-left at destPoint
  // (fractions snapped as nearest sampling would). With mergeAlpha the pixels
  // are composited over this bitmap by their alpha; without, they replace it.
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                  bool mergeAlpha = false);

  // Draws a bitmap, or a display object's content (its own transform left
  // out), through a matrix with a colour transform, blend mode, clip
  // rectangle (in this bitmap's pixels) and smoothing.
  void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* ct = nullptr,
            BlendMode blend = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(DisplayObject& source, const Matrix* matrix = nullptr, const ColorTransform* ct = nullptr,
            BlendMode blend = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);

  // Whether a pixel of this bitmap (top-left at firstPoint) with alpha at
  // least firstAlphaThreshold overlaps a pixel of second (top-left at
  // secondPoint) with alpha at least secondAlphaThreshold.
  bool hitTest(Point firstPoint, std::uint32_t firstAlphaThreshold, const BitmapData& second,
               Point secondPoint, std::uint32_t secondAlphaThreshold) const;

  // Filters sourceRect of source and writes the result here at destPoint.
  void applyFilter(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                   const BitmapFilter& filter);

  std::shared_ptr<BitmapData> clone() const { return std::make_shared<BitmapData>(*this); }

  // Frees the pixels; the bitmap is 0 x 0 afterwards.
  void dispose();

  // Declares that the pixels will mostly stay as they are: merged copies
  // from this bitmap then skip its transparent pixels and move opaque runs
  // whole. Taking the pixels for writing drops the encoding; the next copy
  // makes it again.
  void prepareForCopy();
  const raster::RunTable* runs() const;

  // A Cairo image surface over the pixels (made on first use).
  cairo_surface_t* cairoSurface();

  // Changes whenever the pixels may have been written (taken for writing,
  // assigned, disposed), so that a picture made from them can tell it is
  // out of date. No two bitmaps share a version (NextDrawVersion).
  std::uint64_t version() const { return version_; }

  // The pixels for writing without counting a change, for drawing that
  // several threads share: whoever shares it out takes the pixels for
  // writing (data()) once first.
  std::uint32_t* pixelsForBand() { return pixels_.data(); }

 private:
  friend class DrawList;
  // The bitmap a deferred draw list waits for, if any.
  static inline const BitmapData* drawPending_ = nullptr;

  void touch() {
    unpack();
    if (runs_) runs_.reset();
    version_ = NextDrawVersion();
  }
  void unpackNow() const;
  void unpackPixels() const;
  void releaseSurface();

  int width_;
  int height_;
  bool transparent_;
  mutable std::vector<std::uint32_t> pixels_;
  mutable std::vector<char> packed_;  // the pixels compressed, while packed
  mutable std::shared_ptr<raster::RunTable> runs_;
  bool wantRuns_ = false;
  cairo_surface_t* surface_ = nullptr;
  std::uint64_t version_ = NextDrawVersion();
};

// Shows a BitmapData in the display tree, its top-left corner at the origin.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
      : bitmapData(std::move(data)), smoothing(smoothing) {}

  DrawnPtr<BitmapData> bitmapData;
  Drawn<bool> smoothing;

  Rectangle localBounds(bool withStrokes) const override;
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override;
  bool opaqueOver(const Matrix& world, const Rectangle& area, bool cacheArt) const override;
  bool hitTestLocal(double lx, double ly) const override;

 private:
  void writeContentState(DrawState& out) const override;
};

}  // namespace pf
