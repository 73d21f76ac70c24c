#include "objects/PhysObjs.h"

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Trace.h"

void PhysObj::FromXml(pugi::xml_node element) {
  name = XmlHelper::GetAttrString(element.attribute("name"));
  pugi::xml_node game = element.child("vellup");
  if (!game) return;
  upgradeName = XmlHelper::GetAttrString(game.attribute("name"));
  // "index,level"; a single value means level 0.
  std::string upgrade = XmlHelper::GetAttrString(game.attribute("upgrade"), "0,0");
  auto pieces = Utils::Split(upgrade, ',');
  upgradeIndex = ToInt32(Num::Parse(pieces[0]));
  initialUpgradeLevel = pieces.size() > 1 ? ToInt32(Num::Parse(pieces[1])) : 0;
  pf::Trace(upgradeName + " " + std::to_string(upgradeIndex) + " " + std::to_string(initialUpgradeLevel));
}

void PhysObjs::InitFromXml(const pugi::xml_document& doc) {
  list.clear();
  for (pugi::xml_node n : doc.document_element().children("physobj")) list.emplace_back().FromXml(n);
}

const PhysObj* PhysObjs::FindByName(std::string_view name) const {
  for (const PhysObj& d : list)
    if (d.name == name) return &d;
  return nullptr;
}
