/*
 * Keeps a block's range and settings and converts them to and from one XML element. The element
 * holds the start and the length, not the end, so writing first recomputes len from z0 and z1,
 * while reading rebuilds z1 from the two stored numbers.
 */
#include "road/RoadBlockBase.h"

#include "core/ExternalData.h"
#include "core/Num.h"

std::string RoadBlockBase::GetNameIdString() const { return type + "_" + std::to_string(groupID); }

void RoadBlockBase::RecalcLength() { len = ToInt32(double(z1) - double(z0)); }

std::string RoadBlockBase::XML_AddStandardString() {
  RecalcLength();
  std::string out;
  auto attr = [&](const char* name, const std::string& value) {
    out += std::string(" ") + name + "=\"" + XmlHelper::EscapeAttribute(value) + "\"";
  };
  attr("btype", type);
  attr("id", std::to_string(groupID));
  attr("z", std::to_string(z0));
  attr("dist", std::to_string(len));
  attr("active", active ? "true" : "false");
  attr("params", objParameters.ToString());
  return out;
}

std::string RoadBlockBase::GetXMLString() {
  RecalcLength();
  return "<block" + XML_AddStandardString() + " />";
}

void RoadBlockBase::FromXML(pugi::xml_node block) {
  // Only the text changes, not the class or its parameter list, so the object must already be of
  // the matching kind.
  type = XmlHelper::GetAttrString(block.attribute("btype"));
  groupID = XmlHelper::GetAttrInt(block.attribute("id"), -1);
  z0 = XmlHelper::GetAttrInt(block.attribute("z"), 0);
  len = XmlHelper::GetAttrInt(block.attribute("dist"), 100);
  // Only the exact text "true" is true here.
  active = XmlHelper::GetAttrString(block.attribute("active"), "true") == "true";
  objParameters.ValuesFromString(XmlHelper::GetAttrString(block.attribute("params")));
  // With z 200 and dist 50 the end is 250.
  z1 = ToInt32(double(z0) + double(len));
}

void RoadBlockBase::CopyFrom(const RoadBlockBase& other) {
  type = other.type;
  groupID = other.groupID;
  z0 = other.z0;
  z1 = other.z1;
  len = other.len;
  CopyParameters(other);
}

void RoadBlockBase::CopyParameters(const RoadBlockBase& other) {
  active = other.active;
  objParameters = other.objParameters.Clone();
}
