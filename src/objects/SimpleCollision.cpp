/*
 * Fills a hit box from an XML element, bringing either of its two attribute forms to one rectangle
 * of position and size.
 */
#include "objects/SimpleCollision.h"

#include <array>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"

namespace {

// Four numbers separated by commas; a missing one reads 0.
std::array<double, 4> FourNumbers(std::string_view text) {
  std::array<double, 4> out{0, 0, 0, 0};
  auto pieces = Utils::Split(text, ',');
  for (std::size_t i = 0; i < out.size() && i < pieces.size(); i++) out[i] = Num::Parse(pieces[i]);
  return out;
}

}  // namespace

void SimpleCollision::FromXML(pugi::xml_node element) {
  type = XmlHelper::GetAttrString(element.attribute("type"));
  if (pugi::xml_attribute points = element.attribute("points")) {
    auto [x0, y0, x1, y1] = FourNumbers(points.value());
    // Both corners lie inside the box, hence the added 1: points 0,0,9,9 give a width and height
    // of 10.
    rect = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  } else if (pugi::xml_attribute r = element.attribute("rectangle")) {
    auto [x, y, w, h] = FourNumbers(r.value());
    rect = {x, y, w, h};
  }
}
