/*
 * Loads the bundled fonts through FreeType, wraps them for cairo and hands out one cached font for
 * each combination of weight, size and family kind. Faces are loaded on first use and then shared
 * by the sized fonts, which take glyph indices from FreeType and measurements from cairo. The
 * second half converts between UTF-8 and code points, the form in which glyphs are looked up.
 */
#include "platform/Fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/Resources.h"

namespace pf::fonts {
namespace {

// Two views of one font: the cairo face draws on the FreeType face, which must outlive it. Both
// stay null when loading fails.
struct Face {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

Face Load(const char* path) {
  Face f;
  auto data = Resources::Get(path);
  if (!data || !Library()) return f;
  // FreeType reads from this memory without copying it, so the bytes must stay in place as long as
  // the face is used.
  if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(data->data()), FT_Long(data->size()), 0,
                         &f.ft) != 0) {
    f.ft = nullptr;
    return f;
  }
  f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, 0);
  return f;
}

// The first call loads all three faces, whichever is asked for. Sans wins over bold, as it has a
// single weight.
const Face& FaceOf(bool bold, bool sans) {
  static Face regular = Load("assets/fonts/ComicNeue-Regular.otf");
  static Face heavy = Load("assets/fonts/ComicNeue-Bold.otf");
  static Face plain = Load("assets/fonts/DejaVuSans.ttf");
  if (sans) return plain;
  return bold ? heavy : regular;
}

}  // namespace

// Without hinting, glyph shapes and advances scale evenly with size instead of snapping to whole
// pixels. The one object is shared and never destroyed.
const cairo_font_options_t* Options() {
  static cairo_font_options_t* o = [] {
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    return opt;
  }();
  return o;
}

bool IsSans(std::string_view family) { return family == "Arial" || family == kSansFamily; }

SizedFont::SizedFont(bool bold, double size, bool sans)
    : bold_(bold), sans_(sans), size_(size), face_(FaceOf(bold, sans).cairo) {
  if (!face_) return;
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_scale(&fm, size, size);
  // With an identity transform the extents come back in the same units as size.
  cairo_matrix_init_identity(&ctm);
  scaled_ = cairo_scaled_font_create(face_, &fm, &ctm, Options());
  cairo_font_extents_t e;
  cairo_scaled_font_extents(scaled_, &e);
  ascent_ = e.ascent;
  descent_ = e.descent;
}

SizedFont::~SizedFont() {
  if (scaled_) cairo_scaled_font_destroy(scaled_);
}

// 0 is the font's missing glyph. Control characters are sent there on purpose, and advance gives
// it no width.
unsigned SizedFont::glyphIndex(char32_t c) const {
  if (c < 32 || (c >= 127 && c < 160)) return 0;
  FT_Face ft = FaceOf(bold_, sans_).ft;
  return ft ? FT_Get_Char_Index(ft, FT_ULong(c)) : 0;
}

double SizedFont::advance(unsigned glyph) const {
  if (!scaled_ || glyph == 0) return 0;
  // Measured once for each glyph, then answered from the map.
  auto it = advances_.find(glyph);
  if (it != advances_.end()) return it->second;
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(scaled_, &g, 1, &e);
  advances_[glyph] = e.x_advance;
  return e.x_advance;
}

const SizedFont& Get(bool bold, double size, bool sans) {
  static std::map<std::tuple<bool, bool, double>, std::unique_ptr<SizedFont>> cache;
  // NaN would also break the map's ordering, so unusable sizes are replaced before the lookup.
  if (!(size > 0) || !std::isfinite(size)) size = 12;
  auto& slot = cache[{bold, sans, size}];
  // Fonts are held by pointer and never evicted, so returned references stay valid as the cache
  // grows.
  if (!slot) slot = std::make_unique<SizedFont>(bold, size, sans);
  return *slot;
}

}  // namespace pf::fonts

namespace pf::utf8 {

// A malformed byte becomes U+FFFD and only that one byte is skipped, so decoding picks up again at
// the next valid lead byte.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      i++;
      continue;
    }
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
    // continuation or invalid lead.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = extra > 0 && i + std::size_t(extra) < n;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving 3;
    // adding the six bits 0x29 gives 0xE9.
    char32_t cp = ok ? c & (0x3F >> extra) : 0;
    for (int k = 1; ok && k <= extra; k++) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      i++;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC, for example, splits into 2, 2 and 0x2C, giving E2 82 AC.
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace pf::utf8
