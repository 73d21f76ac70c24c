#include "platform/Runtime.h"

#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/QuitSignals.h"

namespace pf {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(Backend& backend, Stage& stage)
    : backend_(backend), stage_(stage), frameBmp_(stage.stageWidth(), stage.stageHeight(), false, 0) {
  g_current = this;
  Clock::SetSource([this] { return backend_.now(); });
}

Runtime::~Runtime() {
  // Requests still under way end with the run, their completions unrun.
  http::CancelAll();
  if (g_current == this) g_current = nullptr;
  Clock::SetSource(nullptr);
}

Runtime* Runtime::Current() { return g_current; }

void Runtime::deliver(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown: stage_.deliverKey(true, e.keyCode, e.shift, e.ctrl); break;
    case K::KeyUp: stage_.deliverKey(false, e.keyCode, e.shift, e.ctrl); break;
    case K::Text: stage_.deliverText(e.text); break;
    case K::MouseMove: stage_.deliverMouseMove(e.x, e.y); break;
    case K::MouseDown: stage_.deliverMouseButton(true, e.x, e.y); break;
    case K::MouseUp: stage_.deliverMouseButton(false, e.x, e.y); break;
    case K::MouseWheel: stage_.deliverMouseWheel(e.delta, stage_.mouseX(), stage_.mouseY()); break;
    case K::Quit: quit_ = true; break;
  }
}

void Runtime::step() {
  std::int64_t n = frame_ + 1;
  input_.clear();
  backend_.collectInput(n, input_);
  for (auto& e : input_) deliver(e);
  // Replies that arrived since the last frame are handled between frames.
  http::Poll();
  stage_.advanceFrame();
  // An unchanged tree leaves the last picture up: nothing to compose or show,
  // unless the window lost what it showed.
  bool drawn = stage_.renderIfChanged(frameBmp_);
  if (backend_.takeRepaint()) {
    presents_++;
    backend_.present(frameBmp_);
  } else if (drawn) {
    presents_++;
    backend_.presentAreas(frameBmp_, stage_.drawnAreas());
  }
  frame_ = n;
  for (auto& fn : frameDone_) fn(n, frameBmp_);
  backend_.waitNextFrame(stage_.frameRate);
}

void Runtime::run(std::int64_t maxFrames) {
  while (!quit_ && (maxFrames < 0 || frame_ < maxFrames)) {
    if (QuitSignalled()) {
      quit_ = true;
      break;
    }
    step();
  }
}

}  // namespace pf
