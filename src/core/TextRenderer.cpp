/*
 * Measures and draws lines of text with the bitmap font. Both paths turn the text into glyph codes
 * through Codes and walk a pen along them, measuring unscaled and drawing through the matrix m.
 * The pen, m and p are static and shared, so a line must be measured before its drawing position
 * is set.
 */
#include "core/TextRenderer.h"

#include <string>
#include <vector>

#include "core/BuildFlags.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/TextStrings.h"
#include "core/Utils.h"
#include "platform/Fonts.h"

namespace {
// The text as 16-bit code units; the font has glyphs up to 254, so 255 and
// every code beyond draw as a space. The list is reused from call to call.
const std::vector<std::uint32_t>& Codes(std::string_view text, bool drawing) {
  // The returned reference is overwritten by the next call, so finish one walk before starting
  // another.
  static std::vector<std::uint32_t> out;
  out.clear();
  for (char32_t c : pf::utf8::Decode(text)) {
    std::uint32_t units[2] = {std::uint32_t(c), 0};
    int n = 1;
    if (c > 0xFFFF) {
      char32_t v = c - 0x10000;
      // U+1F600 becomes 0xD83D and 0xDE00; both lie beyond the font, so one such character draws
      // as two spaces.
      units[0] = 0xD800 + (v >> 10);
      units[1] = 0xDC00 + (v & 0x3FF);
      n = 2;
    }
    for (int i = 0; i < n; i++) {
      std::uint32_t u = units[i];
      if (u >= 255) {
        // Reported only while drawing, so the measuring pass does not repeat the message.
        if (drawing && u > 255) Utils::print("missing char code " + std::to_string(u));
        u = 32;
      }
      out.push_back(u);
    }
  }
  return out;
}
}  // namespace

pf::Rectangle TextRenderer::GetStringDimensions(std::string_view text) {
  pf::Rectangle r{0, 0, 1, 1};
  stringCharX = 0;
  stringCharY = 0;
  DisplayObj* font = GraphicObjects::fontDobj.get();
  if (!font) return r;
  for (std::uint32_t c : Codes(text, false)) {
    const pf::Rectangle* src = font->GetSourceRect(std::int32_t(c));
    // A code without a glyph frame neither widens the box nor moves the pen.
    if (!src) continue;
    pf::Rectangle g{stringCharX, stringCharY, src->width, src->height};
    r = r.unionWith(g);
    // Two glyphs 10 wide with spacing -3 cover 0 to 10 and 7 to 17, so the width is 17, not 14.
    stringCharX += src->width + xspacing_offset;
  }
  return r;
}

double TextRenderer::GetStringWidth(std::string_view text) { return GetStringDimensions(text).width; }

std::int32_t TextRenderer::GetStringHeight(std::string_view text) {
  return ToInt32(GetStringDimensions(text).height);
}

void TextRenderer::RenderAt(pf::BitmapData& target, double x, double y, std::string_view text, double rot,
                            double scale, std::int32_t justify, const pf::ColorTransform* ct) {
  DisplayObj* font = GraphicObjects::fontDobj.get();
  if (!font) return;
  // With localisation on, the text is a key into the text strings.
  std::string localised;
  // localised is declared outside this block because text becomes a view into it and is used to
  // the end.
  if (BuildFlags::use_localisation) {
    localised = TextStrings::GetLocalisedText(text);
    text = localised;
  }
  m.identity();
  m.rotate(rot);
  m.scale(scale, scale);
  // Must come before the pen is set below, as measuring resets it to 0. At width 17, scale 2 and
  // no turn, centring shifts the start by -17 and right justification by -34.
  double w = GetStringWidth(text);
  if (justify == JUSTIFY_CENTRE)
    p = m.deltaTransformPoint({-w / 2, 0});
  else if (justify == JUSTIFY_RIGHT)
    p = m.deltaTransformPoint({-w, 0});
  else
    p = {0, 0};
  stringCharX = x + p.x;
  stringCharY = y + p.y;
  for (std::uint32_t c : Codes(text, true)) {
    std::int32_t f = std::int32_t(c);
    font->RenderAtRotScaled(f, target, stringCharX, stringCharY, scale, rot, ct);
    // The advance goes through m, so the pen follows the turned and scaled baseline.
    p = m.deltaTransformPoint({double(font->GetWidth(f) + xspacing_offset), 0});
    stringCharX += p.x;
    stringCharY += p.y;
  }
}
