// The level being edited written as one level element of the levels
// document, one element a line.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

// An attribute value with the characters XML gives a meaning escaped, and
// control characters as character references.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes of 0x80 and above are negative and would pass the test for
    // control characters. As unsigned values they fall through and UTF-8 text is copied unchanged.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // The longest reference is the one for 127, six characters plus the terminator, so 8
          // bytes are enough. A line break becomes &#10; and so cannot split the element over two
          // lines.
          char ref[8];
          std::snprintf(ref, sizeof ref, "&#%u;", c);
          out += ref;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// One element line under construction: tabs, the tag, attributes in order.
class Line {
 public:
  Line(int tabs, std::string_view tag) : text_(std::string(std::size_t(tabs), '\t') + std::string(tag)) {}
  // Values are escaped but names are not, so names have to be valid XML as given. Returning the
  // line itself lets calls be chained, and the attributes appear in call order.
  Line& Attr(std::string_view name, std::string_view value) {
    text_ += " ";
    text_ += name;
    text_ += "=\"" + Escaped(value) + "\"";
    return *this;
  }
  // Integers such as frame numbers also come through here, converted to double.
  Line& Attr(std::string_view name, double value) { return Attr(name, Num::ToText(value)); }
  // The caller chooses the ending, which decides whether the element closes itself or stays open
  // for children. The line break added here is what Writer::Add expects.
  std::string End(std::string_view ending) const { return text_ + std::string(ending) + "\n"; }

 private:
  std::string text_;
};

// Collects the finished lines in order; the document exists only in this buffer until Take hands
// it over.
class Writer {
 public:
  // Traced lines go to the debug print as well.
  void Add(const std::string& line, bool traced = true) {
    out_ += line;
    // The last character is cut off for the trace on the assumption that it is the line break, so
    // text passed to Add must end in one.
    if (traced) Utils::trace(std::string_view(line).substr(0, line.size() - 1));
  }
  // Moves the text out instead of copying it, so it belongs at the very end, after the last Add.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

const PhysObj* DefinitionNamed(const std::string& type) {
  return Game::objectDefs ? Game::objectDefs->FindByName(type) : nullptr;
}

std::string ObjLine(const EdObj& o) {
  return Line(2, "<obj")
      .Attr("id", o.id)
      .Attr("type", o.typeName)
      .Attr("x", o.x)
      .Attr("y", o.y)
      .Attr("rot", o.rot)
      .Attr("scale", o.scale)
      .Attr("params", o.objParameters.ToString())
      .End(" />");
}

void WriteGroup(Writer& w, const std::string& name, const std::vector<const EdObj*>& objs) {
  // A class without objects leaves no empty group in the document.
  if (objs.empty()) return;
  w.Add(Line(1, "<objgroup").Attr("name", name).End(">"));
  for (const EdObj* o : objs) w.Add(ObjLine(*o));
  w.Add("\t</objgroup>\n");
}

// One group per library class in the library's order; then, so that nothing
// is lost, the objects of a missing definition or of a class the library
// does not show, grouped by class in order of first appearance.
void WriteObjectGroups(Writer& w, const Level& level) {
  std::vector<std::string> filters = PhysEditor::LibraryFilters();
  std::vector<std::pair<std::string, std::vector<const EdObj*>>> groups;
  // Groups are created in the order of filters, one for each entry, so a position found in filters
  // is also the index into groups.
  for (const std::string& f : filters) groups.push_back({f, {}});
  std::vector<std::pair<std::string, std::vector<const EdObj*>>> others;
  for (const auto& o : level.instances) {
    const PhysObj* def = DefinitionNamed(o->typeName);
    // A missing definition is given the same result as a class that was not found, so both cases
    // take the path below.
    auto known = def ? std::find(filters.begin(), filters.end(), def->libraryClass) : filters.end();
    if (known != filters.end()) {
      groups[std::size_t(known - filters.begin())].second.push_back(o.get());
      continue;
    }
    pf::Trace("level writer: object " + o->id + " (" + o->typeName + ") " +
              (def ? "is of a class the library does not show" : "has no definition") +
              "; kept in its own group");
    std::string cls = def ? def->libraryClass : "";
    // A linear search keeps the groups in order of first appearance: objects of classes B, A, B
    // give group B with two objects, then group A with one.
    auto it = std::find_if(others.begin(), others.end(), [&](auto& g) { return g.first == cls; });
    if (it == others.end()) it = others.insert(others.end(), {cls, {}});
    it->second.push_back(o.get());
  }
  for (auto& [name, objs] : groups) WriteGroup(w, name, objs);
  for (auto& [name, objs] : others) WriteGroup(w, name, objs);
}

std::string JointLine(const EdJoint& j) {
  // Builds the attributes shared by the joint kinds; it returns the line by value so that each
  // case can go on adding its own.
  auto common = [&](const char* type) {
    Line l(2, "<joint");
    l.Attr("type", type).Attr("id", j.name).Attr("objid0", j.obj0Name).Attr("objid1", j.obj1Name);
    return l;
  };
  // A joint with kept attributes is written back from them in their stored order, whatever its
  // type. Only the id is taken from the live joint, so a rename is saved, while changes to its
  // other fields do not show here.
  if (!j.keptAttributes.empty()) {
    Line l(2, "<joint");
    for (const auto& [name, value] : j.keptAttributes) l.Attr(name, name == "id" ? j.name : value);
    return l.End(" />");
  }
  std::string params = j.objParameters.ToString();
  auto twoPoints = [&](const char* type, pf::Point p0, pf::Point p1) {
    return common(type)
        .Attr("x0", p0.x)
        .Attr("y0", p0.y)
        .Attr("x1", p1.x)
        .Attr("y1", p1.y)
        .Attr("params", params)
        .End(" />");
  };
  switch (j.type) {
    case EdJoint::Type_Rev:
      return common("rev").Attr("x", j.rev_pos.x).Attr("y", j.rev_pos.y).Attr("params", params).End(" />");
    case EdJoint::Type_Distance: return twoPoints("dist", j.dist_pos0, j.dist_pos1);
    case EdJoint::Type_Prismatic: return twoPoints("prism", j.prism_pos, j.prism_pos1);
    case EdJoint::Type_Switch: return common("switch").Attr("params", params).End(" />");
    // A type without a written form gives an empty line, which still ends in the line break that
    // Writer::Add relies on.
    default: return "\n";
  }
}

void WriteLine(Writer& w, const EdLine& line) {
  Line head(1, "<line");
  head.Attr("type", line.type).Attr("id", line.id).Attr("params", line.objParameters.ToString());
  // The attribute is left out for the plain kind, so its absence stands for "line".
  if (line.primitiveType != EdLine::PRIMITIVE_LINE) head.Attr("primitive", line.primitiveType);
  w.Add(head.End(" >"));
  // Ten points go into each element: 23 points give three elements of 10, 10 and 3, and a line
  // without points gives none.
  for (std::size_t i = 0; i < line.points.size(); i += 10) {
    std::string a;
    // Points are joined with a comma and a space, their coordinates with a comma alone: (1, 2) and
    // (3, 4) become "1,2, 3,4".
    for (std::size_t k = i; k < std::min(i + 10, line.points.size()); k++)
      a += (k > i ? ", " : "") + Num::ToText(line.points[k].x) + "," + Num::ToText(line.points[k].y);
    w.Add(Line(2, "<points").Attr("a", a).End(" />"));
  }
  w.Add("\t</line>\n");
}

void WriteMap(Writer& w, const Level& level) {
  w.Add(Line(1, "<map")
            .Attr("minx", level.mapMinX)
            .Attr("maxx", level.mapMaxX)
            .Attr("miny", level.mapMinY)
            .Attr("maxy", level.mapMaxY)
            .Attr("cellw", level.mapCellW)
            .Attr("cellh", level.mapCellH)
            .End(" >"));
  std::size_t at = 0, n = level.map.size();
  // Writes 600 cells at a time and stops after the first chunk that is shorter. A map of 1200
  // cells therefore ends with an empty mapdata element, and an empty map has just that one.
  for (;;) {
    std::size_t count = std::min<std::size_t>(600, n - at);
    std::string a;
    // Cells are run together without a separator, so 1, 0, 2 becomes "102". Each cell has to be a
    // single digit for its position in the text to match its position in the map.
    for (std::size_t k = at; k < at + count; k++) a += std::to_string(level.map[k]);
    // Not traced, which keeps the long cell rows out of the debug print.
    w.Add(Line(2, "<mapdata").Attr("a", a).End("/>"), false);
    at += count;
    if (count < 600) break;
  }
  w.Add("\t</map>\n");
}

void WriteRoad(Writer& w, const Level& level) {
  // The element is written even when the level has no road layout, and is then empty.
  w.Add("\t<road>\n", false);
  if (const RoadLayout* road = level.roadLayout.get()) {
    for (const auto& block : road->GetBlocks()) w.Add("\t\t" + block->GetXMLString() + "\n", false);
    for (const auto& o : road->GetObjects())
      w.Add(Line(2, "<obj")
                .Attr("columnid", o->columnID)
                .Attr("id", o->id)
                .Attr("type", o->typeName)
                .Attr("x", o->x)
                .Attr("y", o->y)
                .Attr("z", o->z)
                .Attr("rot", o->rot)
                .Attr("scale", o->scale)
                .Attr("params", o->objParameters.ToString())
                .End(" />"));
  }
  w.Add("\t</road>\n");
}

}  // namespace

// The order is that of first appearance among the definitions shown in the library, without
// repeats. It also sets the order of the object groups in an exported level, so changing it
// reorders saved files.
std::vector<std::string> PhysEditor::LibraryFilters() {
  std::vector<std::string> out{""};
  if (Game::objectDefs)
    for (const PhysObj& def : Game::objectDefs->list)
      if (def.displayInLibrary && std::find(out.begin(), out.end(), def.libraryClass) == out.end())
        out.push_back(def.libraryClass);
  return out;
}

std::string PhysEditor::ExportLevelAsXml() {
  // The road mode's columns go back into the layout only when they were
  // read from this level; otherwise the layout is written as it stands.
  if (editModeObj_Road && editModeObj_Road->ColumnsLoadedFrom() == currentLevel)
    editModeObj_Road->MakeRoadDataFromColumnData();
  Level* level = GetCurrentLevel();
  if (!level) return "";
  Writer w;
  Line head(0, "<level");
  head.Attr("id", level->id)
      .Attr("name", level->name)
      .Attr("displayname", level->displayName)
      .Attr("category", level->category)
      .Attr("desc", level->description)
      .Attr("bg", level->bgFrame);
  if (!level->creator.empty()) head.Attr("creator", level->creator);
  w.Add(head.End(" >"));
  w.Add(Levels::GetGameSpecificLevelDataXML(currentLevel) + "\n");
  for (std::int32_t frame : level->helpscreenFrames)
    w.Add(Line(1, "<helpscreen").Attr("frame", frame).End(" />"));
  WriteObjectGroups(w, *level);
  // Unlike object groups, the joints element is written even when it has no children.
  w.Add("\t<joints>\n");
  for (const auto& j : level->joints) w.Add(JointLine(*j));
  w.Add("\t</joints>\n");
  for (const auto& line : level->lines) WriteLine(w, *line);
  WriteMap(w, *level);
  WriteRoad(w, *level);
  w.Add("</level>\n");
  return w.Take();
}

void PhysEditor::ExportAllLevelsAsXml() {
  // ExportLevelAsXml works on currentLevel, so the loop points it at each level in turn and puts
  // the user's level back afterwards. The check on the road columns inside it keeps one level's
  // columns from being written into the others.
  const std::int32_t kept = currentLevel;
  std::string all;
  for (std::size_t i = 0; i < Levels::list.size(); i++) {
    currentLevel = std::int32_t(i);
    all += ExportLevelAsXml() + "\n";
  }
  currentLevel = kept;
  ExternalData::OutputString(all);
}
