#pragma once
// A hit box relative to its object's position, before the object's scale.
#include <string>

#include <pugixml.hpp>

#include "platform/Geom.h"

struct SimpleCollision {
  std::string type;
  pf::Rectangle rect{0, 0, 10, 10};

  // "type", then "points" (inclusive corners x0,y0,x1,y1) or, without them,
  // "rectangle" (x,y,width,height); neither leaves 10 by 10 at 0, 0.
  void FromXML(pugi::xml_node element);
  SimpleCollision GetScaledRect(double f) const {
    return {type, {rect.x * f, rect.y * f, rect.width * f, rect.height * f}};
  }
};
