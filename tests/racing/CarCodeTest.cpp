// The car code's calls into the racing layer once it is connected: a boost's
// start clears the player's overtakes, and the weather strengthens the
// road's push (wet tyres the other way round).
#include <gtest/gtest.h>

#include <memory>

#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "racing/Racing.h"
#include "racing/Rain.h"
#include "road/Road.h"
#include "ui/Achievements.h"
#include "ui/UIScreens.h"

namespace {

// The hooks, weather, tyres, road and counters are static and outlive a test, so SetUp connects
// and presets them and TearDown puts them back for the tests that run after.
class CarCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game_Skelvane3D::ConnectToGame();
    Rain::InitForLevel();
    GameVars::selectedTyres = 0;  // the upgrade screen's tests may leave wet tyres on
    CarData::turboMaxVel = 1;
  }
  void TearDown() override {
    Upcalls::ClearAll();
    Rain::InitForLevel();
    GameVars::selectedTyres = 0;
    Achievements::testFunctions.numNitroOvertakes = 0;
    Game::road.reset();
    for (const char* name : {"seasonscreen", "trackscreen", "trackinfoscreen", "upgradescreen", "levelselect",
                             "racestatsscreen", "levelfailed", "gamecomplete"})
      ProvideScreen(name, nullptr);
  }
};

// The reset needs all three at once: the player's car, some charge and the button pressed. The
// first case has them all, and each other case takes one away and must leave the 5 alone.
TEST_F(CarCodeTest, ABoostStartClearsOnlyThePlayersOvertakes) {
  struct Case {
    const char* what;
    bool player;
    double charge;
    bool pressed;
    int overtakesAfter;
  } cases[] = {
      {"the player boosts", true, 1, true, 0},
      {"a racer boosts", false, 1, true, 5},
      {"the player presses with no charge", true, 0, true, 5},
      {"the player, charged, does not press", true, 1, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Achievements::testFunctions.numNitroOvertakes = 5;
    GameObj car;
    car.colFlag_isPlayer = c.player;
    car.ResetTurbo();
    // Set after ResetTurbo, so that the reset cannot overwrite the charge the case asks for.
    car.turboChargeLevel = c.charge;
    car.UpdateTurboOld(c.pressed);
    EXPECT_EQ(Achievements::testFunctions.numNitroOvertakes, c.overtakesAfter);
  }
}

TEST_F(CarCodeTest, TheWeatherScalesTheRoadsPush) {
  Game::road = std::make_unique<Road>();
  Game::road->roadSegs.resize(100);
  for (int z = 10; z < 20; z++) Game::road->roadSegs[std::size_t(z)].changeX = 0.01;
  GameObj car;
  car.zpos = 10;
  // The racer's push takes no account of weather or tyres, which makes it the baseline that the
  // player's push is measured against.
  const double plain = car.GetCarRoadPush_Racer(10);
  ASSERT_NEAR(plain, 0.1 * GameVars::player_roadpush, 1e-9) << "ten segments of 0.01";
  struct Case {
    bool weatherOn;
    double level;
    int tyres;
    // Ordinary tyres give 1 + 0.3 * level and wet ones 1 + 0.3 * (1 - level), with the level taken
    // as 0 while the weather is off. At level 0.25 that is 1.075 and 1.225; a leftover level of
    // 0.8 with the weather off still gives 1 and 1.3.
    double factor;
  } cases[] = {
      {false, 0.8, 0, 1},   {true, 0, 0, 1}, {true, 1, 0, 1.3},      {true, 0.25, 0, 1.075},
      {false, 0.8, 1, 1.3}, {true, 1, 1, 1}, {true, 0.25, 1, 1.225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weather " << c.weatherOn << " level " << c.level << " tyres "
                                    << c.tyres);
    Rain::active = c.weatherOn;
    Rain::level = c.level;
    GameVars::selectedTyres = c.tyres;
    EXPECT_NEAR(car.GetCarRoadPush_Player(10), plain * c.factor, 1e-9);
  }
}

TEST_F(CarCodeTest, UnconnectedTheCarCodeSeesNoWeatherAndResetsNothing) {
  // Undoes the connection made in SetUp. With it in place, full rain on ordinary tyres would make
  // the player's push 1.3 times the racer's, and the boost below would clear the 5.
  Upcalls::ClearAll();
  Game::road = std::make_unique<Road>();
  Game::road->roadSegs.resize(100);
  Game::road->roadSegs[10].changeX = 0.02;
  Rain::active = true;
  Rain::level = 1;
  GameObj car;
  car.zpos = 10;
  EXPECT_DOUBLE_EQ(car.GetCarRoadPush_Player(1), car.GetCarRoadPush_Racer(1));
  Achievements::testFunctions.numNitroOvertakes = 5;
  car.colFlag_isPlayer = true;
  car.ResetTurbo();
  car.turboChargeLevel = 1;
  car.UpdateTurboOld(true);
  EXPECT_EQ(Achievements::testFunctions.numNitroOvertakes, 5);
}

}  // namespace
