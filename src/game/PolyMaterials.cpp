/*
 * Fills the shared material list from XML and answers lookups by name and by position. InitOnce
 * has to run before a lookup can find anything. Because it clears and refills the list, a pointer
 * from GetByName must not be kept across another run.
 */
#include "game/PolyMaterials.h"

#include "core/ExternalData.h"
#include "core/Num.h"

void PolyMaterials::InitOnce(const pugi::xml_document& doc) {
  list.clear();
  for (pugi::xml_node e : doc.document_element().children("polymat")) {
    PolyMaterial m;
    m.name = XmlHelper::GetAttrString(e.attribute("name"));
    m.graphicName = XmlHelper::GetAttrString(e.attribute("clip"));
    // The document counts frames from 1 and fillFrame from 0, so a missing attribute falls back to
    // 1 and is stored as 0.
    m.fillFrame = ToInt32(double(XmlHelper::GetAttrInt(e.attribute("frame"), 1)) - 1);
    m.initFunctionName = XmlHelper::GetAttrString(e.attribute("initfunction"));
    m.materialName = XmlHelper::GetAttrString(e.attribute("material"), "average");
    m.fixed = XmlHelper::GetAttrBoolean(e.attribute("fixed"), true);
    m.initType = XmlHelper::GetAttrString(e.attribute("inittype"), "poly");
    list.push_back(std::move(m));
  }
}

const PolyMaterial* PolyMaterials::GetByName(std::string_view name) {
  for (const PolyMaterial& m : list)
    if (m.name == name) return &m;
  return nullptr;
}

std::string PolyMaterials::GetNameByIndex(std::int32_t index) {
  if (index < 0 || std::size_t(index) >= list.size()) return "";
  return list[std::size_t(index)].name;
}

std::string PolyMaterials::GetMaterialNameList() {
  std::string out;
  for (std::size_t i = 0; i < list.size(); i++) {
    if (i) out += ',';
    out += list[i].name;
  }
  return out;
}
