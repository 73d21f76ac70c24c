#pragma once
// Stand-in until the polygon materials land: the start-up chain only calls
// InitOnce with the objects data.
#include <pugixml.hpp>

struct PolyMaterials {
  static void InitOnce(const pugi::xml_node&) {}
};
