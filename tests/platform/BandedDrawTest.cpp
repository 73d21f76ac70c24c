// Drawing shared out in bands of rows: the worker pool runs every job once
// whatever its size, and a recorded draw list played in bands on several
// threads paints exactly the pixels of the same drawing done in order on
// one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapFill.h"
#include "platform/DrawList.h"
#include "platform/Raster.h"
#include "platform/WorkerPool.h"

namespace {

struct PoolThreads {
  explicit PoolThreads(int n) { pf::WorkerPool::SetThreads(n); }
  ~PoolThreads() { pf::WorkerPool::SetThreads(0); }
};

TEST(WorkerPool, RunsEveryJobOnceForAnyCountAndThreads) {
  for (int threads : {1, 2, 3, 6}) {
    PoolThreads use(threads);
    for (int count : {0, 1, 2, 5, 20, 97}) {
      std::vector<std::atomic<int>> runs(std::size_t(count) + 1);
      for (int round = 0; round < 3; round++)
        pf::WorkerPool::Run(count, [&](int i) { runs[std::size_t(i)]++; });
      for (int i = 0; i < count; i++)
        EXPECT_EQ(runs[std::size_t(i)], 3) << threads << " threads, job " << i << " of " << count;
      EXPECT_EQ(runs[std::size_t(count)], 0);
    }
  }
}

// A bitmap of varied, partly transparent pixels, so that sampling shows.
std::shared_ptr<pf::BitmapData> Pattern(int w, int h, int seed, bool opaque = false) {
  auto b = std::make_shared<pf::BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      std::uint32_t a = std::uint32_t((x * 37 + y * 11 + seed * 5) % 256);
      if ((x + y + seed) % 7 == 0) a = 0;
      if ((x * y + seed) % 5 == 0 || opaque) a = 255;
      b->setPixel32(x, y,
                    (a << 24) | std::uint32_t((x * 9 + seed) % 256) << 16 |
                        std::uint32_t((y * 13) % 256) << 8 | std::uint32_t((x + y) * 3 % 256));
    }
  return b;
}

// One drawing of the busy kind the scene makes: fills, sprites moved by
// fractions, scaled, turned, mirrored, tinted and added, and rectangles.
struct Drawing {
  pf::BitmapFillList fills;
  std::vector<std::shared_ptr<pf::BitmapData>> sprites;
  struct Sprite {
    int which;
    pf::Matrix m;
    pf::ColorTransform ct;
    bool tinted;
    pf::BlendMode blend;
    bool smooth;
  };
  std::vector<Sprite> placed;

  Drawing() {
    auto sky = Pattern(64, 480, 1, true), floor = Pattern(256, 16, 2);
    for (int i = 0; i < 3; i++) sprites.push_back(Pattern(30 + 17 * i, 25 + 9 * i, 3 + i));
    fills.add({0, 0, 640, 480}, sky, pf::Matrix{10, 0, 0, 1, 0, 0}, true, false);
    for (int y = 300; y < 480; y += 3) {
      double s = 0.5 + (y - 300) / 60.0;
      fills.add({0, double(y), 640, 3}, floor, pf::Matrix{s, 0, 0, 1, -13.25 * s, double(y) - 2}, true, true);
    }
    for (int i = 0; i < 60; i++) {
      Sprite p{i % 3,     {}, {}, i % 4 == 0, i % 9 == 0 ? pf::BlendMode::Add : pf::BlendMode::Normal,
               i % 5 != 0};
      p.m.scale(0.6 + (i % 7) * 0.3, 0.6 + (i % 5) * 0.35);
      if (i % 3 == 1) p.m.rotate(0.3 * i);
      if (i % 8 == 0) p.m.scale(-1, 1);
      p.m.translate(-40 + i * 11.37, -30 + (i * 53) % 520 + 0.41);
      p.ct.redOffset = 30;
      p.ct.alphaMultiplier = 0.7;
      placed.push_back(p);
    }
    // Art prepared for copies, with see-through margins that differ by row:
    // its smoothed draws leave out see-through columns and share their
    // columns between bands.
    auto art = Pattern(48, 40, 7);
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 48; x++)
        if (x < (y * 7) % 19 || x >= 48 - (y * 5) % 13 || (y >= 20 && y < 23)) art->data()[y * 48 + x] = 0;
    art->prepareForCopy();
    sprites.push_back(art);
    for (int i = 0; i < 12; i++) {
      Sprite p{3, {}, {}, i % 3 == 0, pf::BlendMode::Normal, true};
      p.m.scale((i % 2 ? -1 : 1) * (0.45 + 0.4 * i), 0.5 + 0.3 * i);
      p.m.translate(20 + i * 51.3, 10 + (i * 97) % 430 + 0.37);
      p.ct.greenMultiplier = 0.5;
      placed.push_back(p);
    }
  }

  // In order, straight into the target.
  void direct(pf::BitmapData& target) const {
    fills.drawInto(target);
    for (std::size_t i = 0; i < placed.size(); i++) {
      const Sprite& p = placed[i];
      target.draw(*sprites[std::size_t(p.which)], &p.m, p.tinted ? &p.ct : nullptr, p.blend, nullptr,
                  p.smooth);
      if (i % 10 == 0) target.fillRect({i * 7.5, i * 5.0, 33.3, 21.7}, 0x80FF00FFu);
    }
  }

  void record(pf::DrawList& list) const {
    list.fills(fills);
    for (std::size_t i = 0; i < placed.size(); i++) {
      const Sprite& p = placed[i];
      list.draw(sprites[std::size_t(p.which)], p.m, p.tinted ? &p.ct : nullptr, p.blend, p.smooth);
      if (i % 10 == 0) list.fillRect({i * 7.5, i * 5.0, 33.3, 21.7}, 0x80FF00FFu);
    }
  }
};

bool SamePixels(const pf::BitmapData& a, const pf::BitmapData& b) {
  return std::memcmp(a.data(), b.data(), std::size_t(a.width()) * a.height() * 4) == 0;
}

TEST(DrawList, BandsOnAnyNumberOfThreadsPaintThePixelsOfOnePass) {
  for (bool wide : {true, false}) {
    pf::raster::SetWideKernels(wide);
    Drawing drawing;
    pf::BitmapData expected(640, 480, true, 0);
    drawing.direct(expected);
    for (int threads : {1, 2, 4, 6}) {
      PoolThreads use(threads);
      // Played again and again: from the second time the fills, which
      // cover the target, are kept from the time before.
      pf::BitmapData got(640, 480, true, 0);
      Drawing again;
      for (int round = 0; round < 3; round++) {
        pf::DrawList list;
        again.record(list);
        std::uint64_t before = got.version();
        list.playInto(got);
        EXPECT_TRUE(list.empty());
        EXPECT_NE(got.version(), before) << "the change is counted";
        EXPECT_TRUE(SamePixels(got, expected)) << threads << " threads, round " << round << ", wide " << wide;
      }
    }
  }
  pf::raster::SetWideKernels(true);
}

TEST(DrawList, AnOpaqueTargetAndOneBandPaintTheSame) {
  Drawing drawing;
  pf::BitmapData expected(640, 480, false, 0), got(640, 480, false, 0);
  drawing.direct(expected);
  pf::DrawList list;
  list.banded = false;
  drawing.record(list);
  list.playInto(got);
  EXPECT_TRUE(SamePixels(got, expected));
}

}  // namespace
