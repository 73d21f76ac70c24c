#include "road/RoadPrint.h"

#include <cstring>
#include <pugixml.hpp>

#include "core/ExternalData.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadLayout.h"

int PrintRoad(const std::string& path, std::ostream& out, std::ostream& err) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(path.c_str(), pugi::parse_default & ~pugi::parse_comments);
  if (!parsed) {
    err << "trundlewick: " << path << ": " << parsed.description() << "\n";
    return 1;
  }
  pugi::xml_node road = doc.document_element();
  if (std::strcmp(road.name(), "road") != 0)
    road = road.find_node([](pugi::xml_node n) { return std::strcmp(n.name(), "road") == 0; });
  if (!road) {
    err << "trundlewick: " << path << " has no road element\n";
    return 1;
  }

  // The blocks take their defaults from the parameter definitions.
  ExternalData::Load(nullptr);
  Game::objectParameters.LoadObjectParams();
  PhysEditor::InitEditorObjectParameters();
  RoadData::InitOnce();

  RoadLayout layout;
  layout.FromXML(road);
  Road built;
  built.CreateRoadFromBlocks(layout, 1);
  out << built.SegmentsText();
  return 0;
}
