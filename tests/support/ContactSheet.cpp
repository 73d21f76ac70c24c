// Tiles screenshots into one contact sheet, half size, a given number to a
// row, and checks each picture shows something of its own: a 640 x 480
// picture, not one flat colour, and not the same as another picture of the
// sheet (a screen that did not come up shows the one before it).
//   tw_contact_sheet SHEET.png COLUMNS A.png B.png ...
// Exits 1 naming each picture that fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Png.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kGap = 8;

// The share of the picture its commonest colour covers.
double FlatShare(const pf::BitmapData& b) {
  std::map<std::uint32_t, int> count;
  int most = 0;
  for (int y = 0; y < b.height(); y += 2)
    for (int x = 0; x < b.width(); x += 2) most = std::max(most, ++count[b.getPixel(x, y)]);
  return double(most) / double((b.width() / 2) * (b.height() / 2));
}

// The share of sampled pixels two pictures share exactly.
double SameShare(const pf::BitmapData& a, const pf::BitmapData& b) {
  int same = 0, all = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) {
      same += a.getPixel(x, y) == b.getPixel(x, y);
      all++;
    }
  return double(same) / all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SHEET.png COLUMNS PICTURE.png...\n", argv[0]);
    return 2;
  }
  const int columns = std::max(1, std::atoi(argv[2]));
  std::vector<std::shared_ptr<pf::BitmapData>> pictures;
  std::vector<std::string> names;
  bool ok = true;
  for (int i = 3; i < argc; i++) {
    std::string why;
    auto p = pf::png::Read(argv[i], &why);
    if (!p || p->width() != kWidth || p->height() != kHeight) {
      std::fprintf(stderr, "%s: not a %d x %d picture %s\n", argv[i], kWidth, kHeight, why.c_str());
      ok = false;
      continue;
    }
    if (double flat = FlatShare(*p); flat > 0.9) {
      std::fprintf(stderr, "%s: %.0f%% one colour\n", argv[i], 100 * flat);
      ok = false;
    }
    for (std::size_t j = 0; j < pictures.size(); j++)
      if (double same = SameShare(*p, *pictures[j]); same > 0.97) {
        std::fprintf(stderr, "%s: the same picture as %s (%.0f%%)\n", argv[i], names[j].c_str(), 100 * same);
        ok = false;
      }
    pictures.push_back(p);
    names.push_back(argv[i]);
  }
  const int n = int(pictures.size()), rows = (n + columns - 1) / columns;
  const int cell = kWidth / 2 + kGap, cellH = kHeight / 2 + kGap;
  pf::BitmapData sheet(std::max(1, std::min(n, columns) * cell + kGap), std::max(1, rows * cellH + kGap),
                       false, 0xFF30343A);
  for (int i = 0; i < n; i++) {
    pf::Matrix m;
    m.scale(0.5, 0.5);
    m.translate(kGap + (i % columns) * cell, kGap + (i / columns) * cellH);
    sheet.draw(*pictures[std::size_t(i)], &m, nullptr, pf::BlendMode::Normal, nullptr, true);
  }
  std::string why;
  if (!pf::png::Write(sheet, argv[1], &why)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  return ok ? 0 : 1;
}
