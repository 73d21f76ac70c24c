#pragma once
// The road data catalogues (billboards, billboard groups, physical surfaces,
// edge segments, road surfaces) with their look-ups by name and index, and
// the renderer's tunables. The catalogues are empty until the road-data
// document is read.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleCollision.h"

class DisplayObj;
namespace pf {
class BitmapData;
}

struct BillboardDef {
  std::string name;
  std::string mcName;
  DisplayObj* dobj = nullptr;  // null when the library lacks the clip
  std::int32_t frame = 0;      // 0-based
  std::int32_t frameMin = -1, frameMax = -1;
  double yoffset = 0;
  std::string goBySoundName;
  bool extendDown = false;
  double origScale = 10;
  bool useXFlip = true;
  std::vector<SimpleCollision> collisions;
};

struct BillboardGroup {
  std::int32_t index = 0;
  std::string name;
  std::vector<std::string> billboards;
  void AddBillboard(const std::string& n) { billboards.push_back(n); }
};

struct RoadPhysicalSurface {
  std::string name;
  std::string dust;
  double topSpeedModifier = 1;
  double accelModifier = 1;
};

struct RoadEdgeDef {
  std::string name;
  std::string physicalSurface;
  std::vector<std::uint32_t> colorList;  // opaque ARGB, one per band unit
  std::string mcName;
  std::int32_t mcFrame = 0;
  std::shared_ptr<pf::BitmapData> origBD;
  std::shared_ptr<pf::BitmapData> editorBitmapData;  // stays empty

  void MakeEditorBitmapDataFromColors() {}
};

struct RoadSurfaceDef {
  std::string name;
  std::string mcName;
  std::string mcName_moving;
  std::string physicalSurface;
  std::int32_t frame = 0;  // 0-based
  DisplayObj* dobj = nullptr;
  // The floor texture; null when the clip or its frame is missing.
  std::shared_ptr<pf::BitmapData> origBD;
  std::vector<std::int32_t> pattern;
};

struct RoadData {
  static constexpr std::string_view documentPath = "data/roaddata.xml";
  // Cached without the 2-pixel margin, so that their frames are exactly as
  // wide as the art (the parallax wrap and the floor texture period rely
  // on it, and edge bands read the art's top row).
  static constexpr std::array<const char*, 6> unmarginedClips = {"bg_cave", "bg_gradients", "bg_clouds",
                                                                 "bg",      "floor_tex",    "edge_tex"};

  // ---- tunables
  static inline double horizonX = 320;
  static inline double horizonY = 240;
  static inline double globalCurve = 0.0333333;
  static inline double globalAbsHeight = 500;
  static inline double globalHill = 0.9;
  static inline std::int32_t realZStep = 3;
  static inline std::int32_t numSegsToRender = 1000;
  static inline double fov = 100;
  static inline std::int32_t objectMaxZ = 2000;
  static inline std::int32_t objectFadeStartZ = 300;
  static inline bool renderCollision = false;
  static inline std::int32_t renderType = 0;
  static inline bool useDebug = false;

  // ---- catalogues, in document order
  static inline std::vector<BillboardDef> billboardDefs;
  static inline std::vector<BillboardGroup> billboardGroups;
  static inline std::vector<RoadPhysicalSurface> roadPhysicalSurfaces;
  static inline std::vector<RoadEdgeDef> roadEdgeBlocks;
  static inline std::vector<RoadSurfaceDef> roadSurfaces;
  static inline pugi::xml_document xml_data;

  // Reads the embedded road-data document into the catalogues.
  static void InitOnce();
  // The same from a parsed document (root "data").
  static void InitFromXml(const pugi::xml_document& doc);
  static const pugi::xml_document& GetXML() { return xml_data; }
  // The edge and surface bitmaps from the graphic registry.
  static void CreateRoadBitmaps();
  // Caches the clips of unmarginedClips that are not cached yet.
  static void CacheUnmarginedClips();

  // Empties every catalogue.
  static void Clear();
  // Appends an entry; a later entry of a name takes the name look-up over.
  static void AddBillboard(BillboardDef def);
  static void AddBillboardGroup(BillboardGroup group);
  static void AddPhysicalSurface(RoadPhysicalSurface surface);
  static void AddEdgeDef(RoadEdgeDef def);
  static void AddRoadSurface(RoadSurfaceDef def);

  // By name: null when no entry has it.
  static const BillboardDef* GetBillboardByName(std::string_view name);
  static const BillboardGroup* GetBillboardGroupByName(std::string_view name);
  static const RoadPhysicalSurface* GetRoadPhysicalSurfaceByName(std::string_view name);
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
  static inline NameMap roadPhysicalSurfaces_NameDictionary;
  static inline NameMap roadEdgeBlocks_NameDictionary;
  static inline NameMap roadSurfaces_NameDictionary;
};
