#pragma once
// The built road: one segment per unit of road distance for one lap more than
// asked for, filled in by a layout's blocks, with per-distance getters that
// clamp the distance onto the segments.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "road/RoadBlockBase.h"
#include "road/RoadObj.h"

class RoadRender;
struct RoadSurfaceDef;

struct RoadSeg {
  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

  double width = 300;
  double changeX = 0;
  double changeY = 0;
  double absY = 0;
  double absHillAng = 0;
  double slopeY = kUnset;
  double abshill = 0;
  std::vector<RoadObj> objs;
  std::int32_t surfaceIndex = 0;
  std::int32_t edgeIndexL = 0, edgeIndexR = 0;
  std::uint32_t colL = 0, colR = 0;
  std::int32_t wallIndexL = 0, wallIndexR = 0;
  double wallHeightL = 0, wallHeightR = 0;
  std::int32_t surfacetype = 0, solidedge = 0, blockedlanemask = 0, heightChangeMarker = 0, type = 0;
  double heightChangeAngToReach = 0;
  double rangeMin = 100, rangeMax = 200;

  // x is measured from the road's centre line.
  RoadObj& AddObj(double x, double y, double z, std::int32_t type, DisplayObj* graphic, std::int32_t frame,
                  double scale, bool xflip, bool extendDown = false, const BillboardDef* billboard = nullptr);
  void Reset();
};

struct Road_InfoZoneBase {
  std::string type;
  std::int32_t z0 = 0, z1 = 0;
  virtual ~Road_InfoZoneBase() = default;
};

struct Road_InfoZone_Weather : Road_InfoZoneBase {
  std::string weatherType;
  double weatherStrength = 0;
  Road_InfoZone_Weather() { type = "weather"; }
};

struct RoadSegHeightRange {
  std::int32_t z0, z1;
  double h0, h1;
  RoadSegHeightRange(std::int32_t z0_, std::int32_t z1_, double h0_, double h1_)
      : z0(z0_), z1(z1_), h0(h0_), h1(h1_) {}
  std::string toString() const;
  RoadSegHeightRange Clone() const { return *this; }
  std::int32_t GetCentreZ() const;
  RoadSegHeightRange SubdivideTwo(const RoadSegHeightRange& other) const;
  RoadSegHeightRange Subdivide(std::int32_t half) const;
};

// The window smoothed around an absolute-height block's end: its first and
// last segment.
struct AbsHeightJunction {
  std::int32_t markerPosA = 0, markerPosB = 0;
};

class Road {
 public:
  // The most segments one build makes; a larger layout builds no road.
  static constexpr std::int64_t kMaxSegments = 1000000;

  std::vector<RoadSeg> roadSegs;
  std::unique_ptr<RoadRender> renderer;
  std::int32_t lapLength = 0;
  std::int32_t totalLength = 0;
  std::int32_t numLaps = 0;
  std::vector<std::unique_ptr<Road_InfoZoneBase>> infoZones;
  std::vector<AbsHeightJunction> absHeightHelpers;
  double lastHillAngle = 0;
  double lastHillHeight = 0;
  bool lastAlternateBillboardSide = false;

  Road();
  ~Road();
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // Makes the side-on renderer and runs its one-time set-up.
  void InitOnce();
  // Empties the weather zones, then builds the level's layout.
  void InitForLevel(const RoadBlocks& blocks, std::int32_t laps = 1);
  void CreateRoadFromBlocks(const RoadBlocks& blocks, std::int32_t laps = 1);

  std::int32_t GetLapLength() const { return lapLength; }
  std::int32_t GetTotalLength() const { return totalLength; }
  std::int32_t GetNumLaps() const { return numLaps; }
  RoadRender* GetRenderer() const { return renderer.get(); }
  void ClearRoad() { roadSegs = std::vector<RoadSeg>(); }

  // The segment at distance z: the fraction cut off, below 0 the first
  // segment, at or past the end the last. A road without segments answers
  // as a fresh segment would.
  const RoadSeg& GetRoadSeg(double z) const;
  double GetRoadWidth(double z) const { return GetRoadSeg(z).width; }
  double GetRoadChangeX(double z) const { return GetRoadSeg(z).changeX; }
  double GetRoadChangeY(double z) const { return GetRoadSeg(z).changeY; }
  double GetRoadHillAngleAbsHeight(double z) const { return GetRoadSeg(z).absHillAng; }
  double GetRoadHillAngleAbsHill(double z) const { return GetRoadSeg(z).absHillAng; }
  double GetRoadAbsHeight(double z) const { return GetRoadSeg(z).absY; }
  double GetRoadSlopeY(double z) const { return GetRoadSeg(z).slopeY * 100; }
  const std::vector<RoadObj>& GetRoadObjects(double z) const { return GetRoadSeg(z).objs; }
  std::int32_t GetRoadSurfaceIndex(double z) const { return GetRoadSeg(z).surfaceIndex; }
  // Null when the catalogue has no surface at the index.
  const RoadSurfaceDef* GetRoadSurfaceDef(double z) const;
  std::int32_t GetRoadSurfaceType(double z) const { return GetRoadSeg(z).surfacetype; }
  std::int32_t GetRoadEdgeIndexL(double z) const { return GetRoadSeg(z).edgeIndexL; }
  std::int32_t GetRoadEdgeIndexR(double z) const { return GetRoadSeg(z).edgeIndexR; }
  std::int32_t GetSolidEdge(double z) const { return GetRoadSeg(z).solidedge; }

  // The first weather zone holding the segment of z (its end included).
  const Road_InfoZone_Weather* GetWeatherZone(double z) const;
  // Whether the count segments from z on all lie on the road and bend not.
  bool IsRoadStraight(double z, std::int32_t count) const;

  // The index GetRoadSeg answers from (0 on a road without segments).
  std::int32_t SegIndex(double z) const;
  // The segments as text, one line each: index, width, changeX, changeY,
  // surface index and the two edge indices.
  std::string SegmentsText() const;
};
