#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Bitmap.h"
#include "platform/BitmapFill.h"
#include "platform/Pixel.h"
#include "platform/WorkerPool.h"

namespace pf {
namespace {
// The one list waiting for its target, and a spare to swap the next in.
struct Waiting {
  std::unique_ptr<DrawList> list;
  DrawList* heldBy = nullptr;  // the compose list whose cover it is
  std::unique_ptr<DrawList> spare;
};
Waiting& TheWaiting() {
  static Waiting* w = new Waiting;  // kept to the end: bitmaps freed at exit look at it
  return *w;
}
}  // namespace

DrawList::~DrawList() {
  if (TheWaiting().heldBy == this) TheWaiting().heldBy = nullptr;
}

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
  // The scene waiting for this cover is painted in this list's bands, each
  // band's rows before the band copies them; until then it still waits, so
  // that anything reading the cover's pixels meanwhile paints it first.
  Waiting& w = TheWaiting();
  if (BitmapData::drawPending_ == source.get() && w.list) {
    w.heldBy = this;
    coverTarget_ = const_cast<BitmapData*>(source.get());
  } else {
    source->unpack();
  }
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

void DrawList::addCosts(std::vector<std::int64_t>& rowCost, int w, int h) const {
  // Each row's cost: the pixels across that the operations reaching it may
  // paint, a smoothed draw's twice.
  auto add = [&](int y0, int y1, std::int64_t perRow) {
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, 0, h);
    if (y1 <= y0) return;
    rowCost[std::size_t(y0)] += perRow;
    rowCost[std::size_t(y1)] -= perRow;
  };
  for (const Op& op : ops_) {
    if (op.kind != Kind::Draw) {
      add(0, h, w);
      continue;
    }
    const std::int64_t across = std::clamp(op.reach.x1, 0, w) - std::clamp(op.reach.x0, 0, w);
    add(op.reach.y0, op.reach.y1, across * (op.smoothing ? 2 : 1));
  }
}

void DrawList::cutBands(int w, int h, int n, const DrawList* under) {
  // Every row costs something of its own too.
  rowCost_.assign(std::size_t(h) + 1, 0);
  rowCost_[0] += w / 4 + 16;
  rowCost_[std::size_t(h)] -= w / 4 + 16;
  addCosts(rowCost_, w, h);
  if (under) under->addCosts(rowCost_, w, h);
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

int DrawList::BandCount(int h) {
  return std::min(WorkerPool::Threads() * kBandsPerThread, (h + kMinBandRows - 1) / kMinBandRows);
}

void DrawList::prepare(const BitmapData& target) const {
  for (const Op& op : ops_) {
    // A source packed since it was recorded is unpacked here, not in a band.
    if (op.source) op.source->unpack();
    if (op.kind == Kind::Fills) op.list->prepareDraw(target);
  }
}

void DrawList::forget() {
  ops_.clear();
  columnsUsed_ = 0;
}

void DrawList::playInto(BitmapData& target) {
  if (ops_.empty() || target.width() == 0 || target.height() == 0) {
    forget();
    return;
  }
  target.data();  // the change, counted once for every band
  playPrepared(target);
}

void DrawList::playPrepared(BitmapData& target) {
  const int h = target.height();
  // The scene waiting for the cover, taken now: painted band by band below
  // when the cover is the target's size, whole first otherwise.
  Waiting& w = TheWaiting();
  std::unique_ptr<DrawList> under;
  BitmapData* coverTarget = coverTarget_;
  coverTarget_ = nullptr;
  if (coverTarget && w.heldBy == this && BitmapData::drawPending_ == coverTarget && w.list) {
    if (coverTarget->width() != target.width() || coverTarget->height() != h)
      Settle();
    else
      under = TakeWaiting();
  }
  prepare(target);
  if (under) under->prepare(*coverTarget);
  const int threads = banded ? WorkerPool::Threads() : 1;
  if (threads > 1) {
    cutBands(target.width(), h, BandCount(h), under.get());
  } else {
    bandStart_.assign({0, h});
  }
  WorkerPool::Run(int(bandStart_.size()) - 1, [&](int i) {
    raster::SharedTarget shared;
    const int y0 = bandStart_[std::size_t(i)], y1 = bandStart_[std::size_t(i) + 1];
    if (under) under->playRows(*coverTarget, y0, y1);
    playRows(target, y0, y1);
  });
  forget();
  if (under) ReturnUnder(std::move(under));
}

void DrawList::swapWith(DrawList& other) {
  std::swap(ops_, other.ops_);
  std::swap(columns_, other.columns_);
  std::swap(columnsUsed_, other.columnsUsed_);
  std::swap(banded, other.banded);
}

void DrawList::ReturnUnder(std::unique_ptr<DrawList> list) {
  Waiting& w = TheWaiting();
  if (!list || w.spare) return;
  list->forget();
  w.spare = std::move(list);
}

std::unique_ptr<DrawList> DrawList::TakeWaiting() {
  Waiting& w = TheWaiting();
  BitmapData::drawPending_ = nullptr;
  if (w.heldBy) w.heldBy->coverTarget_ = nullptr;
  w.heldBy = nullptr;
  return std::move(w.list);
}

void DrawList::Defer(BitmapData& target, DrawList& list) {
  if (list.empty() || target.width() == 0 || target.height() == 0) {
    list.forget();
    return;
  }
  target.data();  // the change, counted now; paints what waited for it first
  Settle();
  Waiting& w = TheWaiting();
  if (!w.spare) w.spare = std::make_unique<DrawList>();
  w.list = std::move(w.spare);
  w.list->swapWith(list);
  list.forget();
  BitmapData::drawPending_ = &target;
}

void DrawList::Settle() {
  BitmapData* target = const_cast<BitmapData*>(BitmapData::drawPending_);
  std::unique_ptr<DrawList> list = TakeWaiting();
  if (target && list) list->playPrepared(*target);
  ReturnUnder(std::move(list));
}

void DrawList::Drop(const BitmapData& target) {
  if (BitmapData::drawPending_ == &target) ReturnUnder(TakeWaiting());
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
