#pragma once
// The run divided by distance into zones: what is generated in each, which
// backgrounds are drawn, and the shared background groups and depth bands.
// Read once from the objects data. Distances are in metres (x / 100).
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

struct ZoneCreature {
  std::string name;
  double percentChance = 0;
  std::int32_t group = 0;  // 0 ground creatures, 1 floating creatures
};

struct ZoneBackgroundObjArea {
  double x0 = 0, x1 = 100;  // percent of the zone's range
  double density = 1;       // chance per firing
  std::string backgroundGroup;
  std::string z_zone;
};

struct ParticleZone {
  std::string heightZone;  // "lo", "med" or "hi"
  std::string mcName;
};

struct BackgroundGroupItem {
  std::string name;
  double scale0 = 1, scale1 = 1;
};

struct BackgroundGroup {
  std::string name;
  std::vector<BackgroundGroupItem> objects;

  // One item with equal weights; null for a group without items.
  const BackgroundGroupItem* GetRandomItem() const;
};

struct Z_Zone {
  std::string name;
  double z0 = 1, z1 = 1;  // added to the play-lane depth
};

struct Zone {
  std::string name;
  std::int32_t length = 1000;
  std::int32_t genSpacing = 100, genSpacing1 = 100, genSpacing2 = 100, genSpacing3 = 100, genSpacing4 = 100;
  std::int32_t x0 = 0, x1 = 0;  // [x0, x1) in metres
  std::vector<ZoneCreature> creatures;
  std::vector<ZoneBackgroundObjArea> objAreas;
  std::vector<ParticleZone> particleZones;
  std::int32_t bg0 = 1, bg1 = 1, bg2 = 1;  // 1-based frames: sky and floor, far scenery, clouds

  // A creature of the group drawn by percent chance, or null.
  const ZoneCreature* GetRandomCreature(std::int32_t group) const;
  // The same for a given draw r in [0, 100).
  const ZoneCreature* CreatureForDraw(std::int32_t group, double r) const;
};

struct Zones {
  static inline std::vector<Zone> list;
  static inline std::vector<BackgroundGroup> backgroundGroups;
  static inline std::vector<Z_Zone> z_zones;

  // Reads the three sections of the objects data and computes the ranges.
  static void InitOnce();
  static void InitFromXml(pugi::xml_node root);
  static void LoadBackgroundGroups(pugi::xml_node root);
  static void LoadZ_Zones(pugi::xml_node root);
  static void LoadZones(pugi::xml_node root);

  // The zone at a distance; the last play zone runs on without end. A
  // distance in no zone (negative, NaN) gives the catch-all, with a trace line.
  static const Zone& GetZoneFromXpos(double d);
  // The catch-all in creature crash and the cave game, else GetZoneFromXpos.
  static const Zone& GetZoneFromXpos_Hacked(double d);
  // 0 for a distance in no zone.
  static std::int32_t GetZoneIndexFromXpos(double d);
  // The index clamped into the list.
  static const Zone& GetZoneByIndex(std::int32_t index);
  // The highest index a run can reach (the last play zone).
  static std::int32_t LastPlayZoneIndex() { return std::int32_t(list.size()) - 2; }
  static std::int32_t GetTotalDistance();
  // The first count zones (count clamped into the list).
  static std::int32_t GetTotalDistanceForXZones(std::int32_t count);
  static const BackgroundGroup* GetBackgroundGroup(std::string_view name);
  static const Z_Zone* GetZZone(std::string_view name);
};
