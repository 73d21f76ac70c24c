// The stage composed and shown as in play: the 640 x 480 screen bitmap the
// scene is drawn into, in the game screen's container under the root clip,
// covering the stage; the headless backend shows the frame. The reference
// is one memcpy of the frame's 1.2 MB in the same run (goal: compose plus
// present at most 2x it). "Today" is the whole-tree path: the frame cleared,
// the bitmap blended over it, and the frame copied by the present.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "SideBySide.h"
#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"

namespace {

struct Tree {
  std::shared_ptr<pf::Stage> stage = std::make_shared<pf::Stage>(640, 480);
  std::shared_ptr<pf::BitmapData> screen = std::make_shared<pf::BitmapData>(640, 480, true, 0);
  pf::BitmapData frame{640, 480, false, 0};
  pf::BitmapData copy{640, 480, false, 0};
  pf::HeadlessBackend backend;

  Tree() {
    for (int y = 0; y < 480; y++)
      screen->fillRect({0, double(y), 640, 1}, 0xFF000000u | (std::uint32_t(0x60 + y / 4) << 8) | 0xF0);
    auto root = std::make_shared<pf::Sprite>();
    auto gameScreen = std::make_shared<pf::Sprite>();
    gameScreen->addChild(std::make_shared<pf::Bitmap>(screen));
    root->addChild(gameScreen);
    stage->addChild(root);
  }
  void memcpyFrame() { std::memcpy(copy.data(), screen->data(), 640 * 480 * 4); }
};

void BM_ComposeAndPresent(benchmark::State& state) {
  Tree t;
  t.stage->straightCompose = true;
  bench::SideBySide(
      state,
      [&] {
        t.stage->renderTo(t.frame);
        t.backend.present(t.frame);
      },
      [&] { t.memcpyFrame(); });
  state.SetLabel("ratio: x one memcpy, goal <= 2");
}
BENCHMARK(BM_ComposeAndPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComposeAndPresent_Today(benchmark::State& state) {
  Tree t;
  t.stage->straightCompose = false;
  bench::SideBySide(
      state,
      [&] {
        t.stage->renderTo(t.frame);
        std::memcpy(t.copy.data(), t.frame.data(), 640 * 480 * 4);  // the present's copy
      },
      [&] { t.memcpyFrame(); });
  state.SetLabel("ratio: x one memcpy");
}
BENCHMARK(BM_ComposeAndPresent_Today)->UseManualTime()->Unit(benchmark::kMicrosecond);

// fillRect of the whole frame against a memset of it.
void BM_FillRect(benchmark::State& state) {
  pf::BitmapData bmp(640, 480, true, 0);
  pf::BitmapData other(640, 480, true, 0);
  bench::SideBySide(
      state, [&] { bmp.fillRect(bmp.rect(), 0xFF336699u); },
      [&] { std::memset(other.data(), 0x33, 640 * 480 * 4); });
  state.SetLabel("ratio: x memset");
}
BENCHMARK(BM_FillRect)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
