#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Bitmap.h"
#include "platform/BitmapFill.h"
#include "platform/Pixel.h"
#include "platform/WorkerPool.h"

namespace pf {
void DrawList::fills(const BitmapFillList& list) {
  Op op;
  op.kind = Kind::Fills;
  op.list = &list;
  ops_.push_back(std::move(op));
}

void DrawList::draw(std::shared_ptr<const BitmapData> source, const Matrix& m, const ColorTransform* ct,
                    BlendMode blend, bool smoothing) {
  if (!source || source->width() == 0 || source->height() == 0) return;
  // Bands on several threads read the pixels and the copy encoding: both
  // made ready here.
  source->unpack();
  source->runs();
  // Every pixel a draw paints lies in the box of the source's corners and
  // one pixel about it (bilinear reach).
  Rectangle box = m.transformRect(source->rect());
  raster::PixelRect reach = kEverywhere;
  if (std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height) &&
      std::abs(box.x) < 1e9 && std::abs(box.y) < 1e9 && box.width < 1e9 && box.height < 1e9)
    reach = raster::EnclosingPixels(box.inflated(2, 2));
  Op op;
  op.kind = Kind::Draw;
  op.reach = reach;
  op.source = std::move(source);
  op.m = m;
  if (ct) {
    op.ct = *ct;
    op.hasCt = true;
  }
  op.blend = blend;
  op.smoothing = smoothing;
  if (smoothing) {
    if (columnsUsed_ == columns_.size()) columns_.push_back(std::make_unique<raster::SharedColumns>());
    op.columns = columns_[columnsUsed_++].get();
    op.columns->reset();
  }
  ops_.push_back(std::move(op));
}

void DrawList::fillRect(const Rectangle& rect, std::uint32_t argb) {
  Op op;
  op.kind = Kind::Rect;
  op.rect = rect;
  op.argb = argb;
  ops_.push_back(std::move(op));
}

void DrawList::cover(std::shared_ptr<const BitmapData> source) {
  if (!source) return;
  source->unpack();
  uncovered_.store(false, std::memory_order_relaxed);
  Op op;
  op.kind = Kind::Cover;
  op.source = std::move(source);
  ops_.push_back(std::move(op));
}

void DrawList::playRows(BitmapData& target, int y0, int y1) const {
  const raster::PixelRect band{0, y0, target.width(), y1};
  for (const Op& op : ops_) {
    if (op.reach.y1 <= y0 || op.reach.y0 >= y1) continue;
    switch (op.kind) {
      case Kind::Fills: op.list->drawRows(target, y0, y1); break;
      case Kind::Draw:
        raster::Draw(target, *op.source, op.m, op.hasCt ? &op.ct : nullptr, op.blend, band, op.smoothing,
                     op.columns);
        break;
      case Kind::Cover:
        if (!raster::CopyOpaqueRows(*op.source, target, y0, y1))
          uncovered_.store(true, std::memory_order_relaxed);
        break;
      case Kind::Rect: {
        // The rows fillRect paints (corners truncated toward zero), within the band.
        auto toInt = [](double v, int hi) {
          if (!(v > 0)) return 0;
          if (v >= hi) return hi;
          return int(v);
        };
        int ry0 = std::max(toInt(op.rect.y, target.height()), y0);
        int ry1 = std::min(toInt(op.rect.y + op.rect.height, target.height()), y1);
        if (ry1 <= ry0) break;
        const std::uint32_t v = target.transparent() ? pixel::Premultiply(op.argb) : (op.argb | 0xFF000000u);
        int x0 = toInt(op.rect.x, target.width()), x1 = toInt(op.rect.x + op.rect.width, target.width());
        for (int y = ry0; y < ry1; y++) {
          std::uint32_t* p = target.pixelsForBand() + std::size_t(y) * target.width();
          std::fill(p + x0, p + std::max(x0, x1), v);
        }
        break;
      }
    }
  }
}

void DrawList::cutBands(int w, int h, int n) {
  // Each row's cost: the pixels across that the operations reaching it may
  // paint, a smoothed draw's twice, and the row itself.
  rowCost_.assign(std::size_t(h) + 1, 0);
  auto add = [&](int y0, int y1, std::int64_t perRow) {
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, 0, h);
    if (y1 <= y0) return;
    rowCost_[std::size_t(y0)] += perRow;
    rowCost_[std::size_t(y1)] -= perRow;
  };
  add(0, h, w / 4 + 16);
  for (const Op& op : ops_) {
    if (op.kind != Kind::Draw) {
      add(0, h, w);
      continue;
    }
    const std::int64_t across = std::clamp(op.reach.x1, 0, w) - std::clamp(op.reach.x0, 0, w);
    add(op.reach.y0, op.reach.y1, across * (op.smoothing ? 2 : 1));
  }
  std::int64_t run = 0, total = 0;
  for (int y = 0; y < h; y++) {
    run += rowCost_[std::size_t(y)];
    rowCost_[std::size_t(y)] = run;
    total += run;
  }
  bandStart_.assign(1, 0);
  std::int64_t done = 0;
  for (int y = 0; y < h; y++) {
    done += rowCost_[std::size_t(y)];
    const int k = int(bandStart_.size());
    if (k < n && y + 1 - bandStart_.back() >= kMinBandRows && done * n >= total * k)
      bandStart_.push_back(y + 1);
  }
  if (bandStart_.back() != h) bandStart_.push_back(h);
}

void DrawList::playInto(BitmapData& target) {
  const int h = target.height();
  if (ops_.empty() || target.width() == 0 || h == 0) {
    ops_.clear();
    columnsUsed_ = 0;
    return;
  }
  target.data();  // the change, counted once for every band
  for (const Op& op : ops_)
    if (op.kind == Kind::Fills) op.list->prepareDraw(target);
  const int threads = banded ? WorkerPool::Threads() : 1;
  if (threads > 1) {
    cutBands(target.width(), h, std::min(threads * kBandsPerThread, (h + kMinBandRows - 1) / kMinBandRows));
  } else {
    bandStart_.assign({0, h});
  }
  WorkerPool::Run(int(bandStart_.size()) - 1, [&](int i) {
    raster::SharedTarget shared;
    playRows(target, bandStart_[std::size_t(i)], bandStart_[std::size_t(i) + 1]);
  });
  ops_.clear();
  columnsUsed_ = 0;
}

void RenderContext::draw(const std::shared_ptr<BitmapData>& src, const Matrix& m, const ColorTransform* ct,
                         BlendMode mode, bool smooth) {
  if (list)
    list->draw(src, m, ct, mode, smooth);
  else
    raster::Draw(target, *src, m, ct, mode, raster::CoveredPixels(clip), smooth);
}

BitmapData& RenderContext::direct() {
  if (list && !list->empty()) list->playInto(target);
  return target;
}

}  // namespace pf
