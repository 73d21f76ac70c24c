// A level's road element on any text: its blocks and road objects, the road
// built from them, the getters over it, and what the blocks write back.
#include <limits>
#include <string>

#include "core/ExternalData.h"
#include "game/RoadLayout.h"
#include "road/Road.h"
#include "road/RoadBlockBase.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {
// The block parameter definitions every road takes its defaults from.
const bool kReady = [] {
  fuzz_support::LoadParameterDefinitions();
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kReady;
  pugi::xml_document doc;
  ExternalData::ParseText(doc, fuzz_support::Text(data, size), "road");
  pugi::xml_node road = doc.child("road");
  RoadLayout layout;
  layout.FromXML(road);

  for (auto& block : layout.GetBlocks()) {
    // What a block writes must be one well-formed element that reads back
    // as the same kind over the same range.
    std::string xml = block->GetXMLString();
    pugi::xml_document back;
    Check(bool(back.load_string(xml.c_str())), "a written block is well-formed XML");
    auto again = layout.CreateRoadBlockFromTypeName(block->type);
    if (!again) continue;
    again->FromXML(back.child("block"));
    Check(again->type == block->type && again->z0 == block->z0 && again->z1 == block->z1 &&
              again->active == block->active,
          "a written block reads back the same");
  }

  if (layout.GetHighestZ() > fuzz_support::kMaxBuiltRoad) return 0;
  Road r;
  r.InitForLevel(layout.GetBlocks(), 2);
  const double probes[] = {-1,
                           0,
                           1,
                           0.5,
                           double(layout.GetHighestZ()),
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  // Parameters may read as infinite or not a number, and widths with them;
  // the getters must answer all the same.
  for (double z : probes) {
    (void)r.GetRoadWidth(z);
    (void)r.GetRoadChangeX(z);
    (void)r.GetRoadAbsHeight(z);
    (void)r.GetRoadHillAngleAbsHeight(z);
    (void)r.GetRoadObjects(z).size();
    (void)r.GetRoadSurfaceIndex(z);
  }
  return 0;
}
