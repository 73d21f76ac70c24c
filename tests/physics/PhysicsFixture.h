#pragma once
// A small pool, an empty definition library, one material, a fresh world
// and the game's calls of the physics layer connected.
#include <gtest/gtest.h>

#include <memory>

#include "game/Game.h"
#include "game/Upcalls.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(4);
    Game::objectDefs = std::make_unique<PhysObjs>();
    Game::physMaterials = {{"test", 1, 0.5, 0.2}};
    PhysicsBase::ConnectToGame();
    PhysicsBase::InitPhysicsWorld();
  }
  void TearDown() override {
    PhysicsBase::Reset();
    Game::objectDefs.reset();
    Game::physMaterials.clear();
    Upcalls::ClearAll();
  }
};
