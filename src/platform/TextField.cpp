/*
 * Lays out, edits and paints a block of text in a box, with optional word wrap, alignment,
 * coloured spans and offset copies called echoes. Text is held twice, as decoded characters for
 * indexing and as UTF-8 for callers, and relayout turns the characters into glyphs, advances and
 * lines that measuring, hit testing and painting all read. Mouse, text and key events feed the
 * selection and the two editing methods, which relayout before they announce a change. Drawing
 * goes through a small store of finished pictures where it can, and otherwise paints straight to
 * the target or through a layer. Setters must drop those pictures whenever something outside the
 * pictures' key changes.
 */
#include "platform/TextField.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Fonts.h"
#include "platform/Raster.h"

namespace pf {
namespace {

bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The colour is made opaque before the transform, so the alpha comes from the transform alone.
// Unchanged by a transform, 0xFF8000 gives red 255/255 = 1, green 128/255, about 0.5, and blue 0.
void SetColor(cairo_t* cr, std::uint32_t rgb, const ColorTransform& ct) {
  std::uint32_t c = ct.apply(0xFF000000u | (rgb & 0xFFFFFF));
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        (c >> 24) / 255.0);
}

// Size and bold must be set, as they are read unchecked; a missing font name just counts as not
// sans.
const fonts::SizedFont& FontOf(const TextFormat& f) {
  return fonts::Get(*f.bold, *f.size, f.font && fonts::IsSans(*f.font));
}

}  // namespace

// Only fields set in the other format are taken over, so merging can replace a value but never
// clear one.
void TextFormat::merge(const TextFormat& over) {
  if (over.font) font = over.font;
  if (over.size) size = over.size;
  if (over.color) color = over.color;
  if (over.bold) bold = over.bold;
  if (over.align) align = over.align;
  if (over.leading) leading = over.leading;
}

TextField::TextField() {
  // Every field gets a value here because the layout and colour code dereferences them without a
  // check. Merging later formats keeps that true. This must also come before relayout, which needs
  // the font.
  format_.font = std::string(fonts::kFamily);
  format_.size = 12;
  format_.color = 0x000000;
  format_.bold = false;
  format_.align = TextFormatAlign::Left;
  format_.leading = 0;
  relayout();

  addEventListener(EventType::MOUSE_DOWN, [this](Event& e) {
    if (type_ != TextFieldType::Input) return;
    if (Stage* s = stage()) s->setFocus(this);
    auto& me = static_cast<MouseEvent&>(e);
    int i = indexAt(me.localX, me.localY);
    setSelection(i, i);
  });
  // Control characters are dropped, line breaks among them, so a break is typed only through key
  // 13 below, and only in a multiline field. If nothing is left, typeText is not called and the
  // selected text stays.
  addEventListener(EventType::TEXT_INPUT, [this](Event& e) {
    if (type_ != TextFieldType::Input || !hasFocus()) return;
    std::u32string in;
    for (char32_t c : utf8::Decode(static_cast<TextEvent&>(e).text))
      if (c >= 32 && c != 127) in.push_back(c);
    if (!in.empty()) typeText(in);
  });
  addEventListener(EventType::KEY_DOWN, [this](Event& e) {
    if (type_ != TextFieldType::Input || !hasFocus()) return;
    int key = static_cast<KeyboardEvent&>(e).keyCode;
    int n = length();
    switch (key) {
      case 8: eraseSelection(-1); break;
      case 46: eraseSelection(1); break;
      // With a selection, left and right collapse it to its near edge; without one they step by a
      // character. Left turns a selection of 2 to 5 into a caret at 2, but moves a caret at 5 to
      // 4. The -1 makes setSelection put both ends at the same place.
      case 37: setSelection(std::max(0, std::min(selBegin_, selEnd_) - (selBegin_ == selEnd_)), -1); break;
      case 39: setSelection(std::min(n, std::max(selBegin_, selEnd_) + (selBegin_ == selEnd_)), -1); break;
      case 36: setSelection(0, 0); break;
      case 35: setSelection(n, n); break;
      case 13:
        if (multiline_) typeText(U"\n");
        break;
      default: break;
    }
  });
}

bool TextField::hasFocus() const {
  Stage* s = stage();
  return s && s->focus() == this;
}

void TextField::setText(std::string_view text) {
  std::u32string chars = utf8::Decode(text);
  // The same text changes nothing, unless it drops coloured spans.
  if (chars == chars_ && text_ == utf8::Encode(chars) && colorSpans_.empty()) return;
  chars_ = std::move(chars);
  MarkDrawChanged();
  // Encoded again from the decoded characters rather than copied from the argument, so that both
  // forms describe the same text.
  text_ = utf8::Encode(chars_);
  colorSpans_.clear();
  int n = length();
  // The selection survives a change of text but is pulled back to the new length, since typeText
  // and eraseSelection use it to index the characters.
  selBegin_ = std::min(selBegin_, n);
  selEnd_ = std::min(selEnd_, n);
  relayout();
}

void TextField::appendText(std::string_view text) { setText(text_ + std::string(text)); }

void TextField::setTextFormat(const TextFormat& format) {
  MarkDrawChanged();
  format_.merge(format);
  // Written as a negated comparison so that NaN falls back to 12 along with zero and negative
  // sizes; the second test catches infinity.
  if (!(*format_.size > 0) || !std::isfinite(*format_.size)) format_.size = 12;
  relayout();
}

// Colour does not affect glyph sizes, so no relayout is needed. Spans already set keep winning
// over this base colour.
void TextField::setTextColor(std::uint32_t rgb) {
  MarkDrawChanged();
  format_.color = rgb & 0xFFFFFF;
  dropPictures();
}

void TextField::setTextColor(std::uint32_t rgb, int begin, int end) {
  MarkDrawChanged();
  // The range is half open. Both ends are clamped, the end to no less than the begin, so a
  // reversed or outlying range becomes empty and adds no span.
  begin = std::clamp(begin, 0, length());
  end = std::clamp(end, begin, length());
  if (begin < end) colorSpans_.push_back({begin, end, rgb & 0xFFFFFF});
  dropPictures();
}

std::uint32_t TextField::charColor(int index) const {
  // The latest span over the character wins.
  for (auto it = colorSpans_.rbegin(); it != colorSpans_.rend(); ++it)
    if (index >= it->begin && index < it->end) return it->rgb;
  return *format_.color;
}

void TextField::setType(TextFieldType t) {
  MarkDrawChanged();
  type_ = t;
  dropPictures();
}

void TextField::setWordWrap(bool w) {
  MarkDrawChanged();
  wordWrap_ = w;
  relayout();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
  MarkDrawChanged();
  autoSize_ = a;
  dropPictures();
  fitBox();
}

// A negative end means a caret at begin. The ends may be given in either order and are stored that
// way, so users of the range take the minimum and maximum themselves.
void TextField::setSelection(int begin, int end) {
  MarkDrawChanged();
  int n = length();
  if (end < 0) end = begin;
  selBegin_ = std::clamp(begin, 0, n);
  selEnd_ = std::clamp(end, 0, n);
  dropPictures();
}

// The width is given with the field's own scale included, while the box is kept unscaled: 200 at a
// scale of 2 stores 100. A zero scale cannot be divided by, so the value is then stored as is.
// Lines need breaking again only under word wrap, because alignment is worked out from the box
// when it is needed.
void TextField::setWidth(double w) {
  MarkDrawChanged();
  double sx = std::abs(scaleX());
  boxW_ = std::max(0.0, sx > 0 ? w / sx : w);
  dropPictures();
  if (wordWrap_) relayout();
}

void TextField::setHeight(double h) {
  MarkDrawChanged();
  double sy = std::abs(scaleY());
  boxH_ = std::max(0.0, sy > 0 ? h / sy : h);
  dropPictures();
}

// Echoes can lie outside the box, so the bounds cover them too. Picture sizes, layers and hit
// testing all use this larger rectangle.
Rectangle TextField::localBounds(bool) const {
  Rectangle r = box();
  for (const Echo& e : echoes_) r = r.unionWith(e.at.transformRect(box()));
  return r;
}

void TextField::setEchoes(std::vector<Echo> echoes) {
  MarkDrawChanged();
  echoes_ = std::move(echoes);
  dropPictures();
}

bool TextField::hitTestLocal(double lx, double ly) const { return localBounds(true).contains(lx, ly); }

double TextField::lineHeight() const {
  const auto& f = FontOf(format_);
  return f.ascent() + f.descent() + *format_.leading;
}

double TextField::textWidth() const {
  double w = 0;
  for (auto& l : lines_) w = std::max(w, l.width);
  return w;
}

// Leading counts only between lines. Three lines of 14 with a leading of 2 take 42 + 4 = 46, not
// three full line heights of 16.
double TextField::textHeight() const {
  const auto& f = FontOf(format_);
  int n = numLines();
  return n * (f.ascent() + f.descent()) + (n - 1) * *format_.leading;
}

std::string TextField::getLineText(int line) const {
  if (line < 0 || line >= numLines()) return "";
  const Line& l = lines_[line];
  // Line breaks lie outside a line's range, but spaces at a wrap are inside it and are returned.
  return utf8::Encode(std::u32string_view(chars_).substr(l.begin, l.end - l.begin));
}

// Must run after any change to the characters, font or wrapping width: glyphs and advances run
// parallel to the characters, and lines hold indexes into them. At least one line is always
// produced, even for empty text, and indexAt relies on that. Text ending in a break gets an empty
// last line.
void TextField::relayout() {
  dropPictures();
  const auto& font = FontOf(format_);
  int n = length();
  glyphs_.resize(n);
  advances_.resize(n);
  for (int i = 0; i < n; i++) {
    glyphs_[i] = font.glyphIndex(chars_[i]);
    advances_[i] = font.advance(glyphs_[i]);
  }
  lines_.clear();
  double avail = boxW_ - 2 * kGutter;
  int i = 0;
  while (true) {
    int p1 = i;
    while (p1 < n && !IsBreak(chars_[p1])) p1++;
    // One paragraph: [i, p1).
    int start = i;
    double x = 0;
    int lastBreak = -1;
    for (int k = i; k < p1; k++) {
      // A space never starts a wrap; it may hang past the edge. Requiring k > start leaves at
      // least one character on each line, however narrow the box. With advances of 10 and 35
      // available, "ab cd" reaches c at 30 + 10 > 35, so the line is cut at index 3 with width 20,
      // and c starts the next one.
      if (wordWrap_ && k > start && !IsSpace(chars_[k]) && x + advances_[k] > avail) {
        // Without a space to break at, the word itself is split before the character that does not
        // fit.
        int cut = lastBreak > start ? lastBreak : k;
        // The spaces at a wrap do not count toward the line's width.
        int e = cut;
        while (e > start && IsSpace(chars_[e - 1])) e--;
        double w = 0;
        for (int q = start; q < e; q++) w += advances_[q];
        lines_.push_back({start, cut, w});
        start = cut;
        x = 0;
        // The characters carried over to the new line have already been passed by k, so their
        // widths are added up again here.
        for (int q = start; q < k; q++) x += advances_[q];
        lastBreak = -1;
      }
      x += advances_[k];
      if (IsSpace(chars_[k])) lastBreak = k + 1;
    }
    lines_.push_back({start, p1, x});
    if (p1 >= n) break;
    // "\r\n" is one break.
    i = p1 + ((chars_[p1] == U'\r' && p1 + 1 < n && chars_[p1 + 1] == U'\n') ? 2 : 1);
  }
  fitBox();
}

// Under word wrap the width is an input to the layout, so only the height follows the text.
// Otherwise the width follows too, and x moves to hold the centre or right edge still: shrinking
// from 100 to 60 at scale 1 moves x by 20 for Center and 40 for Right.
void TextField::fitBox() {
  if (autoSize_ == TextFieldAutoSize::None) return;
  double newH = textHeight() + 2 * kGutter;
  if (!wordWrap_) {
    double newW = textWidth() + 2 * kGutter;
    double dw = boxW_ - newW;
    if (autoSize_ == TextFieldAutoSize::Center) setX(x() + dw / 2 * scaleX());
    if (autoSize_ == TextFieldAutoSize::Right) setX(x() + dw * scaleX());
    boxW_ = newW;
  }
  boxH_ = newH;
}

double TextField::lineX(const Line& l) const {
  double avail = boxW_ - 2 * kGutter;
  switch (*format_.align) {
    case TextFormatAlign::Center: return kGutter + (avail - l.width) / 2;
    case TextFormatAlign::Right: return kGutter + avail - l.width;
    default: return kGutter;
  }
}

double TextField::charX(int index) const {
  for (auto& l : lines_) {
    if (index > l.end) continue;
    double x = lineX(l);
    for (int k = l.begin; k < index && k < l.end; k++) x += advances_[k];
    return x;
  }
  return kGutter;
}

int TextField::indexAt(double lx, double ly) const {
  // Points above or below the text go to the first or last line.
  int li = std::clamp(int(std::floor((ly - kGutter) / lineHeight())), 0, numLines() - 1);
  const Line& l = lines_[li];
  double x = lineX(l);
  for (int k = l.begin; k < l.end; k++) {
    // Compares with the middle of the character, so a click on its left half puts the caret before
    // it and one on its right half after it.
    if (lx < x + advances_[k] / 2) return k;
    x += advances_[k];
  }
  return l.end;
}

void TextField::changed() {
  Event e(EventType::CHANGE, true);
  dispatchEvent(e);
}

void TextField::typeText(const std::u32string& in) {
  MarkDrawChanged();
  int a = std::min(selBegin_, selEnd_), b = std::max(selBegin_, selEnd_);
  std::u32string add = in;
  if (maxChars > 0) {
    // The selected characters are about to be replaced, so they free their room: with a limit of
    // 10, 9 characters and 3 selected, 10 - (9 - 3) = 4 fit. Longer input loses its tail. A limit
    // of zero or less means none.
    int room = maxChars - (length() - (b - a));
    if (room <= 0) return;
    if (int(add.size()) > room) add.resize(std::size_t(room));
  }
  chars_.replace(std::size_t(a), std::size_t(b - a), add);
  text_ = utf8::Encode(chars_);
  selBegin_ = selEnd_ = a + int(add.size());
  relayout();
  // Sent last, so that listeners find the text, selection and layout already up to date. setText
  // sends no such event.
  changed();
}

void TextField::eraseSelection(int dir) {
  MarkDrawChanged();
  int a = std::min(selBegin_, selEnd_), b = std::max(selBegin_, selEnd_);
  // The direction matters only for a bare caret: at 4, -1 removes the character at 3 and 1 the one
  // at 4. At the matching end of the text nothing is removed and no event is sent.
  if (a == b) {
    if (dir < 0 && a > 0) a--;
    if (dir > 0 && b < length()) b++;
  }
  if (a == b) return;
  chars_.erase(std::size_t(a), std::size_t(b - a));
  text_ = utf8::Encode(chars_);
  selBegin_ = selEnd_ = a;
  relayout();
  changed();
}

void TextField::writeContentState(DrawState& out) const {
  out.add(text_);
  out.add(format_.font.value_or(""));
  for (double v : {format_.size.value_or(0), format_.leading.value_or(0), boxW_, boxH_}) out.add(v);
  out.add(format_.color.value_or(0));
  out.add(format_.bold.value_or(false));
  out.add(int(format_.align.value_or(TextFormatAlign::Left)));
  out.add(int(type_));
  out.add(multiline_);
  out.add(wordWrap_);
  out.add(int(autoSize_));
  out.add(background);
  out.add(backgroundColor);
  out.add(border);
  out.add(borderColor);
  // The count goes ahead of the entries, here and for the spans, so that lists of different
  // lengths cannot run into the values after them.
  out.add(int(echoes_.size()));
  for (const Echo& e : echoes_) {
    for (double v : {e.at.a, e.at.b, e.at.c, e.at.d, e.at.tx, e.at.ty}) out.add(v);
    out.add(e.color);
  }
  out.add(int(colorSpans_.size()));
  for (const ColorSpan& span : colorSpans_) {
    out.add(span.begin);
    out.add(span.end);
    out.add(span.rgb);
  }
  // The selection shows only in a focused input field.
  bool focused = type_ == TextFieldType::Input && hasFocus();
  out.add(focused);
  if (focused) {
    out.add(selBegin_);
    out.add(selEnd_);
  }
}

void TextField::render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  // A plain draw transforms the colours it paints with; a blend goes
  // through a layer.
  if (rc.blend == BlendMode::Normal && rc.cacheArt) {
    if (const Picture* p = keptPicture(world, ct)) {
      Matrix at;
      // The picture already contains the fractional part of the position, so it is placed on whole
      // pixels. A tx of -0.25 splits into a floor of -1 and a fraction of 0.75.
      at.translate(std::floor(world.tx) + p->x0, std::floor(world.ty) + p->y0);
      rc.draw(p->bitmap, at, nullptr, BlendMode::Normal, false);
      return;
    }
  }
  if (rc.blend == BlendMode::Normal) {
    paint(rc.direct(), world, raster::EnclosingPixels(rc.clip), ct);
    return;
  }
  raster::ThroughLayer(rc.direct(), world.transformRect(localBounds(true)), rc.clip, &ct, rc.blend,
                       [&](BitmapData& layer, const Matrix& shift) {
                         // The colour transform was handed to ThroughLayer, so paint gets a
                         // default one here instead of ct.
                         paint(layer, world.then(shift), {0, 0, layer.width(), layer.height()}, {});
                       });
}

// Finds or paints a picture for this matrix, sub-pixel position and colour transform; null tells
// render to paint directly. Text, format and box size are not part of the key, so whatever changes
// them must call dropPictures. Background and border are compared because they have no setter here
// that would do so. Use the pointer before the next call, which may evict the entry.
const TextField::Picture* TextField::keptPicture(const Matrix& world, const ColorTransform& ct) {
  // A focused input field shows its caret and selection: drawn each time.
  if (type_ == TextFieldType::Input && hasFocus()) return nullptr;
  constexpr std::size_t kPictures = 8;
  const double fx = world.tx - std::floor(world.tx), fy = world.ty - std::floor(world.ty);
  for (Picture& p : pictures_)
    if (p.a == world.a && p.b == world.b && p.c == world.c && p.d == world.d && p.fx == fx && p.fy == fy &&
        p.ct == ct && p.background == background && p.border == border &&
        p.backgroundColor == backgroundColor && p.borderColor == borderColor) {
      p.lastUse = ++pictureClock_;
      // A picture drawn once (a counter that changes every frame) is not
      // worth encoding.
      if (!p.reused) p.bitmap->prepareForCopy();
      p.reused = true;
      return &p;
    }
  Matrix m{world.a, world.b, world.c, world.d, fx, fy};
  raster::PixelRect box = raster::EnclosingPixels(m.transformRect(localBounds(true)));
  // Nothing to draw, or more than 4096 by 4096 pixels, is not kept. The area is computed in double
  // because the product could overflow an int.
  if (box.empty() || double(box.width()) * box.height() > 4096.0 * 4096.0) return nullptr;
  // When the store is full, the picture unused for longest makes way, judged by the clock that
  // each use advances.
  if (pictures_.size() >= kPictures)
    pictures_.erase(
        std::min_element(pictures_.begin(), pictures_.end(),
                         [](const Picture& x, const Picture& y) { return x.lastUse < y.lastUse; }));
  Picture& p = pictures_.emplace_back();
  p.bitmap = std::make_shared<BitmapData>(box.width(), box.height(), true, 0);
  // Moves the top left of the bounds to the bitmap's origin; render adds x0 and y0 back when
  // placing it.
  m.translate(-box.x0, -box.y0);
  paint(*p.bitmap, m, {0, 0, box.width(), box.height()}, ct);
  picturesPainted++;
  p.a = world.a, p.b = world.b, p.c = world.c, p.d = world.d, p.fx = fx, p.fy = fy;
  p.x0 = box.x0, p.y0 = box.y0;
  p.ct = ct;
  p.background = background, p.border = border;
  p.backgroundColor = backgroundColor, p.borderColor = borderColor;
  p.lastUse = ++pictureClock_;
  return &p;
}

void TextField::paint(BitmapData& target, const Matrix& m, const raster::PixelRect& clip,
                      const ColorTransform& colour) {
  cairo_t* cr = raster::CreateCairo(target, clip, m);
  if (!cr) return;
  if (background) {
    cairo_rectangle(cr, 0, 0, boxW_, boxH_);
    SetColor(cr, backgroundColor, colour);
    cairo_fill(cr);
  }
  if (border) {
    // A stroke is centred on its path, so the half-unit inset keeps it inside the box: at a width
    // of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, boxW_ - 1), std::max(0.0, boxH_ - 1));
    cairo_set_line_width(cr, 1);
    SetColor(cr, borderColor, colour);
    cairo_stroke(cr);
  }
  const auto& font = FontOf(format_);
  double lh = lineHeight();
  cairo_set_font_face(cr, font.face());
  cairo_set_font_size(cr, font.size());
  cairo_set_font_options(cr, fonts::Options());
  // The glyphs of every line, in runs of one colour: the characters' own,
  // or all in one.
  std::vector<cairo_glyph_t> run;
  // Given a colour, everything is drawn in it, as echoes need; without one, each character's own
  // colour is used. Glyphs gather in a run until the colour changes or the line ends, so red, red,
  // blue makes two draw calls.
  auto showText = [&](std::optional<std::uint32_t> only) {
    std::uint32_t runColor = only.value_or(*format_.color);
    auto flush = [&] {
      if (run.empty()) return;
      SetColor(cr, runColor, colour);
      cairo_show_glyphs(cr, run.data(), int(run.size()));
      run.clear();
    };
    for (std::size_t li = 0; li < lines_.size(); li++) {
      const Line& l = lines_[li];
      double x = lineX(l), y = kGutter + font.ascent() + li * lh;
      for (int k = l.begin; k < l.end; k++) {
        std::uint32_t c = only ? *only : colorSpans_.empty() ? *format_.color : charColor(k);
        if (c != runColor) {
          flush();
          runColor = c;
        }
        // Glyph 0 is not drawn, but its advance still moves x, so the positions agree with the
        // measured widths.
        if (glyphs_[k]) run.push_back({glyphs_[k], x, y});
        x += advances_[k];
      }
      flush();
    }
  };
  // Echoes are painted before the selection and the main text, and so lie beneath them. Save and
  // restore keep each echo's transform and clip from reaching what follows.
  for (const Echo& e : echoes_) {
    // In the echo's own box.
    cairo_save(cr);
    cairo_matrix_t at;
    cairo_matrix_init(&at, e.at.a, e.at.b, e.at.c, e.at.d, e.at.tx, e.at.ty);
    cairo_transform(cr, &at);
    cairo_rectangle(cr, 0, 0, boxW_, boxH_);
    cairo_clip(cr);
    showText(e.color);
    cairo_restore(cr);
  }
  // From here on everything is clipped to the box. The clip comes after the echoes, which may
  // reach outside it.
  cairo_rectangle(cr, 0, 0, boxW_, boxH_);
  cairo_clip(cr);

  bool focused = type_ == TextFieldType::Input && hasFocus();
  int sa = std::min(selBegin_, selEnd_), sb = std::max(selBegin_, selEnd_);
  // Filled before the text so that the glyphs stay on top of the highlight.
  if (focused && sa != sb) {
    for (std::size_t li = 0; li < lines_.size(); li++) {
      const Line& l = lines_[li];
      int a = std::max(sa, l.begin), b = std::min(sb, l.end);
      if (a >= b) continue;
      double x0 = charX(a), x1 = charX(b);
      cairo_rectangle(cr, x0, kGutter + li * lh, x1 - x0, lh);
      cairo_set_source_rgba(cr, 0.2, 0.6, 1.0, 0.5);
      cairo_fill(cr);
    }
  }

  showText(std::nullopt);
  // The last run may have left a span's colour set, so the caret's colour is put back to the base
  // one.
  SetColor(cr, *format_.color, colour);
  if (focused) {
    int li = 0;
    for (std::size_t k = 0; k < lines_.size(); k++)
      if (selEnd_ >= lines_[k].begin) li = int(k);
    double cx = charX(selEnd_);
    cairo_rectangle(cr, std::floor(cx), kGutter + li * lh, 1, lh);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
}

}  // namespace pf
