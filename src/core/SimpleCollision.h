#pragma once
// A hit box relative to its object's position, before the object's scale
// (y grows downward, so a box above the feet has a negative y).
#include <pugixml.hpp>
#include <string>

#include "platform/Geom.h"

struct SimpleCollision {
  std::string type;
  pf::Rectangle rect{0, 0, 10, 10};

  // "points" (inclusive corners x0,y0,x1,y1) or else "rectangle" (x,y,w,h);
  // with neither the box stays 10 by 10 at 0, 0.
  void FromXML(pugi::xml_node element);
  SimpleCollision Clone() const { return *this; }
  pf::Rectangle GetScaledRect(double f) const {
    return {rect.x * f, rect.y * f, rect.width * f, rect.height * f};
  }
};
