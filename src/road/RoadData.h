#pragma once
// The road data catalogues (billboards, billboard groups, edge segments, road
// surfaces) with their look-ups by name and index, and the renderer's
// tunables. The catalogues are empty until the road-data document is read.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class DisplayObj;

struct BillboardDef {
  std::string name;
  std::string mcName;
  DisplayObj* dobj = nullptr;
  std::int32_t frame = 0;
  std::int32_t frameMin = -1, frameMax = -1;
  double yoffset = 0;
  std::string goBySoundName;
  bool extendDown = false;
  double origScale = 10;
  bool useXFlip = true;
};

struct BillboardGroup {
  std::int32_t index = 0;
  std::string name;
  std::vector<std::string> billboards;
  void AddBillboard(const std::string& n) { billboards.push_back(n); }
};

struct RoadEdgeDef {
  std::string name;
  std::string physicalSurface;
  std::vector<std::uint32_t> colorList;
  std::string mcName;
  std::int32_t mcFrame = 0;
};

struct RoadSurfaceDef {
  std::string name;
  std::string mcName;
  std::string mcName_moving;
  std::string physicalSurface;
  std::int32_t frame = 0;
  DisplayObj* dobj = nullptr;
  std::vector<std::int32_t> pattern;
};

struct RoadData {
  // ---- tunables
  static inline double horizonX = 320;
  static inline double horizonY = 240;
  static inline double globalCurve = 0.0333333;
  static inline double globalAbsHeight = 500;
  static inline double globalHill = 0.9;
  static inline std::int32_t realZStep = 3;
  static inline std::int32_t numSegsToRender = 1000;
  static inline double fov = 100;

  // ---- catalogues, in document order
  static inline std::vector<BillboardDef> billboardDefs;
  static inline std::vector<BillboardGroup> billboardGroups;
  static inline std::vector<RoadEdgeDef> roadEdgeBlocks;
  static inline std::vector<RoadSurfaceDef> roadSurfaces;

  // Reads the road-data document into the catalogues.
  static void InitOnce();
  // Empties every catalogue.
  static void Clear();
  // Appends an entry; a later entry of a name takes the name look-up over.
  static void AddBillboard(BillboardDef def);
  static void AddBillboardGroup(BillboardGroup group);
  static void AddEdgeDef(RoadEdgeDef def);
  static void AddRoadSurface(RoadSurfaceDef def);

  // By name: null when no entry has it.
  static const BillboardDef* GetBillboardByName(std::string_view name);
  static const BillboardGroup* GetBillboardGroupByName(std::string_view name);
  static const RoadEdgeDef* GetEdgeDefByName(std::string_view name);
  static const RoadSurfaceDef* GetRoadSurfaceByName(std::string_view name);
  // The position of the first entry of the name; 0 when none has it.
  static std::int32_t GetBillboardIndexByName(std::string_view name);
  static std::int32_t GetEdgeDefIndexByName(std::string_view name);
  static std::int32_t GetRoadSurfaceIndexByName(std::string_view name);
  // By position: null outside the list.
  static const BillboardDef* GetBillboardByIndex(std::int32_t index);
  static const RoadEdgeDef* GetEdgeDefByIndex(std::int32_t index);
  static const RoadSurfaceDef* GetRoadSurfaceDefByIndex(std::int32_t index);
  // Every name of the list in order, joined by ",".
  static std::string GetBillboardGroupListString();
  static std::string GetEdgeSegmentListString();
  static std::string GetRoadSurfaceListString();

 private:
  using NameMap = std::map<std::string, std::size_t, std::less<>>;
  static inline NameMap billboardDefs_NameDictionary;
  static inline NameMap billboardGroups_NameDictionary;
  static inline NameMap roadEdgeBlocks_NameDictionary;
  static inline NameMap roadSurfaces_NameDictionary;
};
