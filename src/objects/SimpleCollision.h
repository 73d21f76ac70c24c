#pragma once
// A hit box relative to its object's position, before the object's scale.
#include <string>

#include "platform/Geom.h"

struct SimpleCollision {
  std::string type;
  pf::Rectangle rect{0, 0, 10, 10};
};
