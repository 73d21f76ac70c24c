// The stage's partial compose: what a picture was drawn from, piece by
// piece, and the areas where two pictures' pieces differ, drawn again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Raster.h"

namespace pf {
namespace {

// Antialiased edges and smoothed sprites reach a little past their bounds.
constexpr double kEdge = 2;
// More areas than this, or more of the stage, and one whole compose is cheaper.
constexpr std::size_t kMostAreas = 16;
constexpr double kMostShare = 0.5;

std::int64_t Area(const raster::PixelRect& r) { return r.empty() ? 0 : std::int64_t(r.width()) * r.height(); }

raster::PixelRect Union(const raster::PixelRect& a, const raster::PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Overlap(const raster::PixelRect& a, const raster::PixelRect& b) { return !a.intersect(b).empty(); }

bool Holds(const raster::PixelRect& outer, const raster::PixelRect& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

void Stage::addPiece(Piece piece, const Rectangle& box, Pieces& out) const {
  raster::PixelRect px;
  if (!box.isEmpty()) {
    Rectangle r = box.inflated(kEdge, kEdge);
    if (std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
      px = raster::EnclosingPixels(r).intersect({0, 0, width_, height_});
    else
      px = {0, 0, width_, height_};
  }
  piece.x0 = px.x0;
  piece.y0 = px.y0;
  piece.x1 = px.x1;
  piece.y1 = px.y1;
  piece.size = out.words.size() - piece.begin;
  out.list.push_back(piece);
}

void Stage::collectPieces(DisplayObject& o, const Matrix& parentWorld, const ColorTransform& parentCt,
                          Pieces& out) const {
  // As renderTree walks the tree.
  if (!o.visible || !(o.alpha > 0)) return;
  Matrix world = o.matrix_.then(parentWorld);
  ColorTransform own = o.colorTransform;
  own.alphaMultiplier *= o.alpha;
  ColorTransform ct = own.then(parentCt);
  if (o.isContainer() && o.filters.empty() && o.blendMode == BlendMode::Normal) {
    // A container that draws nothing of its own is no piece: what it holds
    // carries its transform and colour.
    auto& c = static_cast<DisplayObjectContainer&>(o);
    if (c.ownBounds(true).isEmpty()) {
      for (const auto& k : c.children_) collectPieces(*k, world, ct, out);
      return;
    }
  }
  using Kind = Piece::Kind;
  Piece piece{o.serial_ * 2, 0, 0, 0, 0, out.words.size(), 0, Kind::Leaf, &o, world, ct};
  for (double v : {world.a, world.b, world.c, world.d, world.tx, world.ty}) out.words.add(v);
  for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                   ct.greenOffset, ct.blueOffset, ct.alphaOffset})
    out.words.add(v);
  out.words.add(int(o.blendMode));
  if (!o.filters.empty() || (o.blendMode != BlendMode::Normal && o.isContainer())) {
    // One picture of all it holds: any change in it redraws its box.
    o.writeDrawState(out.words);
    const Rectangle box = GrownByFilters(world.transformRect(o.localBounds(true)), o.filters);
    piece.kind = Kind::Layered;
    addPiece(piece, box, out);
    return;
  }
  if (o.isContainer()) {
    auto& c = static_cast<DisplayObjectContainer&>(o);
    c.writeOwnState(out.words);
    piece.key++;
    piece.kind = Kind::Own;
    addPiece(piece, world.transformRect(c.ownBounds(true)), out);
    for (const auto& k : c.children_) collectPieces(*k, world, ct, out);
    return;
  }
  o.writeContentState(out.words);
  addPiece(piece, world.transformRect(o.localBounds(true)), out);
}

bool Stage::SamePieces(const Pieces& a, const Pieces& b) {
  if (a.list.size() != b.list.size() || !(a.words == b.words)) return false;
  for (std::size_t i = 0; i < a.list.size(); i++) {
    const Piece &p = a.list[i], &q = b.list[i];
    if (p.key != q.key || p.begin != q.begin || p.x0 != q.x0 || p.y0 != q.y0 || p.x1 != q.x1 || p.y1 != q.y1)
      return false;
  }
  return true;
}

bool Stage::changedAreas(const Pieces& before, const Pieces& now, std::vector<Rectangle>& areas) {
  // Most pieces stand where they stood: each is looked for just after the
  // last one found, and through the sorted keys only when it is not there.
  auto& keys = areaScratch_.keys;
  keys.clear();
  std::size_t cursor = 0;
  auto find = [&](std::uint64_t key) -> std::optional<std::size_t> {
    if (cursor < before.list.size() && before.list[cursor].key == key) return cursor++;
    if (keys.empty()) {
      for (std::size_t i = 0; i < before.list.size(); i++) keys.emplace_back(before.list[i].key, i);
      std::sort(keys.begin(), keys.end());
    }
    auto it = std::lower_bound(keys.begin(), keys.end(), std::pair{key, std::size_t(0)});
    if (it == keys.end() || it->first != key) return std::nullopt;
    cursor = it->second + 1;
    return it->second;
  };
  std::vector<raster::PixelRect> dirty;
  std::vector<char>& kept = areaScratch_.kept;
  kept.assign(before.list.size(), 0);
  auto box = [](const Piece& p) { return raster::PixelRect{p.x0, p.y0, p.x1, p.y1}; };
  auto add = [&](const Piece& p) {
    if (!box(p).empty()) dirty.push_back(box(p));
  };
  const std::uint64_t* was = before.words.words().data();
  const std::uint64_t* is = now.words.words().data();
  std::size_t lastKept = 0;
  bool anyKept = false;
  for (const Piece& p : now.list) {
    const std::optional<std::size_t> found = find(p.key);
    if (!found) {
      add(p);
      continue;
    }
    const Piece& q = before.list[*found];
    kept[*found] = 1;
    if (q.size == p.size && std::memcmp(was + q.begin, is + p.begin, p.size * sizeof(std::uint64_t)) == 0) {
      // Unchanged pieces keep their order, or what overlaps them changes.
      if (anyKept && *found < lastKept) return false;
      lastKept = *found;
      anyKept = true;
      continue;
    }
    add(q);
    add(p);
  }
  for (std::size_t i = 0; i < before.list.size(); i++)
    if (!kept[i]) add(before.list[i]);

  // Areas that meet merge; an area that reaches into something drawn through
  // a layer takes in all of it, since a layer's filters read its neighbours.
  for (bool again = true; again;) {
    again = false;
    for (auto& d : dirty)
      for (const Piece& p : now.list)
        if (p.kind == Piece::Kind::Layered && Overlap(d, box(p)) && !Holds(d, box(p))) {
          d = Union(d, box(p));
          again = true;
        }
    for (std::size_t i = 0; i < dirty.size(); i++)
      for (std::size_t j = i + 1; j < dirty.size();) {
        raster::PixelRect u = Union(dirty[i], dirty[j]);
        // Neighbours merge where the box over both wastes little.
        if (Overlap(dirty[i], dirty[j]) || Area(u) <= Area(dirty[i]) + Area(dirty[j]) + 1024) {
          dirty[i] = u;
          dirty.erase(dirty.begin() + std::ptrdiff_t(j));
          again = true;
          j = i + 1;
        } else {
          j++;
        }
      }
  }
  std::int64_t total = 0;
  for (const auto& d : dirty) total += Area(d);
  if (dirty.size() > kMostAreas || double(total) > kMostShare * double(width_) * double(height_))
    return false;
  for (const auto& d : dirty)
    areas.push_back({double(d.x0), double(d.y0), double(d.width()), double(d.height())});
  return true;
}

void Stage::renderAreas(BitmapData& frame, const Pieces& pieces, const std::vector<Rectangle>& areas) {
  using Kind = Piece::Kind;
  for (const Rectangle& a : areas) {
    RenderContext rc{frame, a, quality != "low"};
    const raster::PixelRect area = raster::EnclosingPixels(a);
    // The stage colour shows only where the first piece drawn there leaves
    // some of it.
    auto first = std::find_if(pieces.list.begin(), pieces.list.end(), [&](const Piece& p) {
      return Overlap(area, {p.x0, p.y0, p.x1, p.y1});
    });
    if (first == pieces.list.end() || first->kind != Kind::Leaf ||
        first->object->blendMode != BlendMode::Normal || !first->ct.isIdentity() ||
        !first->object->opaqueOver(first->world, a, rc.cacheArt))
      frame.fillRect(a, color);
    // In the order renderTree draws them; a piece whose box misses the area
    // draws nothing in it.
    for (const Piece& p : pieces.list) {
      if (!Overlap(area, {p.x0, p.y0, p.x1, p.y1})) continue;
      DisplayObject& o = *p.object;
      rc.blend = o.blendMode;
      if (p.kind == Kind::Layered)
        o.renderLayered(rc, p.world, p.ct);
      else if (p.kind == Kind::Own)
        static_cast<DisplayObjectContainer&>(o).renderOwn(rc, p.world, p.ct);
      else
        o.render(rc, p.world, p.ct);
    }
  }
}

}  // namespace pf
