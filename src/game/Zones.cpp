/*
 * Loads the background groups, depth bands and zones from the XML data and answers which zone a
 * distance falls in. InitFromXml lays the zones end to end in file order, then stretches the last
 * one over the whole distance as a catch-all. The look-ups rely on that layout and on there being
 * at least two zones, so loading has to come first. Pointers and references they return lead into
 * the shared vectors and end with the next load.
 */
#include "game/Zones.h"

#include <algorithm>
#include <limits>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/GameVars.h"
#include "platform/Trace.h"

namespace {

// A comma list of plain numbers; a piece that is not there reads as NaN.
double Piece(const std::vector<std::string_view>& pieces, std::size_t i) {
  return i < pieces.size() ? Num::Parse(pieces[i]) : std::numeric_limits<double>::quiet_NaN();
}

// The pieces are views into holder, so the caller must keep that string alive and unchanged while
// using them; a local string in here would leave them dangling.
std::vector<std::string_view> Pieces(pugi::xml_attribute attr, std::string_view def, std::string& holder) {
  holder = XmlHelper::GetAttrString(attr, def);
  return Utils::Split(holder, ',');
}

// Two comma-separated numbers, "1,1" when the attribute is missing.
void ReadPair(pugi::xml_attribute attr, double& a, double& b) {
  std::string text;
  // The default replaces a missing attribute, not a missing half: "1.2" gives a = 1.2 and b = NaN.
  auto pieces = Pieces(attr, "1,1", text);
  a = Piece(pieces, 0);
  b = Piece(pieces, 1);
}

// The catch-all's end: 10^20 metres, as the 32-bit field holds it.
const std::int32_t kEndless = ToInt32(1e20);

}  // namespace

const BackgroundGroupItem* BackgroundGroup::GetRandomItem() const {
  // Must come first, since an empty group would ask for a random index between 0 and -1.
  if (objects.empty()) return nullptr;
  return &objects[std::size_t(Utils::RandBetweenInt(0, std::int32_t(objects.size()) - 1))];
}

const ZoneCreature* Zone::GetRandomCreature(std::int32_t group) const {
  if (creatures.empty()) return nullptr;
  return CreatureForDraw(group, Utils::RandBetweenFloat(0, 100));
}

// Lays the group's chances end to end from 0 and returns the creature whose stretch holds r. With
// chances 20, 30 and 10, r = 35 falls in the second stretch, 20 to 50, while r = 75 lies past 60
// and gives null, meaning no creature. Other groups take up no room, and a chance of 0 can't be
// drawn.
const ZoneCreature* Zone::CreatureForDraw(std::int32_t group, double r) const {
  double lo = 0;
  for (const ZoneCreature& c : creatures) {
    if (c.group != group) continue;
    if (r >= lo && r < lo + c.percentChance) return &c;
    lo += c.percentChance;
  }
  return nullptr;
}

void Zones::InitOnce() { InitFromXml(ExternalData::xml.child("data")); }

// A missing section yields an empty list rather than an error, because pugixml lets a null node be
// walked as one without children.
void Zones::InitFromXml(pugi::xml_node root) {
  LoadBackgroundGroups(root);
  LoadZ_Zones(root);
  LoadZones(root);
  // Every look-up needs a play zone and the catch-all after it.
  if (list.size() < 2) {
    pf::Trace("ZONE ERROR: the objects data has " + std::to_string(list.size()) +
              " zones; default zones added to make two");
    while (list.size() < 2) list.emplace_back();
  }
  std::int32_t total = 0;
  // Each zone starts where the one before ends: lengths 1000 and 500 give 0 to 1000 and 1000 to
  // 1500, with the end not included. The sum is made in double so that it can't overflow before
  // the conversion.
  for (Zone& z : list) {
    z.x0 = total;
    z.x1 = ToInt32(double(total) + z.length);
    total = z.x1;
  }
  // Has to follow the loop, which gave the last zone an ordinary span. Its length is left alone,
  // so GetTotalDistance still counts it.
  list.back().x0 = 0;
  list.back().x1 = kEndless;
}

void Zones::LoadBackgroundGroups(pugi::xml_node root) {
  backgroundGroups.clear();
  for (pugi::xml_node g : root.child("background_groups").children("bggroup")) {
    // The reference holds only until the next emplace_back on the same vector, so each entry is
    // filled completely before another is added.
    BackgroundGroup& group = backgroundGroups.emplace_back();
    group.name = XmlHelper::GetAttrString(g.attribute("name"));
    for (pugi::xml_node o : g.children("obj")) {
      BackgroundGroupItem& item = group.objects.emplace_back();
      item.name = XmlHelper::GetAttrString(o.attribute("name"));
      ReadPair(o.attribute("scale"), item.scale0, item.scale1);
    }
  }
}

void Zones::LoadZ_Zones(pugi::xml_node root) {
  z_zones.clear();
  for (pugi::xml_node n : root.child("z_zones").children("zzone")) {
    Z_Zone& band = z_zones.emplace_back();
    band.name = XmlHelper::GetAttrString(n.attribute("name"));
    ReadPair(n.attribute("zrange"), band.z0, band.z1);
  }
}

void Zones::LoadZones(pugi::xml_node root) {
  list.clear();
  std::string text;
  auto number = [](pugi::xml_node n, const char* name, double def) {
    return XmlHelper::GetAttrNumber(n.attribute(name), def);
  };
  auto whole = [&](pugi::xml_node n, const char* name, double def) { return ToInt32(number(n, name, def)); };
  for (pugi::xml_node n : root.child("gamezones").children("gamezone")) {
    Zone& z = list.emplace_back();
    z.name = XmlHelper::GetAttrString(n.attribute("name"));
    z.length = whole(n, "length", 1000);
    z.genSpacing = whole(n, "genspacing", 100);
    z.genSpacing1 = whole(n, "genspacing1", 100);
    z.genSpacing2 = whole(n, "genspacing2", 100);
    z.genSpacing3 = whole(n, "genspacing3", 100);
    z.genSpacing4 = whole(n, "genspacing4", 100);
    // text is reused for every zone, so the three numbers must be read before the next call
    // overwrites what bg points into.
    auto bg = Pieces(n.attribute("bg"), "1,1,1", text);
    z.bg0 = ToInt32(Piece(bg, 0));
    z.bg1 = ToInt32(Piece(bg, 1));
    z.bg2 = ToInt32(Piece(bg, 2));
    // File order is kept, and it decides which stretch of the draw each creature gets in
    // CreatureForDraw.
    for (pugi::xml_node c : n.children("creature")) {
      ZoneCreature& zc = z.creatures.emplace_back();
      zc.name = XmlHelper::GetAttrString(c.attribute("name"));
      zc.percentChance = number(c, "percentchance", 0);
      zc.group = XmlHelper::GetAttrInt(c.attribute("group"), 0);
    }
    for (pugi::xml_node a : n.children("bgarea")) {
      ZoneBackgroundObjArea& area = z.objAreas.emplace_back();
      area.x0 = number(a, "x0", 0);
      area.x1 = number(a, "x1", 100);
      // Group and band are kept as names and not checked here; GetBackgroundGroup and GetZZone
      // answer null for a name that was not loaded.
      area.backgroundGroup = XmlHelper::GetAttrString(a.attribute("bgobjgroup"));
      area.z_zone = XmlHelper::GetAttrString(a.attribute("zzone"));
      area.density = number(a, "density", 1);
    }
    for (pugi::xml_node p : n.children("particle")) {
      ParticleZone& pz = z.particleZones.emplace_back();
      pz.mcName = XmlHelper::GetAttrString(p.attribute("type"));
      pz.heightZone = XmlHelper::GetAttrString(p.attribute("heightzone"));
    }
  }
}

const Zone& Zones::GetZoneFromXpos(double d) {
  // The second to last entry is the final play zone. It is tested first so that distances past its
  // end stay in it instead of reaching the catch-all: with play zones ending at 1500, 1700 still
  // gives the last of them.
  const Zone& last = list[list.size() - 2];
  if (d >= last.x0) return last;
  for (const Zone& z : list)
    if (z.x0 <= d && d < z.x1) return z;
  // Reached by a negative distance or NaN, since the spans start at 0 and NaN fails every
  // comparison.
  pf::Trace("ZONE ERROR: No zone for this xpos: " + Num::ToText(d));
  return list.back();
}

const Zone& Zones::GetZoneFromXpos_Hacked(double d) {
  // In these two modes the distance is ignored and the catch-all answers.
  if (GameVars::gameMode == 2 || GameVars::gameMode == 3) return list.back();
  return GetZoneFromXpos(d);
}

std::int32_t Zones::GetZoneIndexFromXpos(double d) {
  std::int32_t last = LastPlayZoneIndex();
  if (d >= list[std::size_t(last)].x0) return last;
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].x0 <= d && d < list[i].x1) return std::int32_t(i);
  // A distance that fits no span gives index 0 without a trace line, where GetZoneFromXpos gives
  // the catch-all.
  return 0;
}

const Zone& Zones::GetZoneByIndex(std::int32_t index) {
  // Index -1 gives the first zone, and one past the end gives the catch-all.
  return list[std::size_t(std::clamp(index, 0, std::int32_t(list.size()) - 1))];
}

std::int32_t Zones::GetTotalDistance() { return GetTotalDistanceForXZones(std::int32_t(list.size())); }

// Sums the first count lengths: for 1000, 500 and 800, a count of 2 gives 1500, and a negative
// count gives 0.
std::int32_t Zones::GetTotalDistanceForXZones(std::int32_t count) {
  count = std::clamp(count, 0, std::int32_t(list.size()));
  double total = 0;
  for (std::int32_t i = 0; i < count; i++) total += list[std::size_t(i)].length;
  return ToInt32(total);
}

// Names must match exactly, and the first of two equal names wins.
const BackgroundGroup* Zones::GetBackgroundGroup(std::string_view name) {
  for (const BackgroundGroup& g : backgroundGroups)
    if (g.name == name) return &g;
  return nullptr;
}

const Z_Zone* Zones::GetZZone(std::string_view name) {
  for (const Z_Zone& z : z_zones)
    if (z.name == name) return &z;
  return nullptr;
}
