#pragma once
// Polygon materials: how a level line is filled, what body it gets and which
// set-up method its game object runs. Read once from the polymat elements of
// the objects data.
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

struct PolyMaterial {
  std::string name;
  std::string graphicName;       // clip whose frame fills the polygon
  std::int32_t fillFrame = 0;    // 0-based
  std::string initFunctionName;  // run on the line's game object when set
  std::string materialName;      // physics material
  bool fixed = false;
  std::string initType;  // "poly", "surface" or "nophysics"
};

struct PolyMaterials {
  static inline std::vector<PolyMaterial> list;

  // One material per polymat child of the document's root, in order.
  static void InitOnce(const pugi::xml_document& doc);
  // The first material of that name, or null.
  static const PolyMaterial* GetByName(std::string_view name);
  // "" for an empty list or an index outside it.
  static std::string GetNameByIndex(std::int32_t index);
  // Every name in order, joined by ",".
  static std::string GetMaterialNameList();
};
