// The road-data document on any text: the catalogues and their look-ups.
#include <string>

#include "core/ExternalData.h"
#include "core/Utils.h"
#include "road/RoadData.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

// Every catalogue is filled from one arbitrary document and then asked by name and by index; the
// sanitizers watch the look-ups whose results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  ExternalData::ParseText(doc, fuzz_support::Text(data, size), "roaddata");
  // RoadData outlives a call, so entries from the previous input must go before this one is read.
  RoadData::Clear();
  RoadData::InitFromXml(doc);

  for (const std::string& list :
       {RoadData::GetBillboardGroupListString(), RoadData::GetEdgeSegmentListString(),
        RoadData::GetRoadSurfaceListString()}) {
    if (list.empty()) continue;
    // Each name is tried in all three catalogues, so look-ups also meet names that come from
    // another kind's list.
    for (std::string_view name : Utils::Split(list, ',')) {
      (void)RoadData::GetBillboardGroupByName(name);
      (void)RoadData::GetEdgeDefByName(name);
      (void)RoadData::GetRoadSurfaceByName(name);
    }
  }
  // Runs from -1 to 63 whatever the catalogue sizes, so indices outside a short list are asked for
  // too; a null answer skips the checks.
  for (std::int32_t i = -1; i < 64; i++) {
    if (const BillboardDef* b = RoadData::GetBillboardByIndex(i)) {
      Check(RoadData::GetBillboardByName(b->name) != nullptr, "a billboard is found by its name");
      Check(RoadData::GetBillboardByIndex(RoadData::GetBillboardIndexByName(b->name)) != nullptr,
            "its index is in the list");
    }
    if (const RoadSurfaceDef* s = RoadData::GetRoadSurfaceDefByIndex(i))
      Check(RoadData::GetRoadSurfaceByName(s->name) != nullptr, "a surface is found by its name");
    if (const RoadEdgeDef* e = RoadData::GetEdgeDefByIndex(i))
      Check(RoadData::GetEdgeDefByName(e->name) != nullptr, "an edge is found by its name");
  }
  return 0;
}
