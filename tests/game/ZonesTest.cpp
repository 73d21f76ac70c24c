// Zones by distance, the catch-all, weighted creature picks, and the zones,
// groups and bands the game ships.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "core/ExternalData.h"
#include "game/GameVars.h"
#include "game/Zones.h"
#include "platform/Random.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Fills the zone tables from small documents and checks the look-ups by distance, index, name and
// random draw, then runs the same tables on the shipped data. The tables in Zones are global and
// each load replaces what was there, so every test depends on the load made just before it. The
// last zone of a list plays a special part throughout: it is the catch-all, reached when a
// distance fits nowhere or a bonus mode asks for it, and it takes no place in the run of
// distances.
void LoadZones(const char* xml) {
  pugi::xml_document doc;
  // A fatal check needs a function that returns void, and it leaves only this helper: the calling
  // test would carry on with the tables as they were.
  ASSERT_TRUE(doc.load_string(xml));
  // The document is destroyed when this returns, so the tables must not keep pointers into it.
  Zones::InitFromXml(doc.child("data"));
}

class ZonesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gaps are deliberate: two groups share a name, one group is empty, some ranges and scales
    // have a single number, and one band and several zones leave attributes out.
    LoadZones(R"(<data>
      <background_groups>
        <bggroup name="trees"><obj name="oak" scale="0.5,2" /><obj name="pine" /></bggroup>
        <bggroup name="half"><obj name="rock" scale="3" /></bggroup>
        <bggroup name="trees"><obj name="second" /></bggroup>
        <bggroup name="empty" />
      </background_groups>
      <z_zones><zzone name="near" zrange="10,50" /><zzone name="odd" zrange="7" /><zzone /></z_zones>
      <gamezones>
        <gamezone name="a" length="1000" genspacing="600" bg="2,3">
          <creature name="g30" percentchance="30" group="0" />
          <creature name="air" percentchance="100" group="1" />
          <creature name="g50" percentchance="50" />
          <bgarea bgobjgroup="trees" zzone="near" />
        </gamezone>
        <gamezone name="b" length="2000.9" />
        <gamezone name="c" length="3000" />
        <gamezone name="catchall" length="10" />
      </gamezones>
    </data>)");
  }
  // The mode is global and would otherwise send later look-ups to the catch-all.
  void TearDown() override { GameVars::gameMode = 0; }
};

TEST_F(ZonesTest, RangesRunEndToEndAndTheLastIsTheCatchAll) {
  ASSERT_EQ(Zones::list.size(), 4u);
  EXPECT_EQ(Zones::list[1].length, 2000);  // the fraction is cut
  EXPECT_EQ(Zones::list[0].x0, 0);
  EXPECT_EQ(Zones::list[0].x1, 1000);
  // Each play zone starts where the one before ends: 0 to 1000, 1000 to 3000, 3000 to 6000. The
  // catch-all starts again at 0.
  EXPECT_EQ(Zones::list[1].x1, 3000);
  EXPECT_EQ(Zones::list[2].x0, 3000);
  EXPECT_EQ(Zones::list[2].x1, 6000);
  EXPECT_EQ(Zones::list[3].x0, 0);
  EXPECT_EQ(Zones::list[3].x1, 1661992960);  // 10^20 in 32 bits
  // The total adds up the lengths, 1000 + 2000 + 3000 + 10, so the catch-all's own 10 counts. A
  // number of zones past either end of the list is held to the list.
  EXPECT_EQ(Zones::GetTotalDistance(), 6010);
  EXPECT_EQ(Zones::GetTotalDistanceForXZones(2), 3000);
  EXPECT_EQ(Zones::GetTotalDistanceForXZones(99), 6010);
  EXPECT_EQ(Zones::GetTotalDistanceForXZones(-1), 0);
}

TEST_F(ZonesTest, LooksUpZonesByDistance) {
  struct Case {
    // A zone includes its start and excludes its end, so 1000 is already b. Distances past the
    // last play zone stay in c; only negative ones and NaN, which fails every comparison, reach
    // the catch-all. The index look-up answers 0 for those, which is not the catch-all's index.
    double d;
    const char* zone;
    std::int32_t index;
    bool traced;
  } cases[] = {
      {0, "a", 0, false},
      {999.5, "a", 0, false},
      {1000, "b", 1, false},
      {2999, "b", 1, false},
      {3000, "c", 2, false},
      {1e6, "c", 2, false},
      {1e30, "c", 2, false},
      {-1, "catchall", 0, true},
      {-0.001, "catchall", 0, true},
      {std::numeric_limits<double>::quiet_NaN(), "catchall", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    TraceCapture trace;
    EXPECT_EQ(Zones::GetZoneFromXpos(c.d).name, c.zone);
    EXPECT_EQ(trace.contains("ZONE ERROR: No zone for this xpos: "), c.traced);
    EXPECT_EQ(Zones::GetZoneIndexFromXpos(c.d), c.index);
    // Both look-ups ran under the same capture, so a single line means that the second one was
    // silent.
    EXPECT_EQ(trace.lines().size(), c.traced ? 1u : 0u) << "the index look-up traces nothing";
  }
  TraceCapture trace;
  Zones::GetZoneFromXpos(-1);
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_EQ(trace.lines()[0], "ZONE ERROR: No zone for this xpos: -1");
}

TEST_F(ZonesTest, ByIndexClampsAndTheBonusModesUseTheCatchAll) {
  EXPECT_EQ(Zones::GetZoneByIndex(-3).name, "a");
  EXPECT_EQ(Zones::GetZoneByIndex(2).name, "c");
  EXPECT_EQ(Zones::GetZoneByIndex(4 + 5).name, "catchall");
  struct Case {
    std::int32_t mode;
    const char* zone;
  } cases[] = {{0, "b"}, {1, "b"}, {2, "catchall"}, {3, "catchall"}, {4, "b"}};
  for (const auto& c : cases) {
    // The distance 1500 lies in b; modes 2 and 3 ignore it.
    GameVars::gameMode = c.mode;
    EXPECT_EQ(Zones::GetZoneFromXpos_Hacked(1500).name, c.zone) << "mode " << c.mode;
  }
}

TEST_F(ZonesTest, CreaturesAreDrawnFromCumulativeSlotsOfTheirGroup) {
  const Zone& z = Zones::list[0];
  struct Case {
    std::int32_t group;
    // Slots are laid end to end within one group: in group 0, g30 takes 0 up to 30 and g50 takes
    // 30 up to 80, and a draw from 80 on gives nothing. The creature listed between them is in
    // group 1 and takes no room here. g50 names no group and so falls into group 0.
    double r;
    const char* name;  // null: none
  } cases[] = {
      {0, 0, "g30"},      {0, 29.99, "g30"}, {0, 30, "g50"},    {0, 79.99, "g50"}, {0, 80, nullptr},
      {0, 99.9, nullptr}, {1, 0, "air"},     {1, 99.99, "air"}, {2, 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " r " << c.r);
    const ZoneCreature* got = z.CreatureForDraw(c.group, c.r);
    if (c.name) {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name, c.name);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
  EXPECT_EQ(Zones::list[1].GetRandomCreature(0), nullptr);  // no creatures
  // Random draws land only on the group's creatures, and about as often as
  // their slots say.
  pf::Random::Seed(11);
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; i++) {
    const ZoneCreature* c = z.GetRandomCreature(0);
    counts[c ? c->name : "none"]++;
  }
  // Asked with count, because indexing would add the missing key to the map.
  EXPECT_EQ(counts.count("air"), 0u);
  // Of 4000 draws 30, 50 and 20 in a hundred are expected: 1200, 2000 and 800. A margin of 150 is
  // more than four standard deviations even for the widest of them, and the fixed seed keeps the
  // outcome repeatable.
  EXPECT_NEAR(counts["g30"], 1200, 150);
  EXPECT_NEAR(counts["g50"], 2000, 150);
  EXPECT_NEAR(counts["none"], 800, 150);
}

TEST_F(ZonesTest, ReadsDefaultsAndCommaLists) {
  const Zone& a = Zones::list[0];
  EXPECT_EQ(a.genSpacing, 600);
  EXPECT_EQ(a.genSpacing1, 100);
  EXPECT_EQ(a.bg0, 2);
  EXPECT_EQ(a.bg1, 3);
  // A list that is present but short reads 0 for the missing piece, whereas zone b, which has no
  // bg attribute at all, gets 1 for its pieces.
  EXPECT_EQ(a.bg2, 0);  // a missing piece
  const Zone& b = Zones::list[1];
  EXPECT_EQ(b.bg0, 1);
  EXPECT_EQ(b.bg2, 1);
  ASSERT_EQ(a.objAreas.size(), 1u);
  EXPECT_EQ(a.objAreas[0].x0, 0);
  EXPECT_EQ(a.objAreas[0].x1, 100);
  EXPECT_EQ(a.objAreas[0].density, 1);
  EXPECT_EQ(Zones::list[3].length, 10);

  const BackgroundGroup* trees = Zones::GetBackgroundGroup("trees");
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(trees->objects.size(), 2u) << "the first group of a name";
  EXPECT_EQ(trees->objects[0].scale0, 0.5);
  EXPECT_EQ(trees->objects[0].scale1, 2);
  EXPECT_EQ(trees->objects[1].scale0, 1);
  // A single scale number leaves the second one NaN and not 0. NaN equals nothing, itself
  // included, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan(Zones::GetBackgroundGroup("half")->objects[0].scale1));
  EXPECT_EQ(Zones::GetBackgroundGroup("nothing"), nullptr);
  EXPECT_EQ(Zones::GetBackgroundGroup("empty")->GetRandomItem(), nullptr);
  std::set<std::string> picked;
  // With two items, 200 picks make it practically impossible to miss one by chance.
  for (int i = 0; i < 200; i++) picked.insert(trees->GetRandomItem()->name);
  EXPECT_EQ(picked, (std::set<std::string>{"oak", "pine"}));

  EXPECT_EQ(Zones::GetZZone("near")->z1, 50);
  EXPECT_TRUE(std::isnan(Zones::GetZZone("odd")->z1));
  EXPECT_EQ(Zones::GetZZone("")->z0, 1);
  EXPECT_EQ(Zones::GetZZone("deep"), nullptr);
}

TEST(ZonesLoad, ADocumentWithTooFewZonesStillAnswersLookUps) {
  TraceCapture trace;
  LoadZones(R"(<data><gamezones><gamezone name="only" length="500" /></gamezones></data>)");
  EXPECT_TRUE(trace.contains("ZONE ERROR"));
  // A nameless zone is added behind the only one, so there is still a catch-all for a distance
  // such as -5, and the last play zone is index 0.
  ASSERT_EQ(Zones::list.size(), 2u);
  EXPECT_EQ(Zones::GetZoneFromXpos(100).name, "only");
  EXPECT_EQ(Zones::GetZoneFromXpos(-5).name, "");
  EXPECT_EQ(Zones::LastPlayZoneIndex(), 0);
}

// The zones the game ships: five boss zones and the catch-all, every name
// they use present, and a run that gets longer zone by zone.
TEST(ZonesShipped, EveryZoneNamesGroupsAndBandsThatExist) {
  ExternalData::Load(nullptr);
  Zones::InitOnce();
  ASSERT_EQ(Zones::list.size(), 6u);
  ASSERT_NE(Zones::GetBackgroundGroup("group_air6"), nullptr) << "the cave game's scenery";
  ASSERT_NE(Zones::GetZZone("middle"), nullptr) << "the cave game's band";
  for (const BackgroundGroup& g : Zones::backgroundGroups) {
    EXPECT_FALSE(g.objects.empty()) << g.name;
    // This comparison is also false when scale1 is NaN, so an item with a single scale number
    // fails here too. The same holds for the band limits below.
    for (const auto& item : g.objects) EXPECT_LE(item.scale0, item.scale1) << item.name;
  }
  for (const Z_Zone& band : Zones::z_zones) {
    EXPECT_LT(band.z0, band.z1) << band.name;
    EXPECT_LT(band.z1, 880) << band.name << " lies beyond the drawn depth";
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < Zones::list.size(); i++) {
    const Zone& z = Zones::list[i];
    SCOPED_TRACE(z.name);
    EXPECT_TRUE(names.insert(z.name).second) << "two zones of one name";
    // The first zone has no predecessor, and the catch-all's length says nothing about the run.
    // Adding 1 to the index avoids subtracting from an unsigned size.
    if (i > 0 && i + 1 < Zones::list.size()) {
      EXPECT_GT(z.length, Zones::list[i - 1].length);
    }
    EXPECT_GE(z.bg0, 1);
    EXPECT_GE(z.bg1, 1);
    EXPECT_GE(z.bg2, 1);
    double sums[2] = {0, 0};
    for (const ZoneCreature& c : z.creatures) {
      // Fatal because the group is used as an index into the two sums on the next line.
      ASSERT_TRUE(c.group == 0 || c.group == 1) << c.name;
      sums[c.group] += c.percentChance;
    }
    // Draws run up to 100, so slots adding up to more would leave the last creatures partly or
    // wholly out of reach. A sum below 100 is allowed and leaves a chance of no creature.
    EXPECT_LE(sums[0], 100);
    EXPECT_LE(sums[1], 100);
    // Only group 0 must have a creature in each zone; group 1 may be empty.
    EXPECT_GT(sums[0], 0);
    EXPECT_FALSE(z.objAreas.empty());
    for (const auto& a : z.objAreas) {
      EXPECT_NE(Zones::GetBackgroundGroup(a.backgroundGroup), nullptr) << a.backgroundGroup;
      EXPECT_NE(Zones::GetZZone(a.z_zone), nullptr) << a.z_zone;
    }
    for (const auto& p : z.particleZones)
      EXPECT_TRUE(p.heightZone == "lo" || p.heightZone == "med" || p.heightZone == "hi") << p.mcName;
  }
  // The last play zone's scenery goes on past its end.
  const Zone& last = Zones::list[4];
  bool reaches = false;
  // One area ending beyond 100 is enough; 100 is the end an area gets when it names no range.
  for (const auto& a : last.objAreas) reaches = reaches || a.x1 > 100;
  EXPECT_TRUE(reaches);
}

}  // namespace
