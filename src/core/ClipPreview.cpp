/*
 * Turns library clips into PNG stills for looking at the art. Both entry points load clips through
 * one helper into DisplayObj frame caches, paint them into a single opaque bitmap and write that
 * out at the end. The contact sheet goes over the frames twice, first to size the cells and then
 * to fill them. The scene is painted back to front with no depth test, so sky, sun, clouds,
 * scenery, floor and props must stay in that order. A failed load or save returns false with the
 * reason in error, which may be null.
 */
#include "core/ClipPreview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/DisplayObj.h"
#include "platform/Library.h"
#include "platform/Png.h"
#include "platform/TextField.h"

namespace {

std::unique_ptr<DisplayObj> Cache(const std::string& className, std::int32_t flags, std::string* error) {
  auto clip = pf::Library::Create(className);
  if (!clip) {
    std::string why = "the library has no class " + className;
    // A class the library does have failed for some other reason, so Check gets the chance to
    // replace the "no class" text.
    if (pf::Library::Has(className)) pf::Library::Check(className, &why);
    if (error) *error = why;
    return nullptr;
  }
  return std::make_unique<DisplayObj>(clip, 1, flags);
}

void Checkerboard(pf::BitmapData& bmp) {
  for (int y = 0; y < bmp.height(); y++) {
    std::uint32_t* row = bmp.row(y);
    // Squares of 8 pixels: (8, 0) sums to 1 and is grey, (8, 8) sums to 2 and is light.
    for (int x = 0; x < bmp.width(); x++) row[x] = ((x / 8 + y / 8) & 1) ? 0xFFCCCCCC : 0xFFF4F4F4;
  }
}

void Caption(pf::BitmapData& bmp, const std::string& text, double x, double y) {
  pf::TextField tf;
  pf::TextFormat style;
  style.size = 13;
  style.bold = true;
  style.color = 0x2B1A12;
  tf.setAutoSize(pf::TextFieldAutoSize::Left);
  tf.setTextFormat(style);
  tf.setText(text);
  pf::Matrix m;
  m.translate(x, y);
  bmp.draw(tf, &m, nullptr, pf::BlendMode::Normal, nullptr, true);
}

bool Save(const pf::BitmapData& bmp, const std::string& file, std::string* error) {
  std::string why;
  if (pf::png::Write(bmp, file, &why)) return true;
  if (error) *error = file + ": " + why;
  return false;
}

// The pixel (u, v) of a texture, u wrapped, blended between its two
// neighbours across u; premultiplied.
std::uint32_t SampleRow(const pf::BitmapData& tex, double u, int v) {
  int w = tex.width();
  double fu = std::floor(u);
  // C++ % keeps the sign, hence the second wrap: with w 4 and u -0.25, fu is -1, u0 is 3, u1 is 0
  // and t is 0.75. The width must not be 0, which Floor checks before calling.
  int u0 = ((int(fu) % w) + w) % w, u1 = (u0 + 1) % w;
  double t = u - fu;
  std::uint32_t a = tex.row(v)[u0], b = tex.row(v)[u1], out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    double c = ((a >> sh) & 255) * (1 - t) + ((b >> sh) & 255) * t;
    out |= std::uint32_t(std::lround(c)) << sh;
  }
  return out;
}

// The mock camera: depth 110, height 400, horizon (320, 300), a road 1000
// wide, 1000 strips 3 units apart.
constexpr int kStrips = 1000, kCamDepth = 110;
constexpr double kFov = 100, kZStep = 3, kCamHeight = 400, kHorizonX = 320, kHorizonY = 300, kHalfWidth = 500;
// The 1 keeps the divisor off zero at strip 0. Strip 75 gives 100 / 226, about 0.44 pixels per
// road unit.
double StripScale(int k) { return kFov / (1 + k * kZStep); }
double StripY(int k) { return kCamHeight * StripScale(k) + kHorizonY; }

// Fills the floor from the farthest strip to the nearest, each strip covering the rows between its
// own StripY and that of the next nearer one. Strips 58 to 148 take texB, which on screen means
// row 389 and below. The target must be at least 480 rows high, as rows are written directly.
void Floor(pf::BitmapData& bmp, const pf::BitmapData& texA, const pf::BitmapData& texB) {
  for (int k = kStrips - 1; k >= 1; k--) {
    int seg = kCamDepth + k;
    const pf::BitmapData& tex = (seg >= 168 && seg <= 258) ? texB : texA;
    int top = int(StripY(k)), bottom = std::min(480, int(StripY(k - 1)));
    // Far strips often share a row and near ones lie below the picture; both are skipped here,
    // which also keeps rows above zero for the divisions.
    if (bottom <= top || tex.width() == 0 || tex.height() == 0) continue;
    // Counts the strip's rows before the cut at 480, so the edges keep their true slope: strip 74
    // runs from 479 to 481, giving 2 rows though only one is drawn.
    double rows = int(StripY(k - 1)) - top;
    double left = kHorizonX - kHalfWidth * StripScale(k), right = kHorizonX + kHalfWidth * StripScale(k);
    double leftStep = (kHorizonX - kHalfWidth * StripScale(k - 1) - left) / rows;
    double rightStep = (kHorizonX + kHalfWidth * StripScale(k - 1) - right) / rows;
    int v = (seg * int(kZStep)) % tex.height();
    for (int y = top; y < bottom; y++, left += leftStep, right += rightStep) {
      if (y < 0) continue;
      double su = (right - left) / tex.width();
      std::uint32_t* row = bmp.row(y);
      // Maps the pixel's centre to a texel centre. The texture spans the road from left to right
      // once and repeats beyond it.
      for (int x = 0; x < bmp.width(); x++) row[x] = SampleRow(tex, (x + 0.5 - left) / su - 0.5, v);
    }
  }
}

struct Prop {
  const char* cls;
  int frame;  // 1-based
  double x;   // road units, 0 at the screen centre
  int strip;
};

// A few props per zone, listed far to near.
const std::vector<Prop>& ZoneProps(int zone) {
  // Drawn in list order, so a nearer prop placed before a farther one would be painted over by it.
  static const std::vector<Prop> props[6] = {
      {{"bb_rocks_big", 4, 1900, 560},
       {"bb_foliage", 3, -1400, 330},
       {"bb_foliage", 1, 800, 200},
       {"bb_foliage", 2, -500, 90},
       {"bb_foliage", 1, 420, 70}},
      {{"bb_foliage", 3, -1700, 480},
       {"bb_rocks_big", 1, 1300, 280},
       {"bb_foliage", 4, 300, 170},
       {"bb_foliage", 4, -560, 75}},
      {{"bb_rock_walls", 2, -1700, 520},
       {"bb_rocks_big", 2, 1400, 320},
       {"bb_foliage", 4, -800, 160},
       {"bb_rocks_big", 2, 560, 80}},
      {{"bb_rock_walls", 3, 1700, 500},
       {"bb_foliage", 5, -1200, 300},
       {"bb_rocks_big", 3, 700, 170},
       {"bb_foliage", 5, -420, 75}},
      {{"bb_rock_walls", 1, -1800, 540},
       {"bb_foliage", 6, 1200, 280},
       {"bb_rocks_big", 1, -700, 160},
       {"bb_foliage", 6, 480, 75}},
      {{"bb_rocks_big", 4, 1700, 480},
       {"bb_rocks_big", 1, -1300, 280},
       {"bb_foliage", 6, 640, 160},
       {"bb_foliage", 6, -460, 75}},
  };
  // The zone must be 1 to 6; WriteMockScene turns others away before it gets here.
  return props[zone - 1];
}

}  // namespace

bool ClipPreview::WriteClipSheet(const std::string& className, const std::string& file, std::ostream& out,
                                 std::string* error) {
  auto dobj = Cache(className, 0, error);
  if (!dobj) return false;
  const int n = dobj->GetNumFrames(), pad = 10, captionH = 22;
  int cellW = 140, cellH = 40;
  for (int f = 0; f < n; f++) {
    auto bmp = dobj->GetBitmapData(f);
    if (!bmp) continue;
    cellW = std::max(cellW, bmp->width() + 2 * pad);
    cellH = std::max(cellH, bmp->height() + 2 * pad);
  }
  cellH += captionH;
  // A cell wider than 2048 would give 0 columns, so at least one is kept. With cells 300 wide and
  // 20 frames there are 6 columns and 4 rows.
  int cols = std::clamp(2048 / cellW, 1, std::max(1, n));
  int rows = (n + cols - 1) / cols;
  pf::BitmapData sheet(cols * cellW, rows * cellH, false, 0xFFFFFFFF);
  Checkerboard(sheet);
  for (int f = 0; f < n; f++) {
    int cx = (f % cols) * cellW, cy = (f / cols) * cellH;
    auto bmp = dobj->GetBitmapData(f);
    std::string label = dobj->GetLabelAtThisFrame(f);
    int x = cx + pad, y = cy + pad, w = bmp ? bmp->width() : 0, h = bmp ? bmp->height() : 0;
    if (bmp) sheet.copyPixels(*bmp, bmp->rect(), {double(x), double(y)}, true);
    // The registration point as a small magenta cross.
    int rx = x - int(dobj->GetXOffset(f)), ry = y - int(dobj->GetYOffset(f));
    // The offset runs from the registration point to the bitmap's corner, so it is subtracted: an
    // offset of -40 puts the cross 40 pixels right of the corner.
    for (int d = -4; d <= 4; d++) {
      sheet.setPixel32(rx + d, ry, 0xFFFF00FF);
      sheet.setPixel32(rx, ry + d, 0xFFFF00FF);
    }
    Caption(sheet, std::to_string(f + 1) + (label.empty() ? "" : "  " + label), cx + pad,
            cy + cellH - captionH);
    // A frame with no bitmap still gets its cell and its line, with size 0 0. These lines are out
    // before the sheet is saved, so they appear even if saving fails.
    out << (f + 1) << ' ' << (label.empty() ? "-" : label) << ' ' << x << ' ' << y << ' ' << w << ' ' << h
        << '\n';
  }
  return Save(sheet, file, error);
}

bool ClipPreview::WriteMockScene(int zone, const std::string& file, std::string* error) {
  if (zone < 1 || zone > 6) {
    if (error) *error = "zones are numbered 1 to 6";
    return false;
  }
  // Flags 2 leaves out the transparent margin, which would otherwise show as gaps between the
  // repeated layers and floor tiles. All five loads are tried, so error holds the last failure.
  auto sky = Cache("bg_gradients", 2, error), clouds = Cache("bg_clouds", 2, error),
       strip = Cache("bg", 2, error), sun = Cache("scenery_sunmoon", 0, error),
       floor = Cache("floor_tex", 2, error);
  if (!sky || !clouds || !strip || !sun || !floor) return false;
  const int f = zone - 1;
  pf::BitmapData bmp(640, 480, false, 0xFF000000);
  if (auto b = sky->GetBitmapData(f)) bmp.copyPixels(*b, b->rect(), {0, 0}, true);
  sun->RenderAt(zone >= 5 ? 1 : 0, bmp, 480, 60);
  const int horizon = int(StripY(kStrips - 1));
  for (auto* layer : {clouds.get(), strip.get()}) {
    auto b = layer->GetBitmapData(f);
    // A zero width would keep the tiling loop below from ever advancing.
    if (!b || b->width() == 0) continue;
    // Starts half a screen before the wrap, so the seam shows at x 320.
    for (int x = 320 - b->width(); x < 640; x += b->width())
      bmp.copyPixels(*b, b->rect(), {double(x), double(horizon - b->height())}, true);
  }
  // Each zone owns two neighbouring frames: zone 3 has f 2 and so takes frames 4 and 5.
  auto texA = floor->GetBitmapData(2 * f), texB = floor->GetBitmapData(2 * f + 1);
  if (texA && texB) Floor(bmp, *texA, *texB);
  for (const Prop& p : ZoneProps(zone)) {
    auto dobj = Cache(p.cls, 0, error);
    if (!dobj) return false;
    double s = StripScale(p.strip);
    // For x -460 on strip 75, the prop stands at about (116, 477) and is drawn at scale 0.88.
    dobj->RenderAtRotScaled(p.frame - 1, bmp, kHorizonX + p.x * s, StripY(p.strip), 2 * s, 0, nullptr, true);
  }
  return Save(bmp, file, error);
}
