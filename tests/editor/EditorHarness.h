#pragma once
// The editor as a debug build runs it: the game brought up headless on a
// 1200 x 480 stage with the debug flag on, a run started and SPACE pressed,
// so each test starts in the open editor. Input goes through the backend a
// frame at a time, as a script's would; each frame runs the key update and
// the gameplay tick (which updates the editor), then the editor's drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/AppRoot.h"
#include "core/BuildFlags.h"
#include "core/Defs.h"
#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "game/Upcalls.h"
#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "support/RunFixture.h"

// A mode that counts the shell's calls on it, standing in for a mode of
// class Mode.
template <class Mode = EditMode_Base>
class SpyModeOf : public Mode {
 public:
  int entered = 0, exited = 0, updates = 0, downs = 0, wheels = 0, renders = 0;
  void EnterMode() override {
    EditMode_Base::EnterMode();
    entered++;
  }
  void ExitMode() override { exited++; }
  void Update() override { updates++; }
  void OnMouseDown(const pf::MouseEvent* e) override {
    this->GetMousePositions(e);
    downs++;
  }
  void OnMouseWheel(std::int32_t) override { wheels++; }
  void Render(pf::BitmapData&) override { renders++; }
};
using SpyMode = SpyModeOf<>;

class EditorHarness : public RunFixture {
 public:
  // The texts of the HUD, in the order they were added.
  static std::vector<std::string> HudTexts() {
    std::vector<std::string> out;
    if (!PhysEditor::hudMC) return out;
    for (auto& child : PhysEditor::hudMC->children())
      if (auto* field = dynamic_cast<pf::TextField*>(child.get())) out.push_back(field->text());
    return out;
  }

 protected:
  void SetUp() override {
    BuildFlags::usedebug = true;
    PhysEditor::Reset();
    PhysEditor::ConnectToGame();
    RunFixture::SetUp();
    stage_->addChild(root_);
    AppRoot::theStage = stage_.get();
    AppRoot::theRoot = root_.get();
    Game::main = root_.get();
    KeyReader::InitOnce(stage_.get());
    MouseControl::InitOnce(stage_.get());
    loop_ = stage_->addEventListener(pf::EventType::ENTER_FRAME, [](pf::Event&) {
      KeyReader::UpdateOncePerFrame();
      Game::UpdateGameplay();
    });
    Game::StartLevel();
    Frames(2);
    Press(KeyReader::KEY_SPACE);
    ASSERT_TRUE(PhysEditor::IsOpen());
  }
  void TearDown() override {
    stage_->removeEventListener(loop_);
    PhysEditor::Reset();
    Upcalls::ClearAll();
    MouseControl::SetWheelHandler(nullptr);
    Game::main = nullptr;
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
    BuildFlags::usedebug = false;
    RunFixture::TearDown();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; i++) runtime_.step();
  }
  // Events that arrive before the next frame.
  void Queue(pf::InputEvent e) { backend_.inject(runtime_.framesDone() + 1, std::move(e)); }
  void Key(pf::InputEvent::Kind kind, int code) {
    pf::InputEvent e;
    e.kind = kind;
    e.keyCode = code;
    Queue(e);
  }
  void Down(int code) { Key(pf::InputEvent::Kind::KeyDown, code); }
  void Up(int code) { Key(pf::InputEvent::Kind::KeyUp, code); }
  // Down for one frame, then up (the up arrives with the next frame).
  void Press(int code) {
    Down(code);
    Frames();
    Up(code);
  }
  void Mouse(pf::InputEvent::Kind kind, double x, double y, int delta = 0) {
    pf::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.delta = delta;
    Queue(e);
  }
  void MoveTo(double x, double y) {
    Mouse(pf::InputEvent::Kind::MouseMove, x, y);
    Frames();
  }
  void Click(double x, double y) {
    Mouse(pf::InputEvent::Kind::MouseDown, x, y);
    Mouse(pf::InputEvent::Kind::MouseUp, x, y);
    Frames();
  }
  void Wheel(double x, double y, int delta) {
    Mouse(pf::InputEvent::Kind::MouseWheel, x, y, delta);
    Frames();
  }
  void Type(const std::string& text) {
    pf::InputEvent e;
    e.kind = pf::InputEvent::Kind::Text;
    e.text = text;
    Queue(e);
    Frames();
  }
  const std::string& Clipboard() const { return backend_.clipboard(); }
  std::uint32_t ScreenPixel(int x, int y) const { return EditorDraw::screenBD->getPixel32(x, y) & 0xFFFFFF; }
  // Puts a counting mode in the slot and makes it current.
  template <class Mode>
  std::shared_ptr<SpyModeOf<Mode>> Spy(std::shared_ptr<Mode>& slot, std::int32_t mode) {
    auto spy = std::make_shared<SpyModeOf<Mode>>();
    slot = spy;
    PhysEditor::SetEditMode(mode);
    return spy;
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>(Defs::editor_total_w, Defs::displayarea_h);
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
  pf::HeadlessBackend backend_;
  pf::Runtime runtime_{backend_, *stage_};
  pf::ListenerId loop_ = 0;
};
