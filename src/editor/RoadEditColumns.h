#pragma once
// The road editor's columns: the blocks of one kind and id as consecutive
// spans along the road (z upward), laid in a screen area; and the object
// column, which holds the road objects of one column id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/EdObj.h"
#include "platform/Geom.h"
#include "road/RoadBlockBase.h"

class RoadLayout;
namespace pf {
class BitmapData;
}

// A new block of the same kind filled from the block; a plain block for
// "base"; null (with the factory's trace line) for a kind nobody makes.
std::unique_ptr<RoadBlockBase> RoadEdit_CopyBlock(const RoadBlockBase& block);

class Ed_RoadColumn {
 public:
  using Blocks = std::vector<std::unique_ptr<RoadBlockBase>>;
  static constexpr double kDefaultCentre = 0;
  static constexpr double kDefaultHalfRange = 5000;

  Blocks blocks;
  std::string type;
  std::int32_t id = 0;
  std::uint32_t color = 0;
  double columnAlpha = 0;
  std::int32_t width = 0;
  bool isObjectColumn = false;
  pf::Rectangle hoverArea{0, 0, 1, 1};
  pf::Rectangle hoverAreaOld{0, 0, 1, 1};
  std::int32_t widthOld = 0;

  Ed_RoadColumn(std::string type = "", std::int32_t id = 0, std::uint32_t color = 0, std::int32_t width = 0,
                double alpha = 0)
      : type(std::move(type)), id(id), color(color), columnAlpha(alpha), width(width) {}
  Ed_RoadColumn(const Ed_RoadColumn&) = delete;
  Ed_RoadColumn& operator=(const Ed_RoadColumn&) = delete;
  Ed_RoadColumn(Ed_RoadColumn&&) = default;
  Ed_RoadColumn& operator=(Ed_RoadColumn&&) = default;
  virtual ~Ed_RoadColumn() = default;

  Blocks& GetBlocks() { return blocks; }
  RoadBlockBase* GetLastBlock() const { return blocks.empty() ? nullptr : blocks.back().get(); }
  std::int32_t GetHighestZ() const { return blocks.empty() ? 0 : blocks.back()->z1; }
  std::int32_t GetBlockIndex(const RoadBlockBase* block) const;
  RoadBlockBase* GetBlockAt(std::int32_t index) const;
  RoadBlockBase* GetPreviousBlock(const RoadBlockBase* block) const;
  RoadBlockBase* GetNextBlock(const RoadBlockBase* block) const;
  std::string GetNameIdString() const { return type + "_" + std::to_string(id); }
  RoadBlockBase* GetLastBlockBelowThisPoint(double z) const;
  RoadBlockBase* GetLastBlockBelowThisPointPlusOne(double z) const;
  // At a joint, the lower block.
  RoadBlockBase* GetBlockWhichContainsThisZPos(double z) const;
  // The first block that a later one starts inside; -1 when none.
  std::int32_t CheckBlockOverlap() const;

  // Copies of the layout's blocks of this kind and id; whether any was.
  bool FromLayout(const RoadLayout& layout);
  void ClearBlocks() { blocks.clear(); }
  void CreateDefaultBlock(std::int32_t end);
  std::unique_ptr<Ed_RoadColumn> Clone() const;
  void CopyFrom(const Ed_RoadColumn& other);
  void PushHoverArea(const Ed_RoadColumn& other);
  void PopHoverArea();

  // Answers the new upper block.
  RoadBlockBase* SplitBlock(RoadBlockBase* block, std::int32_t z);
  void InsertBlock(RoadBlockBase* block, std::int32_t z, std::int32_t size);
  void JoinToNextBlock(RoadBlockBase* block);
  void DeleteBlock(const RoadBlockBase* block);
  void SetJointPos(RoadBlockBase* block, std::int32_t z, std::int32_t smallBlock);
  void SlideBlock(RoadBlockBase* block, std::int32_t dz, std::int32_t smallBlock);
  void PushBlockEnd(RoadBlockBase* block, std::int32_t dz);
  void AddZToAllBlocks(std::int32_t dz);
  void CutOutArea_KeepInside(std::int32_t a, std::int32_t b);
  void CutOutArea_KeepOutside(std::int32_t a, std::int32_t b);
  void AppendColumnBlocks(const Ed_RoadColumn& other);
  void RandomizeBlockValues();

  // Screen mapping for the window centre +- half-range.
  pf::Rectangle GetBlockRect(const RoadBlockBase& block, const pf::Rectangle& area, std::int32_t zLow,
                             std::int32_t zHigh) const;
  std::int32_t GetScreenYpos(double centre, double halfRange, double z) const;
  std::int32_t GetScreenXpos(double centre, double halfRange, double x) const;
  bool IsPointInColumn(double x, double y, double centre = kDefaultCentre,
                       double halfRange = kDefaultHalfRange) const;
  RoadBlockBase* GetBlockByCoordinates(double x, double y, double centre = kDefaultCentre,
                                       double halfRange = kDefaultHalfRange) const;
  RoadBlockBase* GetNearestJointBlockByCoordinates(double x, double row, double centre = kDefaultCentre,
                                                   double halfRange = kDefaultHalfRange) const;

  virtual void Render(pf::BitmapData& bmp, double centre, double halfRange);
  void RenderHilightBlock(const RoadBlockBase& block, double centre, double halfRange) const;
  void RenderSelectedBlock(const RoadBlockBase& block, double centre, double halfRange) const;
  void RenderHilightJoint(const RoadBlockBase& block, double centre, double halfRange) const;
  // Drawn by nothing.
  void RenderHilight(double centre, double halfRange) const;
  void RenderObjects(double centre, double halfRange) const;

 protected:
  pf::Rectangle RectOf(const RoadBlockBase& block, double centre, double halfRange) const;
};

class Ed_RoadColumnObjectMode : public Ed_RoadColumn {
 public:
  std::vector<std::unique_ptr<EdObj>> objects;

  Ed_RoadColumnObjectMode(std::string type = "", std::int32_t id = 0, std::uint32_t color = 0,
                          std::int32_t width = 0, double alpha = 0);
  ~Ed_RoadColumnObjectMode() override;

  void ClearObjects() { objects.clear(); }
  std::vector<std::unique_ptr<EdObj>>& GetObjects() { return objects; }
  std::unique_ptr<Ed_RoadColumnObjectMode> CloneObj() const;
  void CopyFromObj(const Ed_RoadColumnObjectMode& other);
  // An object's screen point in this column for the view.
  std::int32_t GetObjectScreenX(const EdObj& o, double centre, double halfRange) const {
    return GetScreenXpos(centre, halfRange, o.x);
  }
  std::int32_t GetObjectScreenY(const EdObj& o, double centre, double halfRange) const {
    return GetScreenYpos(centre, halfRange, o.z);
  }
  pf::Point GetObjectScreenPos(const EdObj& o, double centre, double halfRange) const;
  void Render(pf::BitmapData& bmp, double centre, double halfRange) override;
};
