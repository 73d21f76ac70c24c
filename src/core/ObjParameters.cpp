/*
 * Keeps an ordered list of named text values, each beside its default, and converts to numbers or
 * booleans only on reading. Text is parsed through Utils, whose shared parameter lists are
 * overwritten by each GetParams call, so results must be used before the next parse.
 */
#include "core/ObjParameters.h"

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/ObjectParameters.h"
#include "core/Utils.h"

void ObjParameters::Add(std::string_view name, std::optional<std::string> value) {
  if (!value) value = ObjectParameters::current.GetDefaultValue(name);
  // The starting value is also stored as the default, so SetAllDefaults returns to a value given
  // here rather than to the one in ObjectParameters.
  list.push_back({std::string(name), *value, *value});
}

void ObjParameters::SetAllDefaults() {
  for (ObjParameter& p : list) p.value = p.defaultValue;
}

std::string ObjParameters::ToString() const {
  std::string out;
  for (std::size_t i = 0; i < list.size(); i++) {
    if (i) out += ',';
    out += list[i].name + "=" + list[i].value;
  }
  return out;
}

// Updates existing entries only: names missing from the text keep their values, and unknown names
// in it are ignored.
void ObjParameters::ValuesFromString(std::string_view text) {
  Utils::GetParams(text);
  for (ObjParameter& p : list) {
    if (!Utils::GetParamExists(p.name)) continue;
    if (auto v = Utils::GetParam(p.name)) p.value = *v;
  }
}

void ObjParameters::CreateAllFromString(std::string_view text) {
  Utils::GetParams(text);
  ClearAll();
  for (std::size_t i = 0; i < Utils::paramNames.size(); i++) Add(Utils::paramNames[i], Utils::paramValues[i]);
}

// Writes to every entry of that name, while Find returns the first; an unknown name changes
// nothing.
void ObjParameters::SetParam(std::string_view name, const std::string& text) {
  for (ObjParameter& p : list)
    if (p.name == name) p.value = text;
}

void ObjParameters::SetValueNumber(std::string_view name, double number) {
  // Whole numbers are stored without a point, so 3.0 becomes "3".
  SetParam(name, Num::ToText(number));
}

const ObjParameter* ObjParameters::Find(std::string_view name) const {
  for (const ObjParameter& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

std::string ObjParameters::GetValueString(std::string_view name, std::string_view def) const {
  const ObjParameter* p = Find(name);
  return p ? p->value : std::string(def);
}

double ObjParameters::GetValueNumber(std::string_view name) const {
  const ObjParameter* p = Find(name);
  // Text such as "%name" is looked up among the game's constants; an absent parameter gives 0.
  return p ? XmlHelper::GetAttrNumber(std::string_view(p->value)) : 0;
}

std::int32_t ObjParameters::GetValueInt(std::string_view name, std::int32_t def) const {
  const ObjParameter* p = Find(name);
  return p ? XmlHelper::GetAttrInt(std::string_view(p->value)) : def;
}

bool ObjParameters::GetValueBoolean(std::string_view name) const {
  const ObjParameter* p = Find(name);
  // Exact match: "True" reads as false here, unlike in XmlHelper::GetAttrBoolean.
  return p && p->value == "true";
}
