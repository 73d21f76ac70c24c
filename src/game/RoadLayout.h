#pragma once
// One level's road as authored: typed blocks in build order and the road
// objects of the editor's object columns.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "game/EdObj.h"
#include "road/RoadBlockBase.h"

class RoadLayout {
 public:
  using Blocks = std::vector<std::unique_ptr<RoadBlockBase>>;
  using Objects = std::vector<std::unique_ptr<EdObj>>;

  Blocks& GetBlocks() { return blocks; }
  const Blocks& GetBlocks() const { return blocks; }
  Objects& GetObjects() { return objects; }
  const Objects& GetObjects() const { return objects; }
  void ClearBlocks() { blocks = Blocks(); }
  void ClearObjects() { objects = Objects(); }
  // The largest block end, inactive blocks included; 0 without blocks.
  std::int32_t GetHighestZ() const;

  // Appends the road element's blocks (a kind nobody knows is skipped with
  // a trace line) and replaces the road objects by its obj elements.
  void FromXML(pugi::xml_node road);
  // A new block of that kind at its defaults; null (with a trace line) for
  // a name that is no kind.
  std::unique_ptr<RoadBlockBase> CreateRoadBlockFromTypeName(std::string_view name) const;

 private:
  Blocks blocks;
  Objects objects;
};
