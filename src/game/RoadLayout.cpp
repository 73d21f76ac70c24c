/*
 * Builds a level's road from its XML element and reports how far the road reaches. Blocks are left
 * to the road block functions, while the objects are read here.
 */
#include "game/RoadLayout.h"

#include <algorithm>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "platform/Trace.h"
#include "road/RoadBlocks.h"

std::int32_t RoadLayout::GetHighestZ() const {
  // Starting from 0 means that blocks ending below 0 also give 0.
  std::int32_t highest = 0;
  for (const auto& b : blocks) highest = std::max(highest, b->z1);
  return highest;
}

std::unique_ptr<RoadBlockBase> RoadLayout::CreateRoadBlockFromTypeName(std::string_view name) const {
  return RoadBlock_Create(name);
}

void RoadLayout::FromXML(pugi::xml_node road) {
  // Blocks join those already held, so loading into a used layout needs ClearBlocks first.
  RoadBlock_AppendFromXML(road, blocks);

  ClearObjects();
  for (pugi::xml_node e : road.children("obj")) {
    auto obj = std::make_unique<EdObj>();
    obj->id = XmlHelper::GetAttrString(e.attribute("id"));
    obj->typeName = XmlHelper::GetAttrString(e.attribute("type"));
    // Unlike y, rot and scale, x and z have no fallback here; Num::Parse decides what missing text
    // yields.
    obj->x = Num::Parse(XmlHelper::GetAttrString(e.attribute("x")));
    obj->y = XmlHelper::GetAttrNumber(e.attribute("y"), 0);
    obj->z = Num::Parse(XmlHelper::GetAttrString(e.attribute("z")));
    obj->rot = XmlHelper::GetAttrNumber(e.attribute("rot"), 0);
    obj->scale = XmlHelper::GetAttrNumber(e.attribute("scale"), 1);
    obj->columnID = XmlHelper::GetAttrInt(e.attribute("columnid"), 0);
    obj->objParameters.CreateAllFromString(XmlHelper::GetAttrString(e.attribute("params")));
    objects.push_back(std::move(obj));
  }
}
