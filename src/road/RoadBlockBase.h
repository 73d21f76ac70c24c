#pragma once
// One road block: a range of road segments (z0 to z1 - 1) and the ordered
// parameters of its kind. The kind decides what the block writes into the
// road's segments when the road is built.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "platform/Geom.h"

class Road;
namespace pf {
class BitmapData;
}

class RoadBlockBase;
// A road as the level lays it out: its blocks, in order.
using RoadBlocks = std::vector<std::unique_ptr<RoadBlockBase>>;

class RoadBlockBase {
 public:
  std::string type = "base";
  std::int32_t groupID = -1;  // the editor column
  std::int32_t z0 = 0;
  std::int32_t z1 = 40000;  // exclusive
  std::int32_t len = 40000;
  bool active = true;
  ObjParameters objParameters;

  // Set by the first block whose post-create pass runs in a build.
  static inline bool donePostCreate = false;

  RoadBlockBase() { RecalcLength(); }
  RoadBlockBase(const RoadBlockBase&) = default;
  RoadBlockBase& operator=(const RoadBlockBase&) = default;
  virtual ~RoadBlockBase() = default;

  static void ResetFullColumnPostCreate(Road&) { donePostCreate = false; }
  // type, "_" and groupID.
  std::string GetNameIdString() const;
  void RecalcLength();
  // The block as one self-closed block element.
  std::string GetXMLString();
  // Reads one block element into this block; params set only the
  // parameters the kind has.
  void FromXML(pugi::xml_node block);
  void CopyFrom(const RoadBlockBase& other);
  // The active flag and the parameters only.
  void CopyParameters(const RoadBlockBase& other);
  void Reset() { objParameters.SetAllDefaults(); }

  // Writes the block's effect into segments z0 to z1 - 1 (already shifted
  // to the lap being built).
  virtual void CreateRoadSegment(Road&) {}
  virtual void CreateRoadSegment_SecondPass(Road&) {}
  // Once per build, after both passes, over the whole road.
  virtual void FullColumnPostCreate(Road&) {}
  virtual void SetRandomSettings() {}
  virtual void SetRandomOffset() {}
  // The kind's glyph inside the block's bar in the road editor.
  virtual void RenderBlockExtra(const pf::Rectangle&, pf::BitmapData&) {}

 protected:
  // The attributes of the block element, each " name=\"value\"".
  std::string XML_AddStandardString();
};
