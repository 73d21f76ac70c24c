#pragma once
// The game's embedded typeface (regular and bold), read with FreeType from
// the compiled-in font files, measured and drawn through Cairo. Every font
// name resolves to it. Also UTF-8 conversion for the text code.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _cairo_font_options cairo_font_options_t;

namespace pf::fonts {

// The family name of the embedded face.
inline constexpr std::string_view kFamily = "Comic Neue";
// A plain sans face for tools (the editor's texts): "Arial" names it too;
// it has one weight.
inline constexpr std::string_view kSansFamily = "DejaVu Sans";
bool IsSans(std::string_view family);

// The face at one pixel size: line metrics, glyphs and their advances.
class SizedFont {
 public:
  SizedFont(bool bold, double size, bool sans = false);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  double size() const { return size_; }
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  cairo_font_face_t* face() const { return face_; }
  // 0 for a character the face cannot draw (control characters included).
  unsigned glyphIndex(char32_t c) const;
  double advance(unsigned glyph) const;

 private:
  bool bold_;
  bool sans_;
  double size_;
  double ascent_ = 0, descent_ = 0;
  cairo_font_face_t* face_;
  cairo_scaled_font_t* scaled_ = nullptr;
  mutable std::unordered_map<unsigned, double> advances_;
};

// Shared instances, one per face, weight and size.
const SizedFont& Get(bool bold, double size, bool sans = false);

// How text is rasterised everywhere (grey anti-aliasing, unhinted metrics so
// that measuring and drawing agree at any scale).
const cairo_font_options_t* Options();

}  // namespace pf::fonts

namespace pf::utf8 {

// Invalid bytes decode as U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

}  // namespace pf::utf8
