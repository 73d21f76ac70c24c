/*
 * Reads a hit box from an element, trying corner points first and a plain rectangle second.
 */
#include "core/SimpleCollision.h"

#include <vector>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"

namespace {
// Four plain numbers, or nothing when the attribute is missing (or reads
// "UNDEFINED").
bool Four(pugi::xml_node e, const char* attr, double out[4]) {
  pugi::xml_attribute a = e.attribute(attr);
  if (!a || std::string_view(a.value()) == "UNDEFINED") return false;
  auto pieces = Utils::Split(a.value(), ',');
  // Missing pieces become 0 and those past the fourth are ignored.
  for (int i = 0; i < 4; i++) out[i] = i < int(pieces.size()) ? Num::Parse(pieces[i]) : 0;
  return true;
}
}  // namespace

void SimpleCollision::FromXML(pugi::xml_node e) {
  type = XmlHelper::GetAttrString(e.attribute("type"));
  // Corners are inclusive, hence the + 1: points "-5,-20,4,-1" give width 10 and height 20.
  double v[4];
  if (Four(e, "points", v))
    rect = {v[0], v[1], v[2] - v[0] + 1, v[3] - v[1] + 1};
  else if (Four(e, "rectangle", v))
    rect = {v[0], v[1], v[2], v[3]};
}
