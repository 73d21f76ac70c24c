// The readers over the objects data on any text: object definitions,
// parameter definitions, polygon materials and zones.
#include "core/ExternalData.h"
#include "core/ObjectParameters.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

// Parses the text as the objects document and runs each reader over it in turn. Apart from the
// name look-up, the readers only have to return normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExternalData::ParseText(ExternalData::xml, fuzz_support::Text(data, size), ExternalData::objectsPath);
  ExternalData::GetConstants();
  PhysObjs defs;
  defs.InitFromXml(ExternalData::xml);
  // Only a non-null result is asked for, so definitions sharing a name pass too.
  for (const PhysObj& d : defs.list)
    Check(defs.FindByName(d.name) != nullptr, "a definition is found by name");
  ObjectParameters params;
  params.LoadObjectParams();
  PolyMaterials::InitOnce(ExternalData::xml);
  Zones::InitOnce();
  // Positions below zero, at zero, between whole numbers and far beyond the int range.
  for (double d : {-5.0, 0.0, 999.5, 1e6, 1e300}) (void)Zones::GetZoneFromXpos(d);
  return 0;
}
