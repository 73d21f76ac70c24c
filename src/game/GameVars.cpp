/*
 * Holds the values that outlive a tick: the player's lasting profile, such as cash and best
 * results, and the counters of the current run. ResetEverything gives the profile its starting
 * values, and FromSharedObject lays a save record over them, checking the distance, zone and name
 * as it goes. InitForLevel starts a run and reads the current level and Vars, so both must be
 * ready first. During the run other code reads and writes many fields directly, while methods such
 * as AddCash and UpdateBossMusic keep related values in step. ToSharedObject gathers the part of
 * the profile that is saved.
 */
#include "game/GameVars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Audio.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "platform/Trace.h"

void GameVars::InitOnce() { ResetEverything(); }

// Returns the profile to that of a new player. Counters of a single run, such as levelCash and the
// timers, are left to InitForLevel.
void GameVars::ResetEverything() {
  dreamMode = false;
  caveGameBestNumCollected = 0;
  timetrial_BestScore = 0;
  creatureCrash_BestNumHit = 0;
  startMoviePlayed = false;
  shopTutorialShown = false;
  shopTutorial2Shown = false;
  highestZoneReached = 0;
  numFullBlastsInARow = 0;
  numSameAnimalInARow = 0;
  prevHitAnimalName.clear();
  moonFrame = 0;
  timeOfDay = 0;
  match3List = {0, 0, 0};
  currentMatch3List = {0, 0, 0};
  cash = 0;
  currentScore = 0;
  autoPlayResults.clear();
  autoPlayCashResults.clear();
  bestDistance = 0;
  gameMode = 0;
  tutorialPagesVisited.clear();
  playerName = "PLAYER";
  // The portal's name can hold any text, so it goes through the same cleaning as a name read from
  // a save.
  playerName = CleanPlayerName(Upcalls::portalUserName("PLAYER"));
  selectedCar = 0;

  selectedSeason = 1;
  SeasonsAvailable = {true, false, false};
  upgradeLevels = {0, 0, 0};
  levels0 = levels1 = levels2 = {0.2, 0.2, 0.2};
  selectedColors = {7, 7, 7};
}

// Clears what belongs to one run and leaves the profile, including total cash and bests, alone. It
// must run before the first tick, which already reads the timers and flags set here.
void GameVars::InitForLevel() {
  levelCash = 0;
  postLaunchTimer = 0;
  InitPowerBar();
  // Both limits are in ticks and are set whatever the mode. EndOfRunTests lowers the first only in
  // mode 1 and the second only in mode 2.
  timetrial_timer = 3000;
  creatureCrash_timer = 3000;
  creatureCrash_NumHit = 0;
  numLevelAnimalsHit = numLevelSpecialsHit = numLevelBiscuitsHit = numLevelRocketsUsed = 0;
  bestLevelHeight = 0;
  lastDistance = 0;
  newRecord = false;
  playerFinishedRace = false;
  playerFinishedGame = false;
  disableFloaterGeneration = true;
  gummy_speedoffset0 = Vars::GetVarAsNumber("gummy_speedoffset0");
  gummy_speedoffset1 = Vars::GetVarAsNumber("gummy_speedoffset1");
  caveGameActive = false;
  doingTutorial = false;
  ResetBossMusic();
  const Level* level = Levels::GetCurrent();
  // Without a current level the race counts as a single lap.
  numLaps = level ? level->laps : 1;
  InitMatch3();

  raceTimer = 0;
  raceTimerMode = 0;
  levelScore = 0;
  playerFinalZ = 0;
  playerFailedRace = false;
  raceStartFlag = true;
  checkpointTimer = 500;

  isLaunching = true;
  postLaunchTimer = 0;
}

// Switches the run into the cave game, centred on the hero's present height. The hero's hit
// handler and collision boxes are replaced, and nothing here keeps the old ones for restoring.
void GameVars::InitCaveGame() {
  caveGameActive = true;
  GameObj* hero = Game::goPlayer;
  caveGameCentreY = hero ? hero->ypos : 0;
  caveGameTimerPickup = caveGameGenTimer1 = caveGameGenTimer2 = 0;
  caveGameNumCollected = 0;
  if (hero) {
    hero->state = 0;
    hero->onHitFunction = nullptr;
    hero->xvel1 = 0;
    // The first wall column comes on the first tick of every cave run.
    hero->timer1 = 0;
    // The single box is symmetric about the hero's position: 60 to each side, 30 above and below.
    // Assigning the list drops any earlier boxes.
    hero->collisionData = {SimpleCollision{"", {-60, -30, 120, 60}}};
  }
  caveGameWallDist = Vars::GetVarAsNumber("cavegame_walldist");
  caveGameWallDistMin = Vars::GetVarAsNumber("cavegame_walldistmin");
  caveGameWallDistVel = Vars::GetVarAsNumber("cavegame_walldistvel");
  caveGameChangeTimer = 100;
  // Needs its value before caveGameTimer is worked out below, which comes to pi / 2 - 0.1, about
  // 1.47. The current and target values start equal, so no change is under way.
  caveGameShapeMultiplier = caveGameShapeToMultiplier = 0.1;
  caveGameShapeDist = caveGameShapeToDist = 500;
  // The wave's phase starts a quarter turn in, less one step: the first
  // column's gap is centred on the hero rather than a whole swing below it.
  caveGameTimer = std::numbers::pi / 2 - caveGameShapeMultiplier;
}

// ---------------------------------------------------------------- power bar

void GameVars::InitPowerBar() {
  powerBarMax = 1;
  powerBarLevel = powerBarMax;
}

void GameVars::UpdatePowerBar() {
  powerBarMax = 1;
  // The refill per call depends on the jetpack upgrade, between two configured values. Mode 2
  // replaces it with a fixed 0.1, so an empty bar is full after about ten calls whatever was
  // bought.
  double add =
      UpgradeItems::GetItemValueBetween("jetpack", Vars::GetVarAsNumber("player_powerbar_increase_a"),
                                        Vars::GetVarAsNumber("player_powerbar_increase_b"));
  if (gameMode == 2) add = 0.1;
  powerBarLevel = std::min(powerBarLevel + add, powerBarMax);
}

// ---------------------------------------------------------------- boss music

void GameVars::ResetBossMusic() {
  bossMusicPlaying = false;
  bossMusicLevel = 0;
}

// Cross-fades the two tracks by one step per call, toward the boss track while it is wanted and
// back otherwise. The two volumes add up to musicVolume: at a level of 0.25 the boss track has a
// quarter of it and the ordinary one three quarters.
void GameVars::UpdateBossMusic() {
  bossMusicLevel += bossMusicPlaying ? bossMusicStep : -bossMusicStep;
  // Keeps the fade from running past either end, since a step is applied on each call even when
  // the fade is complete.
  bossMusicLevel = std::clamp(bossMusicLevel, 0.0, 1.0);
  Audio::SetSoundVolume("music_boss", musicVolume * bossMusicLevel);
  Audio::SetSoundVolume("music_ingame", musicVolume - musicVolume * bossMusicLevel);
}

// ---------------------------------------------------------------- launcher, streak, cash

std::int32_t GameVars::GetLauncherType() {
  // A missing item counts as level 0. Levels up to 2 give launcher 0, levels 3 and 4 give 1, and
  // anything above gives 2.
  const UpgradeItem* item = UpgradeItems::GetItemByName("launch_power");
  std::int32_t level = item ? item->level : 0;
  if (level <= 2) return 0;
  if (level <= 4) return 1;
  return 2;
}

void GameVars::InitMatch3() {
  for (std::int32_t& id : match3List) id = Utils::RandBetweenInt(2, 7);
  // The value -1 marks an empty slot, outside the range the wanted ids are drawn from.
  currentMatch3List = {-1, -1, -1};
  currentMatch3Pos = 0;
  tokenAwarded = false;
}

// The three ids must arrive in order. With 3, 5, 4 wanted, a run of 3, 5, 3 goes back to the first
// position, and that last 3 does not count as a new start. Once the token is awarded, further
// items are ignored until InitMatch3.
void GameVars::AddMatch3Item(std::int32_t id) {
  if (tokenAwarded) return;
  // The position is held to 0..2 before it is used as an index into the three-slot lists.
  std::size_t pos = std::size_t(std::clamp(currentMatch3Pos, 0, 2));
  if (id != match3List[pos]) {
    currentMatch3Pos = 0;
    return;
  }
  currentMatch3List[pos] = id;
  currentMatch3Pos = std::int32_t(pos) + 1;
  if (currentMatch3Pos < 3) return;
  if (currentMatch3List == match3List) {
    tokenAwarded = true;
  } else {
    currentMatch3List = {-1, -1, -1};
    currentMatch3Pos = 0;
  }
}

// The same gain goes to the lasting total and to this run's sum, which InitForLevel sets back to
// 0.
void GameVars::AddCash(double gain) {
  cash = AddSaturated(cash, gain);
  levelCash = AddSaturated(levelCash, gain);
}

// ---------------------------------------------------------------- small tables

void GameVars::AddVisitedTutorialPage(std::int32_t page) {
  // Keeps the list free of duplicates, so revisiting a page does not make the saved list grow.
  if (!HasTutorialPageBeenVisited(page)) tutorialPagesVisited.push_back(page);
}

bool GameVars::HasTutorialPageBeenVisited(std::int32_t page) {
  return std::find(tutorialPagesVisited.begin(), tutorialPagesVisited.end(), page) !=
         tutorialPagesVisited.end();
}

std::array<std::int32_t, 3> GameVars::GetColorRGBArrayByIndex(std::int32_t index) {
  static constexpr std::array<std::int32_t, 3> kColors[16] = {
      {255, 0, 0},   {0, 255, 0},     {0, 0, 255},     {255, 0, 255}, {255, 255, 0}, {0, 255, 255},
      {255, 128, 0}, {128, 255, 0},   {128, 0, 255},   {255, 0, 128}, {0, 128, 255}, {0, 255, 128},
      {192, 64, 0},  {128, 128, 128}, {255, 255, 255}, {16, 16, 16},
  };
  // An index outside the table takes the nearest end: -1 gives the first colour and 20 the last.
  return kColors[std::clamp(index, 0, 15)];
}

// Keeps well-formed, printable characters up to the length limit. The limit counts code points
// rather than bytes, so accented letters cost no more than plain ones and a character is not cut
// in half. If nothing is left, the default name is returned.
std::string GameVars::CleanPlayerName(std::string_view name) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < name.size() && chars < maxPlayerNameLength) {
    auto b = static_cast<unsigned char>(name[i]);
    // The length of one UTF-8 sequence and its code point; a broken
    // sequence is dropped a byte at a time.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text fails here, before the loop below could read past
    // the end.
    bool ok = len > 0 && i + len <= name.size();
    // Keeps only the payload bits of the first byte; each following byte adds six more. For the
    // bytes C3 A9 that is 3, then 3 * 64 + 41 = 233, the code point of é.
    std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; ok && k < len; k++) {
      auto c = static_cast<unsigned char>(name[i + k]);
      // Each following byte must have the bit pattern 10xxxxxx; the first that does not ends the
      // loop.
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      // Skipping a single byte lets an intact character right after the broken part still be
      // found.
      i++;
      continue;
    }
    // Control characters, including the range from 0x7F to 0x9F, are left out and do not use up
    // the length limit.
    bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (!control) {
      out.append(name.substr(i, len));
      chars++;
    }
    i += len;
  }
  return out.empty() ? std::string("PLAYER") : out;
}

// ---------------------------------------------------------------- save section

SaveValue GameVars::ToSharedObject() {
  // The keys are the ones FromSharedObject reads, so a renamed or added key must change in both.
  // Upgrade levels, the selected car and the season are not part of this record.
  SaveValue r = SaveValue::object();
  r["tutorialPagesVisited"] = tutorialPagesVisited;
  r["cash"] = cash;
  r["currentScore"] = currentScore;
  r["bestDistance"] = bestDistance;
  r["highestZoneReached"] = highestZoneReached;
  r["startMoviePlayed"] = startMoviePlayed;
  r["shopTutorialShown"] = shopTutorialShown;
  r["shopTutorial2Shown"] = shopTutorial2Shown;
  r["caveGameBestNumCollected"] = caveGameBestNumCollected;
  r["timetrial_BestScore"] = timetrial_BestScore;
  r["creatureCrash_BestNumHit"] = creatureCrash_BestNumHit;
  r["playerName"] = playerName;
  return r;
}

void GameVars::FromSharedObject(const SaveRecord& record) {
  // An absent record changes nothing, so the values set by ResetEverything stand for a new player.
  if (!record.Present()) return;
  record.GetList("tutorialPagesVisited", tutorialPagesVisited);
  record.Get("cash", cash);
  record.Get("currentScore", currentScore);
  // A best that is missing (or no distance) starts from 0.
  if (!record.Get("bestDistance", bestDistance)) {
    bestDistance = 0;
  } else if (!std::isfinite(bestDistance) || bestDistance < 0) {
    // Catches NaN and infinity as well as negatives. The problem is reported through Reject, but
    // the rest of the record is still read.
    record.Reject("bestDistance", "is no distance; set to 0");
    bestDistance = 0;
  }
  // The meter and the achievements index the zone list by it.
  if (record.Get("highestZoneReached", highestZoneReached)) {
    // The floor of 0 keeps the clamp's bounds in order when there is no play zone to count. A
    // saved 12 with a top of 7 is held to 7.
    std::int32_t top = std::max(0, Zones::LastPlayZoneIndex());
    if (highestZoneReached < 0 || highestZoneReached > top) {
      record.Reject("highestZoneReached",
                    std::to_string(highestZoneReached) + " held to 0.." + std::to_string(top));
      highestZoneReached = std::clamp(highestZoneReached, 0, top);
    }
  }
  record.Get("startMoviePlayed", startMoviePlayed);
  record.Get("shopTutorialShown", shopTutorialShown);
  record.Get("shopTutorial2Shown", shopTutorial2Shown);
  record.Get("caveGameBestNumCollected", caveGameBestNumCollected);
  record.Get("timetrial_BestScore", timetrial_BestScore);
  record.Get("creatureCrash_BestNumHit", creatureCrash_BestNumHit);
  // The name is read into a local first, so playerName receives only the cleaned form, and
  // comparing the two shows whether cleaning changed anything worth reporting.
  std::string name;
  if (record.Get("playerName", name)) {
    playerName = CleanPlayerName(name);
    if (playerName != name) record.Reject("playerName", "cleaned to \"" + playerName + "\"");
  }
}
