/*
 * Fills and queries the registry of parameter definitions. LoadObjectParams empties the list
 * first, so it has to run before AddParam, whose entries it would otherwise discard. Lookups scan
 * from the front and stop at the first match, so when the loaded data repeats a name the earlier
 * definition hides the later one.
 */
#include "core/ObjectParameters.h"

#include "core/ExternalData.h"
#include "core/Utils.h"

ObjectParameters ObjectParameters::current;

namespace {
std::vector<std::string> SplitValues(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (std::string_view piece : Utils::Split(text, ',')) out.emplace_back(piece);
  return out;
}
}  // namespace

void ObjParam::AddValuesString(const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  valueList = SplitValues(*text);
}

void ObjectParameters::LoadObjectParams() {
  objparamList.clear();
  for (pugi::xml_node e : ExternalData::xml.document_element().children("objparam")) {
    ObjParam p;
    p.name = XmlHelper::GetAttrString(e.attribute("name"));
    p.type = XmlHelper::GetAttrString(e.attribute("type"));
    p.defaultValue = XmlHelper::GetAttrString(e.attribute("default"));
    p.valueList = SplitValues(XmlHelper::GetAttrString(e.attribute("values")));
    objparamList.push_back(std::move(p));
  }
}

void ObjectParameters::AddParam(std::string_view name, std::string_view type, std::optional<std::string> def,
                                const std::optional<std::string>& values) {
  if (GetObjectParamByName(name)) return;
  ObjParam p;
  p.name = name;
  p.type = type;
  p.AddValuesString(values);
  // With values "red,green" and no default given, the default becomes "red"; a default given as an
  // empty text stays empty.
  if (!def) def = values ? std::string(Utils::Split(*values, ',')[0]) : std::string();
  p.defaultValue = std::move(*def);
  objparamList.push_back(std::move(p));
}

// The pointer reaches into objparamList, so a later load or added definition can leave it
// dangling; use it at once.
const ObjParam* ObjectParameters::GetObjectParamByName(std::string_view name) const {
  for (const ObjParam& p : objparamList)
    if (p.name == name) return &p;
  return nullptr;
}

std::string ObjectParameters::GetDefaultValue(std::string_view name) const {
  const ObjParam* p = GetObjectParamByName(name);
  return p ? p->defaultValue : std::string();
}

std::string ObjectParameters::GetObjParamString(const std::vector<std::string>& names,
                                                const std::vector<std::string>& values) const {
  std::string out;
  for (std::size_t i = 0; i < names.size(); i++) {
    // A name without a matching value counts as empty, and surplus values are ignored. Names a and
    // b with the single value 5, where b defaults to 2, give "a=5,b=2".
    std::string value = i < values.size() ? values[i] : std::string();
    if (value.empty()) value = GetDefaultValue(names[i]);
    if (i) out += ',';
    out += names[i] + "=" + value;
  }
  return out;
}
