// Prices of the shop items and the wheel, values by level, the creature items'
// names from the definitions, and the restore of saved levels.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/SaveRecord.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/UpgradeItems.h"
#include "objects/PhysObjs.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Checks prices, levels and restoring of the shop items against five price variables with round
// numbers. The items, the variables and the object definitions are global, so the set-up loads the
// variables, drops the definitions and resets the items before each test, and the tear-down puts
// the standard variables back. Tests then write levels straight into the items and ask for prices
// or values. Names and start levels of creature items are taken from the definitions during the
// reset, so a test that loads definitions has to reset again afterwards.
class UpgradeItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TraceCapture quiet;
    Vars::DecodeXML(R"(<data>
      <variable name="cost_upgrade_min" type="number" value="100" />
      <variable name="cost_upgrade_spread" type="number" value="50" />
      <variable name="cost_upgrade_level_multiplier" type="number" value="1.5" />
      <variable name="cost_creature_min" type="number" value="500" />
      <variable name="cost_creature_adder" type="number" value="250" />
    </data>)");
    // Dropped before the reset, so that the creature items start with their built-in names and at
    // level 0 whatever an earlier test had loaded.
    Game::objectDefs.reset();
    UpgradeItems::ResetEverything();
  }
  void TearDown() override {
    TraceCapture quiet;
    Vars::InitOnce();
    Game::objectDefs.reset();
  }

  static void Restore(const char* json) {
    SaveValue v = SaveValue::parse(json);
    // The record is given the address of the local value, so the value has to live until the
    // restore has returned.
    UpgradeItems::FromSharedObject(SaveRecord("upgrades", &v));
  }
};

TEST_F(UpgradeItemsTest, SixteenItemsInTheirOrder) {
  ASSERT_EQ(UpgradeItems::items.size(), 16u);
  const char* names[] = {"launch_power", "enemy_bounce", "enemy_xvel", "biscuits",  "jetpack",   "boss",
                         "topspeed",     "baddies",      "creature1",  "creature2", "creature3", "creature4",
                         "creature5",    "creature6",    "creature7",  "creature8"};
  for (int i = 0; i < 16; i++) {
    const UpgradeItem& it = UpgradeItems::GetItemByIndex(i);
    EXPECT_EQ(it.name, names[i]);
    // Compares addresses: a look-up by name must give the item itself, so that a level written
    // through it counts.
    EXPECT_EQ(UpgradeItems::GetItemByName(names[i]), &it);
    // The first eight items carry their own position, the creature items all carry 0. The price
    // starts from this number, which is why item 12 is priced like item 0 below.
    EXPECT_EQ(it.index, i < 8 ? i : 0);
    EXPECT_EQ(it.maxLevel, 7);
  }
  EXPECT_EQ(UpgradeItems::GetItemByName("rocket"), nullptr);
  EXPECT_EQ(UpgradeItems::GetItemByIndex(4).displayName, "Rocket Tank");
  EXPECT_EQ(UpgradeItems::GetItemByIndex(9).iconFrame, 26);
}

TEST_F(UpgradeItemsTest, PricesGrowByTheLevelMultiplier) {
  struct Case {
    // The first term is 100 + 50 * index, and each further term is the one before times 1.5, cut
    // to a whole number before it is used again. The price is the sum of the terms up to the
    // level, so item 2 at level 2 costs 200 + 300 + 450 = 950. Carrying the cut value matters: in
    // item 7's row 1518 leads to 2277, where uncut terms would give 2278.
    std::int32_t item, level, price;
  } cases[] = {
      {2, 0, 200},  {2, 1, 500},  {2, 2, 950}, {2, 3, 1625},
      {2, 4, 2637},  // terms 200 300 450 675 1012
      {0, 0, 100},  {0, 1, 250},  {7, 0, 450}, {7, 6, 450 + 675 + 1012 + 1518 + 2277 + 3415 + 5122},
      {12, 0, 100}, {12, 2, 475},  // a creature item prices as item 0
  };
  for (const auto& c : cases) {
    UpgradeItem& it = UpgradeItems::GetItemByIndex(c.item);
    it.level = c.level;
    EXPECT_EQ(it.GetUpgradeCost(), c.price) << "item " << c.item << " level " << c.level;
  }
}

TEST_F(UpgradeItemsTest, AWheelSpinCostsMoreForEveryCreatureLevel) {
  EXPECT_EQ(UpgradeItems::GetSpecialCost(), 500);
  UpgradeItems::GetItemByIndex(8).level = 2;
  UpgradeItems::GetItemByIndex(15).level = 1;
  UpgradeItems::GetItemByIndex(3).level = 7;  // not a creature
  EXPECT_EQ(UpgradeItems::CountSpecialUpgrades(), 3);
  // The minimum of 500 plus 250 for each of the three creature levels; the 7 levels of item 3 add
  // nothing.
  EXPECT_EQ(UpgradeItems::GetSpecialCost(), 1250);
}

TEST_F(UpgradeItemsTest, ValuesBetweenBoundsByLevel) {
  UpgradeItem& it = *UpgradeItems::GetItemByName("topspeed");
  struct Case {
    std::int32_t level;
    // The value moves evenly from the low to the high bound over seven levels, so level 3 gives
    // 200 + 300 * 3 / 7, about 328.57.
    double value;
  } cases[] = {{0, 200}, {3, 200 + 300.0 * 3 / 7}, {7, 500}};
  for (const auto& c : cases) {
    it.level = c.level;
    EXPECT_NEAR(UpgradeItems::GetItemValueBetween("topspeed", 200, 500), c.value, 1e-9) << c.level;
  }
  // An unknown name counts as level 0 and gives the low bound.
  EXPECT_EQ(UpgradeItems::GetItemValueBetween("nothing", 3, 9), 3);

  it.level = 6;
  EXPECT_TRUE(it.CanUpgrade());
  it.DoUpgrade();
  EXPECT_EQ(it.level, 7);
  EXPECT_FALSE(it.CanUpgrade());
  // At the top level a further upgrade does nothing, so a caller that skips CanUpgrade cannot push
  // the level past 7.
  it.DoUpgrade();
  EXPECT_EQ(it.level, 7);

  // The two numbers are the first and last item, both included. Items 0 to 2 go to 7, then items 2
  // and 3 gain a level, where item 2 is held at 7 and item 3 goes from 0 to 1, and last item 1
  // alone is emptied.
  UpgradeItems::SetFull(0, 2);
  UpgradeItems::AddLevel(2, 3);
  UpgradeItems::SetEmpty(1, 1);
  EXPECT_EQ(UpgradeItems::items[0].level, 7);
  EXPECT_EQ(UpgradeItems::items[1].level, 0);
  EXPECT_EQ(UpgradeItems::items[2].level, 7);
  EXPECT_EQ(UpgradeItems::items[3].level, 1);
}

TEST_F(UpgradeItemsTest, CreatureItemsTakeNameAndStartLevelFromTheLastDefinitionOfTheirIndex) {
  pugi::xml_document doc;
  // The upgrade attribute holds the creature number and an optional start level: "4,2" means
  // creature4 at level 2, and "1" means creature1 at level 0. The two badgers share number 4 to
  // show that the later one wins.
  ASSERT_TRUE(doc.load_string(R"(<data>
    <physobj name="obj_sheep"><vellup name="Sheep" upgrade="0" /></physobj>
    <physobj name="obj_badger_a"><vellup name="Early Badger" upgrade="4,1" /></physobj>
    <physobj name="obj_shark"><vellup name="Sky Shark" upgrade="1" /></physobj>
    <physobj name="obj_badger_b"><vellup name="Rocket Badger Deluxe" upgrade="4,2" /></physobj>
    <physobj name="obj_plain" />
  </data>)"));
  TraceCapture trace;
  Game::objectDefs = std::make_unique<PhysObjs>();
  Game::objectDefs->InitFromXml(doc);
  EXPECT_TRUE(trace.contains("Early Badger 4 1"));
  EXPECT_TRUE(trace.contains("Sheep 0 0"));
  EXPECT_TRUE(trace.contains("objects data: obj_plain has no vellup: its game values are 0"));
  EXPECT_EQ(trace.lines().size(), 5u) << "one line per definition";
  // The names reach the items here, not when the definitions are loaded.
  UpgradeItems::ResetEverything();
  const UpgradeItem& badger = *UpgradeItems::GetItemByName("creature4");
  EXPECT_EQ(badger.displayName, "Rocket Badger Deluxe");
  EXPECT_EQ(badger.level, 2);
  EXPECT_EQ(UpgradeItems::GetItemByName("creature1")->displayName, "Sky Shark");
  EXPECT_EQ(UpgradeItems::GetItemByName("creature1")->level, 0);
  EXPECT_EQ(UpgradeItems::GetItemByName("creature2")->displayName, "UFO") << "no definition: built-in name";
  EXPECT_EQ(Game::objectDefs->FindByName("obj_plain")->upgradeIndex, 0);
  EXPECT_EQ(Game::objectDefs->FindByName("obj_none"), nullptr);
}

TEST_F(UpgradeItemsTest, RestoredLevelsAreHeldToTheirRange) {
  struct Case {
    const char* what;
    const char* json;
    std::vector<std::int32_t> levels;  // the first few items
    const char* traced;
  } cases[] = {
      {"levels as saved", R"({"levels": [1, 7, 0, 3]})", {1, 7, 0, 3}, nullptr},
      {"a level past the top",
       R"({"levels": [8, 1000000]})",
       {7, 7},
       "upgrades.levels[0] is 8; held to 0..7"},
      {"a negative level", R"({"levels": [-1, 2]})", {0, 2}, "upgrades.levels[0] is -1"},
      {"a short list", R"({"levels": [4]})", {4, 0, 0}, "has 1 entries for 16; the others set to 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpgradeItems::ResetEverything();
    // Starting from 5 tells an entry that was set to 0 apart from one that was left alone, which
    // the short list depends on.
    for (auto& it : UpgradeItems::items) it.level = 5;
    TraceCapture trace;
    Restore(c.json);
    for (std::size_t i = 0; i < c.levels.size(); i++)
      EXPECT_EQ(UpgradeItems::items[i].level, c.levels[i]) << i;
    if (c.traced) {
      EXPECT_TRUE(trace.contains(c.traced));
    }
    // Whatever was restored can still be priced.
    for (const auto& it : UpgradeItems::items) EXPECT_GT(it.GetUpgradeCost(), 0);
  }
  for (auto& it : UpgradeItems::items) it.level = 5;
  UpgradeItems::FromSharedObject(SaveRecord());
  EXPECT_EQ(UpgradeItems::items[0].level, 5) << "no record changes nothing";

  // One level differs from the others, so the round trip also shows that levels return to their
  // own positions. The reset in between makes sure they come from the saved value.
  UpgradeItems::items[3].level = 6;
  SaveValue saved = UpgradeItems::ToSharedObject();
  UpgradeItems::ResetEverything();
  UpgradeItems::FromSharedObject(SaveRecord("upgrades", &saved));
  EXPECT_EQ(UpgradeItems::items[3].level, 6);
  EXPECT_EQ(UpgradeItems::items[0].level, 5);
}

TEST_F(UpgradeItemsTest, AutoplayRaisesTheFirstOfTheLowest) {
  for (auto& it : UpgradeItems::items) it.level = 3;
  // Items 5 and 9 tie for the lowest level, and the one earlier in the list must win.
  UpgradeItems::items[5].level = 1;
  UpgradeItems::items[9].level = 1;
  TraceCapture trace;
  UpgradeItems::AutoPlay_DoUpgrade();
  EXPECT_EQ(UpgradeItems::items[5].level, 2);
  EXPECT_EQ(UpgradeItems::items[9].level, 1);
  EXPECT_TRUE(trace.contains(" upgrading Super Beans"));
}

}  // namespace
