/*
 * Reads a road file, builds the road for one lap and writes its segments as text. The file is
 * checked first, so a bad one returns 1 before any game data is loaded.
 */
#include "road/RoadPrint.h"

#include <cstddef>
#include <cstring>
#include <pugixml.hpp>

#include "core/ExternalData.h"
#include "core/ObjectParameters.h"
#include "platform/Files.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"

namespace {
// Far above what a road document holds.
constexpr std::size_t kMaxRoadFileBytes = std::size_t(16) << 20;
}  // namespace

int PrintRoad(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string text, why;
  if (!pf::files::ReadRegular(path, kMaxRoadFileBytes, text, why)) {
    err << "trundlewick: " << path << " " << why << "\n";
    return 1;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_comments);
  if (!parsed) {
    err << "trundlewick: " << path << ": " << parsed.description() << "\n";
    return 1;
  }
  pugi::xml_node road = doc.document_element();
  // The road may be the root element or lie deeper; the search goes depth first, so the first one
  // in the document is taken. An empty node has an empty name, so the comparison holds for it too.
  if (std::strcmp(road.name(), "road") != 0)
    road = road.find_node([](pugi::xml_node n) { return std::strcmp(n.name(), "road") == 0; });
  if (!road) {
    err << "trundlewick: " << path << " has no road element\n";
    return 1;
  }

  // The blocks take their defaults from the parameter definitions.
  ExternalData::Load(nullptr);
  // Definitions, block schema and road catalogues have to be in place before the blocks are read
  // below.
  ObjectParameters::current.LoadObjectParams();
  RoadBlock_RegisterSchema(ObjectParameters::current);
  RoadData::InitOnce();

  RoadBlocks blocks;
  RoadBlock_AppendFromXML(road, blocks);
  Road built;
  built.CreateRoadFromBlocks(blocks, 1);
  out << built.SegmentsText();
  return 0;
}
