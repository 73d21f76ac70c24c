// The objects-data reader on any text: the document, its constant tables and
// the attribute readers over every attribute it holds.
#include <cmath>
#include <string>
#include <vector>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {

// Parses the text as the objects document, reads each constant back through its "%name" form, then
// walks the elements from the root and hands their attributes to ReadAttribute, which holds the
// typed readers against Num::Parse and each other. Numbers are compared here because NaN, a
// possible result, is not equal to itself.
bool SameNumber(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

void ReadAttribute(pugi::xml_attribute a) {
  std::string_view text = a.value();
  Check(XmlHelper::GetAttrString(a, "def") == text, "GetAttrString");
  double n = XmlHelper::GetAttrNumber(a, 5);
  Check(SameNumber(n, XmlHelper::GetAttrNumber(text, 5)), "GetAttrNumber of the attribute and its text");
  // A leading % refers to a constant, so only other texts must equal their direct parse.
  if (!text.starts_with('%')) Check(SameNumber(n, Num::Parse(text)), "GetAttrNumber of a plain text");
  Check(XmlHelper::GetAttrInt(a, 5) == ToInt32(Num::Parse(text)), "GetAttrInt");
  bool b = XmlHelper::GetAttrBoolean(a, true);
  Check(!b || text.size() == 4, "GetAttrBoolean is true only for true");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExternalData::ParseText(ExternalData::xml, fuzz_support::Text(data, size), ExternalData::objectsPath);
  ExternalData::GetConstants();
  for (const auto& [name, value] : ExternalData::constants)
    Check(SameNumber(XmlHelper::GetAttrNumber("%" + name), Num::Parse(value)), "a constant reads its value");

  // Every element, without recursion (a document may nest deeply).
  std::vector<pugi::xml_node> todo{ExternalData::xml.document_element()};
  // With no root element the stack starts with a null node, which has no attributes or children,
  // and the loop ends after one pass.
  while (!todo.empty()) {
    pugi::xml_node n = todo.back();
    todo.pop_back();
    for (pugi::xml_attribute a : n.attributes()) ReadAttribute(a);
    for (pugi::xml_node c : n.children())
      if (c.type() == pugi::node_element) todo.push_back(c);
  }
  // A default-constructed pugi attribute is null, standing for one the element lacks.
  Check(XmlHelper::GetAttrNumber(pugi::xml_attribute(), 5) == 5, "an absent attribute gives the default");
  return 0;
}
