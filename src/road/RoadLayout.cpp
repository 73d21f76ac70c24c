/*
 * Reads a road's blocks and placed objects from XML into the layout. FromXML has
 * CreateRoadBlockFromTypeName make an empty block for each type name, lets the block read its own
 * attributes and then reads the objects, both in document order.
 */
#include "road/RoadLayout.h"

#include <algorithm>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "platform/Trace.h"
#include "road/RoadBlocks.h"

std::int32_t RoadLayout::GetHighestZ() const {
  std::int32_t highest = 0;
  // Starting from 0 means an empty layout, or one whose blocks all end below 0, gives 0.
  for (const auto& b : blocks) highest = std::max(highest, b->z1);
  return highest;
}

// Names are matched exactly, case included. A new block type needs a line here, or FromXML leaves
// its blocks out.
std::unique_ptr<RoadBlockBase> RoadLayout::CreateRoadBlockFromTypeName(std::string_view name) const {
  if (name == "bend") return std::make_unique<RoadBlock_Bend>();
  if (name == "absheight") return std::make_unique<RoadBlock_Absheight>();
  if (name == "abshill") return std::make_unique<RoadBlock_Abshill>();
  if (name == "billboard") return std::make_unique<RoadBlock_Billboard>();
  if (name == "surface") return std::make_unique<RoadBlock_Surface>();
  if (name == "aizone") return std::make_unique<RoadBlock_Aizone>();
  if (name == "edge") return std::make_unique<RoadBlock_Edge>();
  if (name == "width") return std::make_unique<RoadBlock_Width>();
  if (name == "weather") return std::make_unique<RoadBlock_Weather>();
  if (name == "wall") return std::make_unique<RoadBlock_Wall>();
  if (name == "base") return std::make_unique<RoadBlockBase>();
  pf::Trace("Error: CreateRoadBlockFromTypeName, undefined type: " + std::string(name));
  return nullptr;
}

void RoadLayout::FromXML(pugi::xml_node road) {
  for (pugi::xml_node e : road.children("block")) {
    std::string kind = XmlHelper::GetAttrString(e.attribute("btype"));
    auto block = CreateRoadBlockFromTypeName(kind);
    // An unknown type costs only that block; the rest of the road is still read.
    if (!block) {
      pf::Trace("roadlayout from XML: missing block type " + kind);
      continue;
    }
    block->FromXML(e);
    blocks.push_back(std::move(block));
  }

  // Objects are cleared before reading, but blocks are appended to those already held, so a second
  // call on the same layout adds its blocks to the first road's.
  ClearObjects();
  for (pugi::xml_node e : road.children("obj")) {
    auto obj = std::make_unique<EdObj>();
    obj->id = XmlHelper::GetAttrString(e.attribute("id"));
    obj->typeName = XmlHelper::GetAttrString(e.attribute("type"));
    obj->x = Num::Parse(XmlHelper::GetAttrString(e.attribute("x")));
    obj->z = Num::Parse(XmlHelper::GetAttrString(e.attribute("z")));
    obj->scale = XmlHelper::GetAttrNumber(e.attribute("scale"), 1);
    obj->columnID = XmlHelper::GetAttrInt(e.attribute("columnid"), 0);
    obj->objParameters.CreateAllFromString(XmlHelper::GetAttrString(e.attribute("params")));
    objects.push_back(std::move(obj));
  }
}
