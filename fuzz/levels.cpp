// The levels document on any text: every level read in full (lines, placed
// objects, joints, map, road), the roads built, and the save record.
#include "game/Levels.h"

#include <string>

#include "core/ExternalData.h"
#include "core/SaveRecord.h"
#include "game/RoadLayout.h"
#include "road/Road.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {
const bool kReady = [] {
  fuzz_support::LoadParameterDefinitions();
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kReady;
  ExternalData::ParseText(ExternalData::levelsXml, fuzz_support::Text(data, size), ExternalData::levelsPath);
  Levels::currentIndex = 0;
  Levels::LoadAll();
  std::size_t elements = 0;
  for ([[maybe_unused]] pugi::xml_node n : ExternalData::levelsXml.child("data").children("level"))
    elements++;
  Check(Levels::list.size() == elements, "one level per level element");

  for (std::size_t i = 0; i < Levels::list.size(); i++) {
    Level& l = Levels::list[i];
    if (l.roadLayout && l.roadLayout->GetHighestZ() <= fuzz_support::kMaxBuiltRoad) {
      Road r;
      r.InitForLevel(l.roadLayout->GetBlocks(), l.laps < 1 || l.laps > 3 ? 1 : l.laps);
    }
  }

  // The progress record reads back as it was written.
  SaveValue saved = Levels::ToSharedObject();
  Levels::ClearAll();
  Levels::FromSharedObject(SaveRecord("levels", &saved));
  Check(Levels::ToSharedObject() == saved, "the levels record round-trips");
  return 0;
}
