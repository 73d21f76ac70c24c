// Generation ahead of the hero: creatures, specials, pickups, particles and
// scenery placed in front of it, by zone, as it flies.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Stats.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

// Which target a generator runs to and how its spacing is found.
enum class Target { Near, Far };
// The first three are distances from zone 0 stretched by the sparsity multiplier; the other three
// are plain settings that the multiplier does not touch.
enum class Spacing { Creatures0, Creatures1, Specials, Particles, Scenery, CreatureCrash };

// A generator's index in the list also picks its entries in GenAdders and GenAddersA, so the three
// must keep the same order and length.
struct GenDef {
  Game::GenFunction fn;
  Target target;
  Spacing spacing;
};

// Biscuits borrow the spacing of creature group 1 but run on their own cursor, so the two do not
// fire in lockstep by sharing state. An unknown mode gives an empty list, and then nothing is
// generated.
std::vector<GenDef> GeneratorsForMode(std::int32_t mode) {
  switch (mode) {
    case 0:
    case 1:
    case 4:
      return {{Game::GenerateObjectsInFront_GenObject_CreatureGroup0, Target::Near, Spacing::Creatures0},
              {Game::GenerateObjectsInFront_GenObject_CreatureGroup1, Target::Near, Spacing::Creatures1},
              {Game::GenerateObjectsInFront_GenSpecialObject, Target::Near, Spacing::Specials},
              {Game::GenerateObjectsInFront_GenParticle, Target::Near, Spacing::Particles},
              {Game::GenerateObjectsInFront_GenBackgroundObj, Target::Far, Spacing::Scenery},
              {Game::GenerateObjectsInFront_GenBiscuit, Target::Near, Spacing::Creatures1}};
    case 2:
      return {{Game::GenerateObjectsInFront_GenObject_CreatureGroup0, Target::Near, Spacing::CreatureCrash},
              {Game::GenerateObjectsInFront_GenParticle, Target::Near, Spacing::Particles},
              {Game::GenerateObjectsInFront_GenBackgroundObj, Target::Far, Spacing::Scenery}};
    case 3: return {{Game::GenerateObjectsInFront_GenBackgroundObj_CaveGame, Target::Far, Spacing::Scenery}};
    default: return {};
  }
}

// The generators of the mode set up by the last InitGenerateObjectsInFront.
std::vector<GenDef> g_generators;

// Reads zone 0 whichever zone the hero is in; the thinning over distance comes from m alone. A
// larger result means fewer objects.
double SpacingOf(Spacing s, double m) {
  const Zone& first = Zones::GetZoneByIndex(0);
  switch (s) {
    case Spacing::Creatures0: return ToInt32(first.genSpacing * m);
    case Spacing::Creatures1: return ToInt32(first.genSpacing1 * m);
    case Spacing::Specials: return ToInt32(first.genSpacing2 * m);
    case Spacing::Particles: return Vars::GetVarAsInt("generator_spacer_particle");
    case Spacing::Scenery: return Vars::GetVarAsInt("generator_spacer_scenery");
    case Spacing::CreatureCrash: return Vars::GetVarAsInt("creaturecrash_spacer");
  }
  return 0;
}

// Zone bounds are in units of 100 xpos, so xpos 25000 is looked up as 250.
const Zone& HeroZone() { return Zones::GetZoneFromXpos(Game::goPlayer->xpos / 100); }

// A random real from a towards b.
double Between(double a, double b) { return Utils::RandBetweenFloat(a, b); }

bool Defined(const std::string& name) { return Game::objectDefs && Game::objectDefs->FindByName(name); }

// A creature of the hero's zone and group, spawned on the play lane at x.
void AddCreature(std::int32_t group, double x) {
  // The zone is the one the hero is in now, not the one at x, which lies further ahead.
  const ZoneCreature* c = HeroZone().GetRandomCreature(group);
  if (!c || !Defined(c->name)) return;
  Game::AddRoadGameObjectAt(c->name, 0, 0, GameVars::actionZpos, 0, 1)->xpos = x;
}

// A scenery item of the group spawned at x, at a depth of the band; in the
// cave game within 9000 of the hero's height. An area naming a group or band
// that does not exist, or a group without items, places nothing.
void AddScenery(const BackgroundGroup* group, const Z_Zone* band, double x, bool aroundHero = false) {
  if (!group || !band) return;
  const BackgroundGroupItem* item = group->GetRandomItem();
  if (!item || !Defined(item->name)) return;
  double dz = Between(band->z0, band->z1);
  GameObj* o = Game::AddRoadGameObjectAt(item->name, x, 0, 0, 0, 1);
  if (aroundHero) o->ypos = Between(Game::goPlayer->ypos - 9000, Game::goPlayer->ypos + 9000);
  o->zpos = GameVars::actionZpos + dz;
  // Multiplies the scale the object was created with, so the item's range is relative to it.
  o->scale *= Between(item->scale0, item->scale1);
}

}  // namespace

// Must run before each run's first GenerateObjectsInFront. The cursors restart at 0, so the first
// call that gets past the launch fills the whole stretch from 0 up to its target.
void Game::InitGenerateObjectsInFront() {
  g_generators = GeneratorsForMode(GameVars::gameMode);
  GenFunctions.clear();
  for (const GenDef& g : g_generators) GenFunctions.push_back(g.fn);
  GenAdders.assign(GenFunctions.size(), 0);
  GenAddersA.assign(GenFunctions.size(), 0);
  testRideTimer = 0;
}

// Places the test ride once per run. The timer counts only calls made after the launch with the
// hero in state 0; the 51st such call takes it from 50 to 51 and places the object, and from then
// on the first test returns.
void Game::PlaceTestRideAhead() {
  constexpr std::int32_t kAfterLaunch = 50;
  if (testRideAhead.empty() || !goPlayer || goPlayer->state != 0 || testRideTimer > kAfterLaunch) return;
  if (++testRideTimer <= kAfterLaunch) return;
  if (GameObj* o = AddRoadGameObjectAt(testRideAhead, 0, 0, GameVars::actionZpos, 0, 1)) {
    o->xpos = goPlayer->xpos + 100;
    // Adding yvel puts the object at the height the hero reaches after one tick at his present
    // speed.
    o->ypos = o->ypos1 = goPlayer->ypos + goPlayer->yvel;
    // As big as one that has been on its way for a tick.
    o->UpdateGeneric_Init();
  }
}

// Multiplies the spacing by the zone factor once per zone passed: with a factor of 1.5, zone 0
// gives 1 and zone 2 gives 2.25. Past the best distance it grows again, by one of two rules chosen
// by the number of launches.
double Game::GetSparsityMultiplier() {
  double x = goPlayer ? goPlayer->xpos : 0;
  double m = 1, factor = Vars::GetVarAsNumber("zone_sparcity_multiplier");
  for (std::int32_t i = Zones::GetZoneIndexFromXpos(x / 100); i > 0; i--) m *= factor;
  std::int32_t launches = Stats::GetValueByName("Total Launches");
  bool pastBest = x > GameVars::bestDistance;
  // In the first four launches the doubling also needs more than 300 zone units, so a short early
  // best does not thin out the start. The 2.25 above would become 4.5.
  if (launches <= 4 && ToInt32(x / 100) > 300 && pastBest) m *= 2;
  if (launches > 4 && pastBest) m *= Vars::GetVarAsNumber("best_distance_sparcity_multiplier");
  return m;
}

// Walks the cursor to the target and fires whenever the distance since the last firing exceeds the
// spacing, keeping the remainder. With step 50 and spacing 120 from zero, it fires at 150 (30
// left) and at 250 (10 left). A step fires at most once, however small the spacing. The step must
// be positive or the loop does not end.
void Game::AdvanceGenerator(double& cursor, double& accumulator, double target, double step, double spacing,
                            GenFunction fire) {
  while (cursor < target) {
    cursor += step;
    accumulator += step;
    if (accumulator > spacing) {
      accumulator -= spacing;
      fire(cursor);
    }
  }
}

void Game::GenerateObjectsInFront() {
  if (!goPlayer || g_generators.size() != GenAdders.size()) return;
  const double nearTarget = ToInt32(goPlayer->xpos + 1800);
  const double farTarget = ToInt32(goPlayer->xpos + 10000);
  // The floor of 50 keeps the walk going for a hero who is slow, halted or moving backwards. When
  // he moves back the target drops behind the cursor, and no stretch is filled twice.
  const double step = goPlayer->xvel < 50 ? 50 : goPlayer->xvel;
  const double m = GetSparsityMultiplier();
  std::vector<double> spacings;
  for (const GenDef& g : g_generators) spacings.push_back(SpacingOf(g.spacing, m));
  // The cursors stay put during the launch, and the test ride's count does not start.
  if (GameVars::isLaunching) return;
  PlaceTestRideAhead();
  for (std::size_t i = 0; i < g_generators.size(); i++) {
    double target = g_generators[i].target == Target::Near ? nearTarget : farTarget;
    AdvanceGenerator(GenAdders[i], GenAddersA[i], target, step, spacings[i], g_generators[i].fn);
  }
}

void Game::GenerateObjectsInFront_GenObject_CreatureGroup0(double x) { AddCreature(0, x); }

void Game::GenerateObjectsInFront_GenObject_CreatureGroup1(double x) {
  if (GameVars::disableFloaterGeneration) return;
  AddCreature(1, x);
}

// Every special not yet on the way rolls on its own, then one of the winners is picked evenly. At
// most one is placed per call, and none while the hero rides.
void Game::GenerateObjectsInFront_GenSpecialObject(double x) {
  if (goPlayer->IsPlayerRiding() || GameVars::disableFloaterGeneration) return;
  // Holds the upgrade indices of active objects, so that a special is not placed while another
  // with its index is still around.
  std::set<std::int32_t> onTheWay;
  for (const auto& o : GameObjects::objs)
    if (o->active && o->physobj && o->physobj->upgradeIndex != 0) onTheWay.insert(o->physobj->upgradeIndex);

  struct Candidate {
    const PhysObj* def;
    std::int32_t chance;
  };
  std::vector<Candidate> candidates;
  std::int32_t roll = 0;
  const double a = Vars::GetVarAsNumber("special_chance_a"), b = Vars::GetVarAsNumber("special_chance_b");
  if (!objectDefs) return;
  for (const PhysObj& def : objectDefs->list) {
    if (def.upgradeIndex == 0 || onTheWay.count(def.upgradeIndex)) continue;
    std::string item = "creature" + std::to_string(def.upgradeIndex);
    // Chances are per thousand: 250 passes about a quarter of the rolls.
    std::int32_t chance = ToInt32(UpgradeItems::GetItemValueBetween(item, a, b));
    roll = Utils::RandBetweenInt(0, 1000);
    if (roll < chance) candidates.push_back({&def, chance});
  }
  if (candidates.empty()) return;
  // The upper bound is inclusive, hence the size less 1; the empty list has been ruled out above.
  const Candidate& pick =
      candidates[std::size_t(Utils::RandBetweenInt(0, std::int32_t(candidates.size()) - 1))];
  const PhysObj* def = objectDefs->FindByName(pick.def->name);
  if (!def) return;
  const UpgradeItem* shop = UpgradeItems::GetItemByName("creature" + std::to_string(def->upgradeIndex));
  // An item at level 0 places nothing even after winning, and no other candidate is tried in its
  // stead.
  if (!shop || shop->level == 0) return;
  pf::Trace("Added special: " + def->name + ": " + std::to_string(roll) + " / " +
            std::to_string(pick.chance));
  AddRoadGameObjectAt(def->name, 0, 0, GameVars::actionZpos, 0, 1)->xpos = x;
}

void Game::GenerateObjectsInFront_GenBiscuit(double x) {
  double chance = UpgradeItems::GetItemValueBetween("biscuits", Vars::GetVarAsNumber("biscuit_chance_a"),
                                                    Vars::GetVarAsNumber("biscuit_chance_b"));
  // A chance that is not a number also fails this test and places nothing.
  if (!(Utils::RandBetweenInt(0, 1000) < chance)) return;
  const char* name = Utils::RandBool() ? "obj_floor_biscuits" : "obj_floater_biscuits";
  GameObj* o = AddRoadGameObjectAt(name, 0, 0, GameVars::actionZpos, 0, 1);
  // The extra 100 to 5000 scatters biscuits beyond the cursor, possibly well past the near target.
  o->xpos = x + Utils::RandBetweenInt(100, 5000);
}

void Game::GenerateObjectsInFront_GenParticle(double x) {
  const double c = Vars::GetVarAsNumber("ceiling");
  struct Band {
    const char* name;
    double lower, upper;  // y at the band's floor side and at its top
  };
  // Up is negative y. With a ceiling of 3000, "lo" runs from 0 to -990, "med" to -1980 and "hi" to
  // -3000. The hero's own height selects the band, so at -500 only "lo" particles appear; below 0
  // or above the ceiling none do.
  const Band bands[] = {{"lo", 0, -0.33 * c}, {"med", -0.33 * c, -0.66 * c}, {"hi", -0.66 * c, -c}};
  if (!(Utils::RandBetweenInt(0, 1000) < 500)) return;
  const double y = goPlayer->ypos;
  for (const ParticleZone& p : HeroZone().particleZones)
    for (const Band& b : bands)
      if (p.heightZone == b.name && y <= b.lower && y >= b.upper)
        AddParticleObj(p.mcName, b.lower, b.upper, x);
}

void Game::AddParticleObj(std::string_view clipName, double yFrom, double yTo, double x) {
  GameObj* o = AddRoadGameObjectAt("obj_particle", x, 0, 0, 0, 1);
  o->dobj = GraphicObjects::GetDisplayObjByName(std::string(clipName));
  // A clip name without a display object, or one without frames, falls back to frame 0 instead of
  // asking for a random one.
  o->frame = o->dobj && o->dobj->GetNumFrames() > 0 ? o->dobj->GetRandomFrame() : 0;
  o->ypos = Between(yFrom, yTo);
}

// After a roll that passes about half the time, each area covering the hero's position rolls its
// own density, so one call can place several items or none.
void Game::GenerateObjectsInFront_GenBackgroundObj(double x) {
  const double d = goPlayer->xpos / 100;
  if (!(Utils::RandBetweenInt(0, 1000) < 500)) return;
  const Zone& zone = Zones::GetZoneFromXpos_Hacked(d);
  for (const ZoneBackgroundObjArea& area : zone.objAreas) {
    if (Utils::RandBetweenFloat(0, 1) > area.density) continue;
    double span = double(zone.x1) - zone.x0;
    // Area bounds are percentages of the zone: in a zone from 200 to 600, an area from 25 to 75
    // covers 300 up to but not including 500. The open end keeps adjoining areas from both
    // matching at their border.
    double start = zone.x0 + span * area.x0 / 100, end = zone.x0 + span * area.x1 / 100;
    if (!(start <= d && d < end)) continue;
    AddScenery(Zones::GetBackgroundGroup(area.backgroundGroup), Zones::GetZZone(area.z_zone), x);
  }
}

// The cave game ignores zones: one fixed group and band, on about half the calls, with heights
// scattered around the hero's.
void Game::GenerateObjectsInFront_GenBackgroundObj_CaveGame(double x) {
  if (!(Utils::RandBetweenFloat(0, 1) <= 0.5)) return;
  AddScenery(Zones::GetBackgroundGroup("group_air6"), Zones::GetZZone("middle"), x, true);
}
