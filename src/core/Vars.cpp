/*
 * Turns a variables document into a list of named texts and answers lookups from it. Numeric reads
 * build on the text read: integer goes through number, number through text, so a missing name is
 * handled in one place. Loading must come before reading, and a reload also empties the set of
 * names already reported.
 */
#include "core/Vars.h"

#include <pugixml.hpp>
#include <set>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "platform/Trace.h"

namespace {
// Names already reported missing since the list was built.
std::set<std::string, std::less<>>& Reported() {
  static std::set<std::string, std::less<>> names;
  return names;
}

// The view points into the list entry, so it holds only until the list is rebuilt; the public
// readers copy or parse it at once.
std::string_view ValueText(std::string_view name) {
  if (const Var* v = Vars::GetVar(name)) return v->valueString;
  // insert reports true only for a name not yet in the set, which limits the trace to one line per
  // name.
  if (Reported().insert(std::string(name)).second)
    pf::Trace("VAR MISSING: \"" + std::string(name) + "\" is not in " + std::string(Vars::path) +
              "; it reads as 0");
  return {};
}
}  // namespace

void Vars::InitOnce() { DecodeXML(ExternalData::Embedded(path)); }

void Vars::DecodeXML(std::string_view text) {
  list.clear();
  Reported().clear();
  pugi::xml_document doc;
  ExternalData::ParseText(doc, text, path);
  for (pugi::xml_node n : doc.document_element().children("variable")) {
    Var v{XmlHelper::GetAttrString(n.attribute("name")), XmlHelper::GetAttrString(n.attribute("type")),
          XmlHelper::GetAttrString(n.attribute("value"))};
    pf::Trace("VAR " + v.name + " " + v.type + " " + v.valueString);
    list.push_back(std::move(v));
  }
}

const Var* Vars::GetVar(std::string_view name) {
  for (const Var& v : list)
    if (v.name == name) return &v;
  return nullptr;
}

std::string Vars::GetVarAsString(std::string_view name) { return std::string(ValueText(name)); }

double Vars::GetVarAsNumber(std::string_view name) { return Num::Parse(ValueText(name)); }

std::int32_t Vars::GetVarAsInt(std::string_view name) { return ToInt32(GetVarAsNumber(name)); }

void Vars::TraceAll() {
  for (const Var& v : list) pf::Trace("var " + v.name + ": " + v.valueString);
}
