#pragma once
// Drawing into one target, recorded and then played in horizontal bands of
// rows on the worker pool: each band runs every recorded operation in
// order, clipped to its rows, so the picture is the one the operations
// would paint one after the other on one thread. Sources are held until
// the list is played and must not change before.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Geom.h"
#include "platform/Raster.h"

namespace pf {

class BitmapData;
class BitmapFillList;

class DrawList {
 public:
  // Bands a thread has to claim, at most: cut where the recorded drawing's
  // cost is even, enough of them that a thread that starts late or is
  // preempted leaves little for the others to wait on.
  static constexpr int kBandsPerThread = 6;
  // The fewest rows a band holds.
  static constexpr int kMinBandRows = 4;

  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;
  ~DrawList();

  bool empty() const { return ops_.empty(); }
  std::size_t size() const { return ops_.size(); }

  // As BitmapFillList::drawInto; the list is held by the caller until played.
  void fills(const BitmapFillList& list);
  // As BitmapData::draw of a bitmap (ct may be null).
  void draw(std::shared_ptr<const BitmapData> source, const Matrix& m, const ColorTransform* ct,
            BlendMode blend, bool smoothing);
  // As BitmapData::fillRect.
  void fillRect(const Rectangle& rect, std::uint32_t argb);
  // Copies the source's top left over the whole target (the stage's
  // cover); coverHeld() turns false when a copied pixel is not opaque,
  // and the target's pixels are then not to be used.
  void cover(std::shared_ptr<const BitmapData> source);
  bool coverHeld() const { return !uncovered_.load(std::memory_order_relaxed); }

  // Paints everything recorded into the target and forgets it.
  void playInto(BitmapData& target);

  // Hands what was recorded for the target over to be painted when its
  // pixels are next used (the change is counted now); the list is left
  // empty. A stage compose that copies the target whole paints it in its
  // own bands, each band its rows of the target before it copies them.
  // One target waits at a time: deferring another paints the first.
  static void Defer(BitmapData& target, DrawList& list);
  // Paints what waits, if anything.
  static void Settle();
  // Forgets what waits for the target (it is freed or overwritten).
  static void Drop(const BitmapData& target);

  // Off: played on the calling thread in one band (tests compare).
  bool banded = true;

 private:
  enum class Kind { Fills, Draw, Rect, Cover };
  static constexpr raster::PixelRect kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  struct Op {
    Kind kind = Kind::Rect;
    raster::PixelRect reach = kEverywhere;  // no pixel outside is painted
    const BitmapFillList* list = nullptr;
    std::shared_ptr<const BitmapData> source;
    Matrix m;
    ColorTransform ct;
    bool hasCt = false;
    BlendMode blend = BlendMode::Normal;
    bool smoothing = false;
    std::uint32_t argb = 0;
    Rectangle rect;
    raster::SharedColumns* columns = nullptr;
  };
  void playRows(BitmapData& target, int y0, int y1) const;
  // Made on the calling thread before bands read them: the sources'
  // pixels and copy encodings, the fill lists' plans.
  void prepare(const BitmapData& target) const;
  // Paints into the target without counting a change (taken for writing
  // already), then forgets what was recorded.
  void playPrepared(BitmapData& target);
  void forget();
  // Adds each row's cost of the operations to rowCost_ (h + 1 entries).
  void addCosts(std::vector<std::int64_t>& rowCost, int w, int h) const;
  // Cuts rows 0 .. h - 1 into n bands of about the same cost (bandStart_).
  void cutBands(int w, int h, int n, const DrawList* under);
  // The number of bands for a target h rows high.
  static int BandCount(int h);
  void swapWith(DrawList& other);
  // Keeps a played or dropped list, emptied, for the next Defer.
  static void ReturnUnder(std::unique_ptr<DrawList> list);
  // The waiting list, no longer waiting for its target or held by a compose.
  static std::unique_ptr<DrawList> TakeWaiting();

  std::vector<Op> ops_;
  // Kept from play to play: one a smoothed draw, the bands' first rows and
  // the rows' costs.
  std::vector<std::unique_ptr<raster::SharedColumns>> columns_;
  std::size_t columnsUsed_ = 0;
  std::vector<int> bandStart_;
  std::vector<std::int64_t> rowCost_;
  mutable std::atomic<bool> uncovered_{false};
  // The cover a scene waits for (Defer), painted band by band into it
  // before each band copies it.
  BitmapData* coverTarget_ = nullptr;
};

}  // namespace pf
