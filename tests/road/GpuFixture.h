#pragma once
// A stage with one software GPU layer, reached through the sponsor layer's
// root as the batcher reaches it, and the batcher switched on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Display.h"
#include "platform/Gpu.h"
#include "platform/SoftGpu.h"
#include "road/S3d.h"

class GpuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_unique<pf::Stage>();
    root = std::make_shared<pf::Sprite>();
    stage->addChild(root);
    s3d::stageRoot = root.get();
    pf::gpu::Layers(*stage).push_back(std::make_shared<pf::gpu::Layer>([this] {
      soft = std::make_shared<pf::gpu::SoftwareContext>();
      return soft;
    }));
    s3d::Reset();
    s3d::enabled = true;
  }
  void TearDown() override {
    s3d::Reset();
    s3d::enabled = false;
    pf::gpu::ClearLayers(*stage);
    s3d::stageRoot = nullptr;
  }
  // Sets the batcher up and checks that it finished with a context.
  void StartBatcher() {
    int calls = 0;
    s3d::InitOnce([&calls] { calls++; });
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(s3d::isInitialised);
    ASSERT_EQ(s3d::context, soft);
  }
  // A texture of one colour.
  std::shared_ptr<pf::gpu::Texture> Solid(std::uint32_t argb, int w = 4, int h = 4) {
    auto tex = soft->createTexture(w, h, pf::gpu::TextureFormat::Bgra, false);
    tex->uploadFromBitmapData(pf::BitmapData(w, h, true, argb));
    return tex;
  }

  std::unique_ptr<pf::Stage> stage;
  std::shared_ptr<pf::Sprite> root;
  std::shared_ptr<pf::gpu::SoftwareContext> soft;
};
