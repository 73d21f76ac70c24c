#pragma once
// The object-definition library: one definition per "physobj" element of the
// objects data, found by name.
// (So far only what the upgrade table reads of a definition: its name and the
// creature-upgrade link of its "vellup" element.)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "objects/SimpleCollision.h"

// One picture of a definition: a clip, its 0-based frame and placement.
struct PhysObj_Graphic {
  std::string graphicName;
  std::int32_t frame = 0;
  double zoffset = 0;
  double scale = 1;
};

struct PhysObj_Body {
  std::vector<PhysObj_Graphic> graphics;
};

struct PhysObj {
  std::string name;
  // 1 to 8 links the definition to the shop item "creature1" to "creature8".
  std::int32_t upgradeIndex = 0;
  std::int32_t initialUpgradeLevel = 0;
  std::string upgradeName;
  std::vector<PhysObj_Graphic> graphics;
  std::vector<PhysObj_Body> bodies;
  // Hit boxes, in document order.
  std::vector<SimpleCollision> simpleCollisions;

  void FromXml(pugi::xml_node element);
};

struct PhysObjs {
  std::vector<PhysObj> list;

  // One definition per "physobj" child of the document's root, in order.
  void InitFromXml(const pugi::xml_document& doc);
  // The first definition of exactly that name, or null.
  const PhysObj* FindByName(std::string_view name) const;
};
