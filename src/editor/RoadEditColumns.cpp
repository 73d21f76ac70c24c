/*
 * Keeps a road column as a list of owned blocks, each a span along z, and turns them into screen
 * rectangles for drawing and hit tests. FromLayout or CreateDefaultBlock fills the list; the
 * editing methods then find a block by its address and move its ends together with those of its
 * neighbours. The hit tests and GetHighestZ take the first block as the lowest and the last as the
 * highest, so edits must keep that order. Drawing and hit tests share RectOf, so both agree for
 * the same centre and half-range. The object column draws its objects instead of blocks.
 */
#include "editor/RoadEditColumns.h"

#include <algorithm>
#include <cmath>

#include "core/DisplayObj.h"
#include "core/EditorDraw.h"
#include "core/GraphicObjects.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/RoadLayout.h"
#include "objects/PhysObjs.h"
#include "platform/Display.h"
#include "platform/Trace.h"
#include "road/RoadBlocks.h"

namespace {

std::int32_t Cut(double v) { return std::int32_t(std::trunc(v)); }

// The window's two ends as the columns see them.
std::pair<std::int32_t, std::int32_t> Window(double centre, double halfRange) {
  // The centre loses its fraction first, then each end is cut toward zero: centre 1000.7 with
  // half-range 250.5 gives 749 and 1250.
  double c = std::trunc(centre);
  return {Cut(c - halfRange), Cut(c + halfRange)};
}

// Linear map from z to a screen row: zLow lands on the area's bottom and zHigh on its top. With
// rows 0 to 500 and a window of 0 to 10000, z 2500 gives row 375. The two ends must differ, as
// their difference is the divisor.
double RowOf(const pf::Rectangle& area, std::int32_t zLow, std::int32_t zHigh, double z) {
  return area.bottom() + (area.top() - area.bottom()) * (z - zLow) / double(zHigh - zLow);
}

}  // namespace

std::unique_ptr<RoadBlockBase> RoadEdit_CopyBlock(const RoadBlockBase& block) {
  std::unique_ptr<RoadBlockBase> out =
      block.type == "base" ? std::make_unique<RoadBlockBase>() : RoadBlock_Create(block.type);
  if (out) out->CopyFrom(block);
  return out;
}

// Compares addresses only and never looks into the given block, so an equal copy is not found, and
// a pointer to a block already removed can still be asked about.
std::int32_t Ed_RoadColumn::GetBlockIndex(const RoadBlockBase* block) const {
  for (std::size_t i = 0; i < blocks.size(); i++)
    if (blocks[i].get() == block) return std::int32_t(i);
  return -1;
}

RoadBlockBase* Ed_RoadColumn::GetBlockAt(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= blocks.size()) return nullptr;
  return blocks[std::size_t(index)].get();
}

RoadBlockBase* Ed_RoadColumn::GetPreviousBlock(const RoadBlockBase* block) const {
  return GetBlockAt(GetBlockIndex(block) - 1 < 0 ? -1 : GetBlockIndex(block) - 1);
}

RoadBlockBase* Ed_RoadColumn::GetNextBlock(const RoadBlockBase* block) const {
  return GetBlockAt(GetBlockIndex(block) + 1);
}

// Counts blocks that end at or below z, not the one around it. With blocks 0-100 and 100-300, z
// 299 answers the first and z 300 the second; z 50 answers null.
RoadBlockBase* Ed_RoadColumn::GetLastBlockBelowThisPoint(double z) const {
  RoadBlockBase* found = nullptr;
  for (auto& b : blocks)
    if (b->z1 <= z) found = b.get();
  return found;
}

// Null has two causes: no block ends at or below z, even if the first block contains it, or the
// block found is the last one.
RoadBlockBase* Ed_RoadColumn::GetLastBlockBelowThisPointPlusOne(double z) const {
  RoadBlockBase* below = GetLastBlockBelowThisPoint(z);
  return below ? GetNextBlock(below) : nullptr;
}

RoadBlockBase* Ed_RoadColumn::GetBlockWhichContainsThisZPos(double z) const {
  for (auto& b : blocks)
    if (b->z0 <= z && b->z1 >= z) return b.get();
  return nullptr;
}

// Tests every later block against each one, not just its neighbour. Blocks that only touch do not
// overlap, since the comparison is strict.
std::int32_t Ed_RoadColumn::CheckBlockOverlap() const {
  for (std::size_t i = 0; i + 1 < blocks.size(); i++)
    for (std::size_t j = i + 1; j < blocks.size(); j++)
      if (blocks[j]->z0 < blocks[i]->z1) return std::int32_t(i);
  return -1;
}

// The old blocks are destroyed even when nothing matches, so pointers into the column end here.
// The layout's order is kept without sorting.
bool Ed_RoadColumn::FromLayout(const RoadLayout& layout) {
  blocks.clear();
  for (auto& b : layout.GetBlocks())
    if (b->type == type && b->groupID == id)
      if (auto copy = RoadEdit_CopyBlock(*b)) blocks.push_back(std::move(copy));
  return !blocks.empty();
}

// Appends to the list, so a caller that wants just this block must clear first. An object column
// takes a plain block and does not ask the factory for its type.
void Ed_RoadColumn::CreateDefaultBlock(std::int32_t end) {
  std::unique_ptr<RoadBlockBase> b =
      isObjectColumn ? std::make_unique<RoadBlockBase>() : RoadBlock_Create(type);
  if (!b) return;
  b->groupID = id;
  b->z0 = 0;
  b->z1 = end;
  b->active = true;
  b->RecalcLength();
  blocks.push_back(std::move(b));
}

std::unique_ptr<Ed_RoadColumn> Ed_RoadColumn::Clone() const {
  auto out = std::make_unique<Ed_RoadColumn>();
  out->CopyFrom(*this);
  return out;
}

// The column's own blocks go first, so copying a column onto itself would empty it.
void Ed_RoadColumn::CopyFrom(const Ed_RoadColumn& other) {
  blocks.clear();
  for (auto& b : other.blocks)
    if (auto copy = RoadEdit_CopyBlock(*b)) blocks.push_back(std::move(copy));
  type = other.type;
  id = other.id;
  color = other.color;
  columnAlpha = other.columnAlpha;
  width = other.width;
  hoverArea = other.hoverArea;
  isObjectColumn = other.isObjectColumn;
  hoverAreaOld = other.hoverAreaOld;
  widthOld = other.widthOld;
}

// Saves one level only: a second push before PopHoverArea overwrites the saved area and width.
void Ed_RoadColumn::PushHoverArea(const Ed_RoadColumn& other) {
  hoverAreaOld = hoverArea;
  widthOld = width;
  hoverArea = other.hoverArea;
  width = other.width;
}

void Ed_RoadColumn::PopHoverArea() {
  hoverArea = hoverAreaOld;
  width = widthOld;
}

// Splitting 0-1000 at 400 leaves the given block as 0-400 and returns a new one of 400-1000 with
// the same settings. The caller must pass a z inside the block; it is not checked here.
RoadBlockBase* Ed_RoadColumn::SplitBlock(RoadBlockBase* block, std::int32_t z) {
  std::int32_t i = GetBlockIndex(block);
  if (i < 0) return nullptr;
  // Copied before z1 changes, so the upper part keeps the old end.
  auto upper = RoadEdit_CopyBlock(*block);
  if (!upper) return nullptr;
  block->z1 = z;
  upper->z0 = z;
  block->RecalcLength();
  upper->RecalcLength();
  RoadBlockBase* out = upper.get();
  blocks.insert(blocks.begin() + i + 1, std::move(upper));
  return out;
}

void Ed_RoadColumn::InsertBlock(RoadBlockBase* block, std::int32_t z, std::int32_t size) {
  // Leaves more than one size above the new piece: in a block ending at 1000 with size 100, z 799
  // is accepted and 800 refused.
  if (!block || z >= block->z1 - 2 * size) return;
  // Two splits make three blocks: 0-1000 at z 400 with size 100 becomes 0-400, 400-500 and
  // 500-1000.
  if (RoadBlockBase* upper = SplitBlock(block, z)) SplitBlock(upper, z + size);
}

// The given block takes over the next one's span and keeps its own settings. The next block is
// destroyed, so callers must drop pointers to it.
void Ed_RoadColumn::JoinToNextBlock(RoadBlockBase* block) {
  std::int32_t i = GetBlockIndex(block);
  RoadBlockBase* next = GetNextBlock(block);
  // The index is tested as well, because GetNextBlock answers the first block when asked about one
  // that is not in the column.
  if (i < 0 || !next) return;
  block->z1 = next->z1;
  block->RecalcLength();
  blocks.erase(blocks.begin() + i + 1);
}

void Ed_RoadColumn::DeleteBlock(const RoadBlockBase* block) {
  std::int32_t i = GetBlockIndex(block);
  if (i >= 0) blocks.erase(blocks.begin() + i);
}

void Ed_RoadColumn::SetJointPos(RoadBlockBase* block, std::int32_t z, std::int32_t smallBlock) {
  if (!block) return;
  RoadBlockBase* next = GetBlockIndex(block) < 0 ? nullptr : GetNextBlock(block);
  // The joint stays at least smallBlock away from the far ends of both blocks: for blocks meeting
  // between 0 and 1000 with smallBlock 100, z is held to 100-900. The last block has no upper
  // limit. If the two are too short for both limits, the second one wins.
  if (z < block->z0 + smallBlock) z = block->z0 + smallBlock;
  if (next && z > next->z1 - smallBlock) z = next->z1 - smallBlock;
  block->z1 = z;
  block->RecalcLength();
  if (next) {
    next->z0 = z;
    next->RecalcLength();
  }
}

void Ed_RoadColumn::SlideBlock(RoadBlockBase* block, std::int32_t dz, std::int32_t smallBlock) {
  std::int32_t i = GetBlockIndex(block);
  // A slide needs a neighbour on each side to give and take the space, so the first and last
  // blocks do not move.
  if (i <= 0 || std::size_t(i) + 1 >= blocks.size()) return;
  RoadBlockBase* prev = blocks[std::size_t(i) - 1].get();
  RoadBlockBase* next = blocks[std::size_t(i) + 1].get();
  // A step that would leave a neighbour shorter than smallBlock is refused whole, not shortened.
  // With a previous block from 0, a block from 100 and smallBlock 50, dz -50 passes and -60 does
  // nothing.
  if (block->z0 + dz < prev->z0 + smallBlock || block->z1 + dz > next->z1 - smallBlock) return;
  block->z0 += dz;
  block->z1 += dz;
  prev->z1 += dz;
  next->z0 += dz;
  // The slid block keeps its length, so just the neighbours are recalculated.
  prev->RecalcLength();
  next->RecalcLength();
}

// Lengthens or shortens one block and shifts all after it by the same amount, so their lengths and
// joints hold. There is no lower limit here; DragSpaceStep checks before it calls.
void Ed_RoadColumn::PushBlockEnd(RoadBlockBase* block, std::int32_t dz) {
  std::int32_t i = GetBlockIndex(block);
  if (i < 0) return;
  block->z1 += dz;
  block->RecalcLength();
  for (std::size_t j = std::size_t(i) + 1; j < blocks.size(); j++) {
    blocks[j]->z0 += dz;
    blocks[j]->z1 += dz;
  }
}

void Ed_RoadColumn::AddZToAllBlocks(std::int32_t dz) {
  for (auto& b : blocks) {
    b->z0 += dz;
    b->z1 += dz;
  }
}

// Blocks across an edge are trimmed, not dropped: keeping 200-700 of 0-500 and 500-1000 leaves
// 200-500 and 500-700.
void Ed_RoadColumn::CutOutArea_KeepInside(std::int32_t a, std::int32_t b) {
  std::erase_if(blocks, [&](auto& blk) { return blk->z1 < a || blk->z0 > b; });
  for (auto& blk : blocks) {
    blk->z0 = std::max(blk->z0, a);
    blk->z1 = std::min(blk->z1, b);
    blk->RecalcLength();
  }
}

void Ed_RoadColumn::CutOutArea_KeepOutside(std::int32_t a, std::int32_t b) {
  // Cutting at both edges first means no block straddles them when the inside is erased: removing
  // 300-500 from 0-1000 leaves 0-300 and 500-1000. A block that starts exactly on an edge yields
  // an empty lower piece, which the erase also removes. The inner loop stops after its cut because
  // the list has changed.
  for (std::int32_t at : {a, b})
    for (std::size_t i = 0; i < blocks.size(); i++)
      if (blocks[i]->z0 <= at && blocks[i]->z1 > at) {
        SplitBlock(blocks[i].get(), at);
        break;
      }
  std::erase_if(blocks, [&](auto& blk) { return blk->z0 >= a && blk->z1 <= b; });
}

// Makes no room itself, so the caller clears the target span first. The sort brings the added
// blocks into z order, and the trace gives the gap at each joint: 0 where blocks meet, negative
// where they overlap.
void Ed_RoadColumn::AppendColumnBlocks(const Ed_RoadColumn& other) {
  for (auto& b : other.blocks)
    if (auto copy = RoadEdit_CopyBlock(*b)) blocks.push_back(std::move(copy));
  std::stable_sort(blocks.begin(), blocks.end(), [](auto& p, auto& q) { return p->z0 < q->z0; });
  for (std::size_t i = 0; i + 1 < blocks.size(); i++)
    pf::Trace(std::to_string(blocks[i + 1]->z0 - blocks[i]->z1) + "   " + std::to_string(blocks[i]->z1) +
              " " + std::to_string(blocks[i + 1]->z0));
}

void Ed_RoadColumn::RandomizeBlockValues() {
  for (auto& b : blocks) b->SetRandomSettings();
}

pf::Rectangle Ed_RoadColumn::GetBlockRect(const RoadBlockBase& block, const pf::Rectangle& area,
                                          std::int32_t zLow, std::int32_t zHigh) const {
  // The block's end gives the top edge, since z grows upward while rows grow downward. The result
  // is not clipped to the area.
  double top = RowOf(area, zLow, zHigh, block.z1), bottom = RowOf(area, zLow, zHigh, block.z0);
  return {area.x, top, area.width, bottom - top};
}

pf::Rectangle Ed_RoadColumn::RectOf(const RoadBlockBase& block, double centre, double halfRange) const {
  auto [lo, hi] = Window(centre, halfRange);
  return GetBlockRect(block, hoverArea, lo, hi);
}

std::int32_t Ed_RoadColumn::GetScreenYpos(double centre, double halfRange, double z) const {
  auto [lo, hi] = Window(centre, halfRange);
  return Cut(RowOf(hoverArea, lo, hi, std::trunc(z)));
}

std::int32_t Ed_RoadColumn::GetScreenXpos(double, double, double x) const {
  // x runs from -1000 at the left edge to 1000 at the right: with left 50 and width 20, x 0 gives
  // 60. The window plays no part.
  return Cut(hoverArea.left() + hoverArea.width * (x + 1000) / 2000);
}

// Tests the whole stretch from the first block to the last, so a point in a gap counts as inside
// although GetBlockByCoordinates finds no block there.
bool Ed_RoadColumn::IsPointInColumn(double x, double y, double centre, double halfRange) const {
  if (blocks.empty()) return false;
  double top = RectOf(*blocks.back(), centre, halfRange).top();
  double bottom = RectOf(*blocks.front(), centre, halfRange).bottom();
  return x >= hoverArea.left() && x < hoverArea.right() && y >= top && y < bottom;
}

RoadBlockBase* Ed_RoadColumn::GetBlockByCoordinates(double x, double y, double centre,
                                                    double halfRange) const {
  for (auto& b : blocks)
    if (RectOf(*b, centre, halfRange).contains(x, y)) return b.get();
  return nullptr;
}

// A joint is named by the block below it, so distance is measured to each block's top row. On a
// tie the earlier block stays. The last block's top is a candidate too, though nothing joins
// there; callers compare with GetLastBlock to exclude it.
RoadBlockBase* Ed_RoadColumn::GetNearestJointBlockByCoordinates(double, double row, double centre,
                                                                double halfRange) const {
  RoadBlockBase* best = nullptr;
  std::int32_t bestDist = 0;
  for (auto& b : blocks) {
    std::int32_t d = std::abs(Cut(RectOf(*b, centre, halfRange).top()) - Cut(row));
    if (!best || d < bestDist) {
      best = b.get();
      bestDist = d;
    }
  }
  return best;
}

void Ed_RoadColumn::Render(pf::BitmapData& bmp, double centre, double halfRange) {
  for (auto& b : blocks) {
    pf::Rectangle r = RectOf(*b, centre, halfRange);
    // An inactive block gets no fill, just the outline and its extra drawing.
    if (b->active)
      EditorDraw::FillPoly(
          {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}}, color,
          1);
    EditorDraw::RenderRectangle(r, 0x000000, 2);
    b->RenderBlockExtra(r, bmp);
  }
}

void Ed_RoadColumn::RenderHilightBlock(const RoadBlockBase& block, double centre, double halfRange) const {
  EditorDraw::RenderRectangle(RectOf(block, centre, halfRange), 0xFF0000, 4);
}

void Ed_RoadColumn::RenderSelectedBlock(const RoadBlockBase& block, double centre, double halfRange) const {
  EditorDraw::RenderRectangle(RectOf(block, centre, halfRange), 0xFFFFFF, 5);
}

void Ed_RoadColumn::RenderHilightJoint(const RoadBlockBase& block, double centre, double halfRange) const {
  pf::Rectangle r = RectOf(block, centre, halfRange);
  EditorDraw::RenderLine(r.left() - 1, r.top(), r.right() + 1, r.top(), 0xFF00FF, 3);
}

void Ed_RoadColumn::RenderHilight(double centre, double halfRange) const {
  if (blocks.empty()) return;
  pf::Rectangle top = RectOf(*blocks.back(), centre, halfRange),
                bottom = RectOf(*blocks.front(), centre, halfRange);
  EditorDraw::RenderRectangle({hoverArea.x, top.top(), hoverArea.width, bottom.bottom() - top.top()},
                              0xFFFFFF, 3);
}

void Ed_RoadColumn::RenderObjects(double centre, double halfRange) const {
  for (auto& b : blocks) {
    pf::Rectangle r = RectOf(*b, centre, halfRange);
    EditorDraw::RenderRectangle(r, 0x000000, 2);
    EditorDraw::FillPoly(
        {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}}, color,
        1);
  }
}

Ed_RoadColumnObjectMode::Ed_RoadColumnObjectMode(std::string type, std::int32_t id, std::uint32_t color,
                                                 std::int32_t width, double alpha)
    : Ed_RoadColumn(std::move(type), id, color, width, alpha) {
  isObjectColumn = true;
}

Ed_RoadColumnObjectMode::~Ed_RoadColumnObjectMode() = default;

std::unique_ptr<Ed_RoadColumnObjectMode> Ed_RoadColumnObjectMode::CloneObj() const {
  auto out = std::make_unique<Ed_RoadColumnObjectMode>();
  out->CopyFromObj(*this);
  return out;
}

// Each object is cloned, so both columns own theirs. Clone in the base class would give a plain
// column without objects.
void Ed_RoadColumnObjectMode::CopyFromObj(const Ed_RoadColumnObjectMode& other) {
  CopyFrom(other);
  objects.clear();
  for (auto& o : other.objects) objects.push_back(std::make_unique<EdObj>(o->Clone()));
}

pf::Point Ed_RoadColumnObjectMode::GetObjectScreenPos(const EdObj& o, double centre, double halfRange) const {
  return {double(GetObjectScreenX(o, centre, halfRange)), double(GetObjectScreenY(o, centre, halfRange))};
}

void Ed_RoadColumnObjectMode::Render(pf::BitmapData&, double centre, double halfRange) {
  // A temporary block gives the background bar, so the column shows over 0-40000 whatever its
  // block list holds.
  RoadBlockBase bar;
  bar.z0 = 0;
  bar.z1 = 40000;
  pf::Rectangle r = RectOf(bar, centre, halfRange);
  EditorDraw::FillPoly(
      {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}}, color, 1);
  for (auto& o : objects) {
    pf::Point p = GetObjectScreenPos(*o, centre, halfRange);
    EditorDraw::RenderLine(p.x - 3, p.y, p.x + 3, p.y, 0xFFFFFF);
    EditorDraw::RenderLine(p.x, p.y - 3, p.x, p.y + 3, 0xFFFFFF);
    const PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(o->typeName) : nullptr;
    if (!def) continue;
    if (def->graphics.empty()) {
      pf::Trace("cant find object " + o->typeName);
      continue;
    }
    const PhysObj_Graphic& g = def->graphics.front();
    DisplayObj* dobj = GraphicObjects::GetDisplayObjByName(g.graphicName);
    // Width stays 0 when the graphic is not found or the frame is out of range, so the test below
    // also guards the null pointer; such an object shows just its cross. A frame 40 wide is drawn
    // at scale 0.25.
    std::int32_t w = dobj && g.frame < dobj->GetNumFrames() ? dobj->GetWidth(g.frame) : 0;
    // Drawn 10 pixels wide.
    if (w > 0)
      dobj->RenderAtRotScaled_Graphics(g.frame, EditorDraw::GetLinesScreen().graphics(), p.x, p.y, 10.0 / w);
  }
}
