// A busy game frame composed into the 640 x 480 screen bitmap: the
// background, 150 sprites of about 100 x 100 by plain copy, 40 turned and
// scaled with smoothing, 20 with a colour transform and 30 lines of bitmap
// font text. The plain copies are also composed with Cairo image surfaces
// and with pixman's OVER directly, as references (goal: at most 0.45x
// Cairo's time), and the whole frame and the turned sprites (40, 200 and
// 1000 of them) run today's paths (no wide kernels) beside them. The frame
// and the plain copies are also drawn as the scene renderer draws now:
// recorded and painted in bands on the worker pool, the text's glyphs as
// well, against the same on one thread.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SideBySide.h"
#include "core/GraphicObjects.h"
#include "core/TextRenderer.h"
#include "platform/Bitmap.h"
#include "platform/DrawList.h"
#include "platform/Raster.h"
#include "platform/WorkerPool.h"

namespace {

struct Sprite {
  int frame;
  double x, y, scale, rot;
};

struct Scene {
  DisplayObj* critter = nullptr;
  std::shared_ptr<pf::BitmapData> background;
  std::vector<Sprite> copies, turned, tinted, manyTurned;
  std::vector<std::string> lines;
  pf::ColorTransform tint{0.6, 0.3, 1, 0.9, 40, 0, 60, 0};

  Scene() {
    GraphicObjects::InitOnce();
    critter = GraphicObjects::GetDisplayObjByName("Test_Critter");
    background = std::make_shared<pf::BitmapData>(640, 480, false, 0);
    for (int y = 0; y < 480; y++)
      background->fillRect({0, double(y), 640, 1}, 0xFF000000u | (std::uint32_t(0x60 + y / 4) << 8) | 0xF0);
    std::uint32_t seed = 12345;
    auto next = [&seed](double lo, double hi) {
      seed = seed * 1103515245u + 12345u;
      return lo + (hi - lo) * double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    auto make = [&](int n, bool turn) {
      std::vector<Sprite> v;
      for (int i = 0; i < n; i++)
        v.push_back({i % 3, double(int(next(-30, 670))), double(int(next(-30, 510))),
                     turn ? next(0.6, 1.4) : 1, turn ? next(-3.1, 3.1) : 0});
      return v;
    };
    copies = make(150, false);
    turned = make(40, true);
    manyTurned = make(1000, true);
    tinted = make(20, false);
    for (int i = 0; i < 30; i++)
      lines.push_back("Line " + std::to_string(i) + ": the quick brown fox jumps over 12 dogs!");
  }

  void plainCopies(pf::BitmapData& screen) const {
    for (auto& s : copies) critter->RenderAt(s.frame, screen, s.x, s.y);
  }

  // The same placements as RenderAt and RenderAtRotScaled, recorded.
  void recordCopies(pf::DrawList& list) const {
    for (auto& s : copies) {
      const DisplayObjFrame* fr = critter->GetFrame(s.frame);
      pf::Matrix m;
      m.translate(pf::raster::Snap(s.x + fr->xoffset), pf::raster::Snap(s.y + fr->yoffset));
      list.draw(fr->bitmapData, m, nullptr, pf::BlendMode::Normal, false);
    }
  }
  void recordTurned(pf::DrawList& list, const Sprite& s, const pf::ColorTransform* ct, bool smooth) const {
    const DisplayObjFrame* fr = critter->GetFrame(s.frame);
    pf::Matrix m;
    if (s.rot != 0) {
      m.translate(fr->xoffset, fr->yoffset);
      m.rotate(s.rot);
      m.translate(-fr->xoffset, -fr->yoffset);
    }
    m.scale(s.scale, s.scale);
    m.translate(s.x + fr->xoffset * s.scale, s.y + fr->yoffset * s.scale);
    list.draw(fr->bitmapData, m, ct, pf::BlendMode::Normal, smooth);
  }
  void text(pf::BitmapData& screen) const {
    for (int i = 0; i < int(lines.size()); i++)
      TextRenderer::RenderAt(screen, 8, 4 + 15.0 * i, lines[i], 0, 1, TextRenderer::JUSTIFY_LEFT);
  }
  // The glyphs as TextRenderer::RenderAt places them (left justified, the
  // lines plain ASCII), recorded.
  void recordText(pf::DrawList& list) const {
    DisplayObj* font = GraphicObjects::fontDobj.get();
    for (int i = 0; i < int(lines.size()); i++) {
      double x = 8, y = 4 + 15.0 * i;
      for (unsigned char c : lines[i]) {
        const DisplayObjFrame* fr = font->GetFrame(c);
        if (fr && fr->bitmapData) {
          pf::Matrix m;
          m.translate(x + fr->xoffset, y + fr->yoffset);
          list.draw(fr->bitmapData, m, nullptr, pf::BlendMode::Normal, false);
        }
        x += double(font->GetWidth(c) + TextRenderer::xspacing_offset);
      }
    }
  }
  void banded(pf::BitmapData& screen, pf::DrawList& list, bool textInBands = true) const {
    list.draw(background, pf::Matrix{}, nullptr, pf::BlendMode::Normal, false);
    recordCopies(list);
    for (auto& s : turned) recordTurned(list, s, nullptr, true);
    for (auto& s : tinted) recordTurned(list, {s.frame, s.x, s.y, 1, 0}, &tint, false);
    if (textInBands) recordText(list);
    list.playInto(screen);
    if (!textInBands) text(screen);
  }

  void whole(pf::BitmapData& screen) const {
    screen.copyPixels(*background, background->rect(), {0, 0});
    plainCopies(screen);
    for (auto& s : turned)
      critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, s.scale, s.rot, nullptr, true);
    for (auto& s : tinted) critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, 1, 0, &tint);
    for (int i = 0; i < int(lines.size()); i++)
      TextRenderer::RenderAt(screen, 8, 4 + 15.0 * i, lines[i], 0, 1, TextRenderer::JUSTIFY_LEFT);
  }
};

const Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Goal: at most 1.0 ms.
void BM_WholeFrame(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  bench::SideBySide(
      state,
      [&] {
        pf::raster::SetWideKernels(true);
        scene.whole(screen);
      },
      [&] {
        pf::raster::SetWideKernels(false);
        scene.whole(screen);
      });
  pf::raster::SetWideKernels(true);
  state.SetLabel("ratio: x today's paths, goal <= 1000 us");
}
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame recorded and painted in bands on the worker pool, against
// the same list on one thread; same_pixels: 1 when it is the picture of the
// frame drawn straight; text_after_us: the bands with the text drawn
// straight after them on the calling thread. Goal: at most 800 us (ours_us).
void BM_WholeFrame_Banded(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0), straight(640, 480, false, 0);
  pf::DrawList list;
  bench::SideBySide(
      state,
      [&] {
        list.banded = true;
        scene.banded(screen, list);
      },
      [&] {
        list.banded = false;
        scene.banded(screen, list);
      });
  scene.whole(straight);
  list.banded = true;
  scene.banded(screen, list);
  bool same = std::memcmp(screen.data(), straight.data(), 640 * 480 * 4) == 0;
  scene.banded(screen, list, false);
  same = same && std::memcmp(screen.data(), straight.data(), 640 * 480 * 4) == 0;
  std::vector<double> after;
  for (int i = 0; i < 200; i++) {
    auto t0 = std::chrono::steady_clock::now();
    scene.banded(screen, list, false);
    after.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["text_after_us"] = bench::Median(after);
  state.counters["same_pixels"] = same;
  state.counters["threads"] = pf::WorkerPool::Threads();
  state.SetLabel("ratio: x one thread, goal: ours_us <= 800");
}
BENCHMARK(BM_WholeFrame_Banded)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first n of a thousand turned and scaled sprites.
void BM_TurnedSprites(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  std::size_t n = std::size_t(state.range(0));
  auto draw = [&] {
    for (std::size_t i = 0; i < n; i++) {
      const Sprite& s = scene.manyTurned[i];
      scene.critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, s.scale, s.rot, nullptr, true);
    }
  };
  bench::SideBySide(
      state,
      [&] {
        pf::raster::SetWideKernels(true);
        draw();
      },
      [&] {
        pf::raster::SetWideKernels(false);
        draw();
      });
  pf::raster::SetWideKernels(true);
  state.counters["sprites"] = double(n);
  state.SetLabel("ratio: x today's paths");
}
BENCHMARK(BM_TurnedSprites)->Arg(40)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same sprites scaled but not turned, as the scene's objects are.
void BM_ScaledSprites(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  std::size_t n = std::size_t(state.range(0));
  auto draw = [&] {
    for (std::size_t i = 0; i < n; i++) {
      const Sprite& s = scene.manyTurned[i];
      scene.critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, s.scale, 0, nullptr, true);
    }
  };
  bench::SideBySide(
      state,
      [&] {
        pf::raster::SetWideKernels(true);
        draw();
      },
      [&] {
        pf::raster::SetWideKernels(false);
        draw();
      });
  pf::raster::SetWideKernels(true);
  state.counters["sprites"] = double(n);
  state.SetLabel("ratio: x today's paths");
}
BENCHMARK(BM_ScaledSprites)->Arg(40)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain copies through Cairo image surfaces, one paint a sprite.
struct CairoCopies {
  std::vector<cairo_surface_t*> frames;
  cairo_surface_t* target;
  cairo_t* cr;
  CairoCopies(const Scene& scene, pf::BitmapData& screen) {
    for (int f = 0; f < 3; f++) {
      auto bmp = scene.critter->GetBitmapData(f);
      frames.push_back(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bmp->data()),
                                                           CAIRO_FORMAT_ARGB32, bmp->width(), bmp->height(),
                                                           bmp->width() * 4));
    }
    target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(screen.data()),
                                                 CAIRO_FORMAT_ARGB32, 640, 480, 640 * 4);
    cr = cairo_create(target);
  }
  ~CairoCopies() {
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    for (auto* f : frames) cairo_surface_destroy(f);
  }
  void draw(const Scene& scene) {
    for (auto& s : scene.copies) {
      cairo_set_source_surface(cr, frames[std::size_t(s.frame)], s.x + scene.critter->GetXOffset(s.frame),
                               s.y + scene.critter->GetYOffset(s.frame));
      cairo_paint(cr);
    }
    cairo_surface_flush(target);
  }
};

// The same through pixman's OVER directly.
struct PixmanCopies {
  std::vector<pixman_image_t*> frames;
  pixman_image_t* target;
  PixmanCopies(const Scene& scene, pf::BitmapData& screen) {
    for (int f = 0; f < 3; f++) {
      auto bmp = scene.critter->GetBitmapData(f);
      frames.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, bmp->width(), bmp->height(), bmp->data(),
                                                bmp->width() * 4));
    }
    target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 640, 480, screen.data(), 640 * 4);
  }
  ~PixmanCopies() {
    pixman_image_unref(target);
    for (auto* f : frames) pixman_image_unref(f);
  }
  void draw(const Scene& scene) {
    for (auto& s : scene.copies) {
      auto bmp = scene.critter->GetBitmapData(s.frame);
      pixman_image_composite32(PIXMAN_OP_OVER, frames[std::size_t(s.frame)], nullptr, target, 0, 0, 0, 0,
                               int(s.x + scene.critter->GetXOffset(s.frame)),
                               int(s.y + scene.critter->GetYOffset(s.frame)), bmp->width(), bmp->height());
    }
  }
};

// Goal: at most 0.45x Cairo's time.
void BM_PlainCopies_AgainstCairo(benchmark::State& state) {
  const Scene& scene = TheScene();
  // One target for both, as a frame has.
  pf::BitmapData screen(640, 480, false, 0);
  screen.copyPixels(*scene.background, scene.background->rect(), {0, 0});
  CairoCopies cairo(scene, screen);
  bench::SideBySide(
      state, [&] { scene.plainCopies(screen); }, [&] { cairo.draw(scene); });
  state.SetLabel("ratio: x Cairo, goal <= 0.45");
}
BENCHMARK(BM_PlainCopies_AgainstCairo)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain copies recorded and painted in bands, as the scene renderer
// draws now, against the same Cairo paints. Goal: at most 0.45x Cairo's time.
void BM_PlainCopies_Banded_AgainstCairo(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  screen.copyPixels(*scene.background, scene.background->rect(), {0, 0});
  CairoCopies cairo(scene, screen);
  pf::DrawList list;
  bench::SideBySide(
      state,
      [&] {
        scene.recordCopies(list);
        list.playInto(screen);
      },
      [&] { cairo.draw(scene); });
  state.counters["threads"] = pf::WorkerPool::Threads();
  state.SetLabel("ratio: x Cairo, goal <= 0.45");
}
BENCHMARK(BM_PlainCopies_Banded_AgainstCairo)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlainCopies_AgainstPixman(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  screen.copyPixels(*scene.background, scene.background->rect(), {0, 0});
  PixmanCopies pixman(scene, screen);
  bench::SideBySide(
      state, [&] { scene.plainCopies(screen); }, [&] { pixman.draw(scene); });
  state.SetLabel("ratio: x pixman");
}
BENCHMARK(BM_PlainCopies_AgainstPixman)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The parts of the frame on their own, to see where the time goes.
void BM_Part(benchmark::State& state) {
  const Scene& scene = TheScene();
  pf::BitmapData screen(640, 480, false, 0);
  screen.copyPixels(*scene.background, scene.background->rect(), {0, 0});
  int part = int(state.range(0));
  for (auto _ : state) {
    switch (part) {
      case 0: screen.copyPixels(*scene.background, scene.background->rect(), {0, 0}); break;
      case 1:
        for (auto& s : scene.turned)
          scene.critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, s.scale, s.rot, nullptr, true);
        break;
      case 2:
        for (auto& s : scene.tinted)
          scene.critter->RenderAtRotScaled(s.frame, screen, s.x, s.y, 1, 0, &scene.tint);
        break;
      default:
        for (int i = 0; i < int(scene.lines.size()); i++)
          TextRenderer::RenderAt(screen, 8, 4 + 15.0 * i, scene.lines[i], 0, 1, TextRenderer::JUSTIFY_LEFT);
        break;
    }
    benchmark::DoNotOptimize(screen.data());
  }
  const char* names[] = {"background", "turned+scaled", "colour transform", "text"};
  state.SetLabel(names[part]);
}
BENCHMARK(BM_Part)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
