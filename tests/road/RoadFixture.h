#pragma once
// A clean road-building state: the road-block parameter definitions over
// empty objects data, empty road-data catalogues and a seeded random source.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "core/ExternalData.h"
#include "core/ObjectParameters.h"
#include "platform/Random.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"

class RoadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadData::Clear();
    ASSERT_TRUE(ExternalData::xml.load_string("<data />"));
    ObjectParameters::current.LoadObjectParams();
    RoadBlock_RegisterSchema(ObjectParameters::current);
    pf::Random::Seed(7);
  }
  void TearDown() override {
    RoadData::Clear();
    ExternalData::Load(nullptr);
    ObjectParameters::current.LoadObjectParams();
  }

  // Replaces the blocks by those of a road element's body.
  void Read(const std::string& body) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<road>" + body + "</road>").c_str()));
    blocks.clear();
    RoadBlock_AppendFromXML(doc.child("road"), blocks);
  }
  // Reads and builds the road.
  void Build(const std::string& body, int laps = 1) {
    Read(body);
    road.CreateRoadFromBlocks(blocks, laps);
  }

  // A billboard and the group of its own name.
  static void AddBillboard(const std::string& name, bool useXFlip = true) {
    BillboardDef def;
    def.name = name;
    def.useXFlip = useXFlip;
    RoadData::AddBillboard(def);
    AddGroup(name, {name.c_str()});
  }
  static void AddGroup(const std::string& name, std::initializer_list<const char*> members) {
    BillboardGroup g;
    g.name = name;
    for (const char* m : members) g.AddBillboard(m);
    RoadData::AddBillboardGroup(g);
  }

  RoadBlocks blocks;
  Road road;
};
