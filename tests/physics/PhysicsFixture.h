#pragma once
// A small pool, an empty definition library, one material and a fresh world.
#include <gtest/gtest.h>

#include <memory>

#include "game/Game.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(4);
    Game::objectDefs = std::make_unique<PhysObjs>();
    Game::physMaterials = {{"test", 1, 0.5, 0.2}};
    PhysicsBase::InitPhysicsWorld();
  }
  void TearDown() override {
    PhysicsBase::Reset();
    Game::objectDefs.reset();
    Game::physMaterials.clear();
  }
};
