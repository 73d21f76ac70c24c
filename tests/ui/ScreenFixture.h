#pragma once
// The run brought up as in tests/game, with the screens connected and a
// stage holding the root for their clips; no screen yet.
#include <memory>
#include <string_view>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "platform/Display.h"
#include "support/RunFixture.h"
#include "ui/UI.h"

class ScreenFixture : public RunFixture {
 protected:
  void SetUp() override {
    UI::ConnectToGame();
    RunFixture::SetUp();
    UI::InitOnce();
    Audio::InitOnce();
    stage_->addChild(root_);
    AppRoot::theStage = stage_.get();
    AppRoot::theRoot = root_.get();
  }
  void TearDown() override {
    UI::InitOnce();
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
    RunFixture::TearDown();
  }

  // A named descendant of the current screen's clip ("generic.btn_Sound").
  static pf::DisplayObject* Find(std::string_view path) {
    auto* clip = dynamic_cast<pf::DisplayObjectContainer*>(UI::CurrentScreenClip());
    return clip ? clip->getChildByPath(path) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) stage_->advanceFrame();
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
};
