/*
 * Turns SVG documents into clip classes and clip classes into display objects. Reader splits each
 * frame group into items, wraps the plain drawing between placed clips, markers and texts into
 * chunks with ids, and gives the rewritten document to librsvg. Instantiate makes an object of an
 * item, and Art draws a chunk from rasters kept in the shared class. The Library functions find
 * classes by file name and parse them on first use. One budget covers the rasters of the indexed
 * classes, so making a raster for one chunk may drop those of another.
 */
#include "platform/Library.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/ClipClass.h"
#include "platform/Fonts.h"
#include "platform/Raster.h"
#include "platform/Resources.h"
#include "platform/TextField.h"

namespace pf {
namespace clip {
namespace {

constexpr const char* kNamespace = "urn:trundlewick:clip";
constexpr double kPi = 3.14159265358979323846;
// For each chunk. When the list is full, the raster made earliest goes, whatever its lastUse says.
constexpr std::size_t kMaxRasters = 3;
// 16777216 pixels, which is 64 MiB at 4 bytes each. Larger art is painted straight from the
// document each time it is drawn.
constexpr double kMaxRasterPixels = 4096.0 * 4096.0;

// What makes two unnamed texts of neighbouring frames the same text.
std::string TextIdentity(const TextSpec& t) {
  // The placement stays out of the identity, so a text that only moves between frames keeps the
  // same one.
  std::string id = t.text;
  auto add = [&](const auto& v) {
    // The bar goes in for a missing value too. Without it a text with only a size and one with
    // only a colour could give the same string.
    id += '|';
    if (v) id += std::to_string(*v);
  };
  id += '|' + t.format.font.value_or("");
  add(t.format.size);
  add(t.format.color);
  add(t.format.bold);
  id += '|' + std::to_string(t.format.align ? int(*t.format.align) : -1);
  add(t.format.leading);
  for (double v : {t.box.x, t.box.y, t.box.width, t.box.height}) id += '|' + std::to_string(v);
  id += '|' + std::to_string(int(t.autoBox)) + std::to_string(int(t.multiline)) +
        std::to_string(int(t.wordWrap));
  return id;
}

// ---------------------------------------------------------------- SVG text

std::vector<double> Numbers(std::string_view text, bool* ok = nullptr) {
  std::vector<double> out;
  // strtod reads up to a terminating zero, which a string_view need not have, hence the copy.
  std::string s(text);
  const char* p = s.c_str();
  bool good = true;
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') {
      p++;
      continue;
    }
    char* end = nullptr;
    // strtod stops at the first character that cannot belong to the number, so "10-5" gives 10 and
    // -5 without a separator. It also accepts "nan" and "inf", so callers that need a range must
    // test for it.
    double v = std::strtod(p, &end);
    if (end == p) {
      // The numbers before the bad spot are still returned. Only `ok` tells a full read from a
      // partial one.
      good = false;
      break;
    }
    out.push_back(v);
    p = end;
  }
  if (ok) *ok = good;
  return out;
}

// Accepts "12", "12px" and "12.5"; other units fail.
bool Length(std::string_view text, double& out) {
  std::string s(text);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  // The size test leaves a bare "px" alone, which then fails for want of a number.
  if (s.size() > 2 && s.ends_with("px")) s.resize(s.size() - 2);
  char* end = nullptr;
  // `out` is written even when the result is false. An empty string gives 0, which item() relies
  // on for a missing x or y.
  out = std::strtod(s.c_str(), &end);
  return end && end != s.c_str() && *end == 0 && std::isfinite(out);
}

// The transform list of an element, as one matrix.
bool Transform(std::string_view text, Matrix& out, std::string& why) {
  std::vector<Matrix> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) i++;
    if (i >= text.size()) break;
    // Both searches start at the function's name, so a ")" that comes before the "(" is caught as
    // a bad transform.
    std::size_t open = text.find('(', i), close = text.find(')', i);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
      why = "bad transform \"" + std::string(text) + "\"";
      return false;
    }
    std::string fn(text.substr(i, open - i));
    while (!fn.empty() && std::isspace(static_cast<unsigned char>(fn.back()))) fn.pop_back();
    bool ok = true;
    std::vector<double> a = Numbers(text.substr(open + 1, close - open - 1), &ok);
    Matrix m;
    auto bad = [&] {
      why = "bad transform \"" + std::string(text) + "\"";
      return false;
    };
    if (!ok) return bad();
    // Each function is accepted only with the argument counts listed here. Any other count, or an
    // unknown name, fails the whole list.
    if (fn == "matrix" && a.size() == 6) {
      m = {a[0], a[1], a[2], a[3], a[4], a[5]};
    } else if (fn == "translate" && (a.size() == 1 || a.size() == 2)) {
      m.translate(a[0], a.size() == 2 ? a[1] : 0);
    } else if (fn == "scale" && (a.size() == 1 || a.size() == 2)) {
      m.scale(a[0], a.size() == 2 ? a[1] : a[0]);
    } else if (fn == "rotate" && (a.size() == 1 || a.size() == 3)) {
      double cx = a.size() == 3 ? a[1] : 0, cy = a.size() == 3 ? a[2] : 0;
      // The centre is moved to the origin, the turn made, and the centre moved back. With
      // rotate(90, 10, 0) the point 10, 0 goes to 0, 0, stays there through the turn and returns
      // to 10, 0.
      m.translate(-cx, -cy);
      m.rotate(a[0] * kPi / 180);
      m.translate(cx, cy);
    } else if (fn == "skewX" && a.size() == 1) {
      m.c = std::tan(a[0] * kPi / 180);
    } else if (fn == "skewY" && a.size() == 1) {
      m.b = std::tan(a[0] * kPi / 180);
    } else {
      return bad();
    }
    parts.push_back(m);
    i = close + 1;
  }
  // "A B" maps a point through B first.
  out = Matrix{};
  // concat applies its argument after what is already there, so the list is walked from its end.
  // For "translate(10) scale(2)" the point x = 1 becomes 2 and then 12.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.concat(*it);
  return true;
}

// A property from the style attribute, else from the attribute of that name.
std::string Property(const pugi::xml_node& el, const char* name) {
  std::string style = el.attribute("style").value();
  std::size_t pos = 0;
  std::string found;
  while (pos < style.size()) {
    std::size_t semi = style.find(';', pos);
    std::string decl = style.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
    std::size_t colon = decl.find(':');
    if (colon != std::string::npos) {
      auto trim = [](std::string t) {
        // For an all-blank string the first erase gets npos and removes everything. In the second,
        // npos + 1 wraps to 0, which is fine on the empty string.
        t.erase(0, t.find_first_not_of(" \t\n\r"));
        t.erase(t.find_last_not_of(" \t\n\r") + 1);
        return t;
      };
      // No break here: when a property is declared twice in the style, the later one wins.
      if (trim(decl.substr(0, colon)) == name) found = trim(decl.substr(colon + 1));
    }
    if (semi == std::string::npos) break;
    pos = semi + 1;
  }
  // A declaration with an empty value counts as none, and the attribute is used instead.
  if (!found.empty()) return found;
  return el.attribute(name).value();
}

// Reads a listed name, #rrggbb or #rgb. Names must match in lower case. False means the text is no
// such colour, and `rgb` may have been written by then.
bool Colour(const std::string& text, std::uint32_t& rgb) {
  static const std::map<std::string, std::uint32_t> kNamed = {
      {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0xFF0000},  {"green", 0x008000}, {"blue", 0x0000FF},
      {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080}, {"gray", 0x808080}};
  if (auto it = kNamed.find(text); it != kNamed.end()) {
    rgb = it->second;
    return true;
  }
  if (text.size() == 7 && text[0] == '#') {
    char* end = nullptr;
    rgb = std::uint32_t(std::strtoul(text.c_str() + 1, &end, 16));
    return *end == 0;
  }
  if (text.size() == 4 && text[0] == '#') {
    char* end = nullptr;
    std::uint32_t v = std::uint32_t(std::strtoul(text.c_str() + 1, &end, 16));
    if (*end) return false;
    std::uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
    // Times 17 doubles a hex digit: 0xF becomes 0xFF and 8 becomes 0x88. So "#f80" gives 15, 8 and
    // 0, which make 0xFF8800.
    rgb = (r * 17 << 16) | (g * 17 << 8) | (b * 17);
    return true;
  }
  return false;
}

// Appends text in document order, going into child elements where they stand, so that a styled
// word inside a line keeps its place. Comments in the XML are passed over.
void CollectText(const pugi::xml_node& n, std::string& out) {
  for (auto c : n.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      CollectText(c, out);
  }
}

// White space collapsed as SVG shows it.
std::string Collapse(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A space is only noted here, and only once something has been written. It is put out before
      // the next visible character, so leading and trailing blanks vanish: "  a \n b " gives "a
      // b".
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

// Only the exact text "true" counts. A missing attribute reads as an empty string and so as false.
bool IsTrue(const pugi::xml_node& el, const char* attr) {
  return std::string(el.attribute(attr).value()) == "true";
}

// Tells the elements that become display objects of their own from plain art. An attribute counts
// by being there, even when empty; item() then rejects the empty one.
bool IsSpecial(const pugi::xml_node& el) {
  return el.attribute("tw:clip") || el.attribute("tw:marker") || std::strcmp(el.name(), "text") == 0;
}

// Searches the descendants and not `el` itself. frameGroup uses it to refuse special elements
// buried in art, where they would be drawn as part of the chunk.
bool HasSpecialInside(const pugi::xml_node& el) {
  for (auto c : el.children())
    if (c.type() == pugi::node_element && (IsSpecial(c) || HasSpecialInside(c))) return true;
  return false;
}

// Frames are shown by the timeline: an editor's hidden layer is shown.
void Unhide(pugi::xml_node g) {
  // The node is a handle, so the change reaches the document that is later saved and rendered.
  if (std::string(g.attribute("display").value()) == "none") g.remove_attribute("display");
  pugi::xml_attribute style = g.attribute("style");
  if (!style) return;
  std::string s = style.value();
  // Only the declaration is cut and its semicolon stays: "display:none;opacity:1" becomes
  // ";opacity:1", where the empty declaration does no harm.
  for (const char* hidden : {"display:none", "display: none"}) {
    std::size_t p;
    while ((p = s.find(hidden)) != std::string::npos) s.erase(p, std::strlen(hidden));
  }
  style.set_value(s.c_str());
}

// ---------------------------------------------------------------- art

// A linear matrix as a turn after the rest (rest's b = 0): two matrices of
// the same rest draw the same shape at two angles.
struct Unturned {
  Matrix rest;
  double angle = 0;
  bool sameShape(const Unturned& o) const {
    // The tolerance is 1e-9 for values up to 1 and grows with larger ones, so rounding in sine and
    // cosine does not make two turns of one shape look different.
    auto near = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x)); };
    return near(rest.a, o.rest.a) && near(rest.c, o.rest.c) && near(rest.d, o.rest.d);
  }
};

Unturned Unturn(const Matrix& m) {
  Unturned u;
  // The angle is the direction in which the matrix sends the x axis.
  u.angle = std::atan2(m.b, m.a);
  double cs = std::cos(u.angle), sn = std::sin(u.angle);
  // This is the matrix turned back by that angle, which makes b zero. A double scale turned by 90
  // degrees, {0, 2, -2, 0}, has cs = 0 and sn = 1 and gives a = 2, c = 0, d = 2.
  u.rest = {cs * m.a + sn * m.b, 0, cs * m.c + sn * m.d, cs * m.d - sn * m.c, 0, 0};
  return u;
}

// Shows one chunk of a class. The rasters live in the class's chunk and not here, so instances of
// the same art share them, and one instance's request can push out a raster that another one used.
class Art : public DisplayObject {
 public:
  // The bounds are the class's, kept here too: the stage reads them every
  // frame.
  Art(std::shared_ptr<const ClipClass> cls, int chunk)
      : cls_(std::move(cls)),
        chunk_(chunk),
        ink_(cls_->chunks[chunk].ink),
        logical_(cls_->chunks[chunk].logical) {}

  // Ink bounds cover the strokes, logical bounds leave them out. Both are in the art's own
  // coordinates.
  Rectangle localBounds(bool withStrokes) const override { return withStrokes ? ink_ : logical_; }

  bool hitTestLocal(double lx, double ly) const override {
    const Chunk& c = cls_->chunks[chunk_];
    // Points outside the ink are turned away first, so that no raster is made for them.
    if (!c.ink.contains(lx, ly)) return false;
    // The test uses a raster at scale 1, whatever scale the art is shown at. It is made on demand
    // and takes one of the chunk's raster places. Art too large to keep gives null and is never
    // hit.
    const Raster* r = rasterFor(Matrix{});
    if (!r || !r->bitmap) return false;
    // floor and not a plain cast, since a cast would send -0.5 to pixel 0. With lx = -0.5 and x0 =
    // -2 the column is -1 + 2 = 1.
    int x = int(std::floor(lx)) - r->x0, y = int(std::floor(ly)) - r->y0;
    return (r->bitmap->getPixel32(x, y) >> 24) != 0;
  }

  bool opaqueOver(const Matrix& world, const Rectangle& area, bool cacheArt) const override {
    // Drawn from its kept raster by whole pixels, as render does.
    if (!cacheArt || ink_.isEmpty()) return false;
    // Only looks for a raster already kept: the question neither makes one nor renews its lastUse.
    // False therefore means "not known to be opaque".
    const Raster* r = keptUnturned(world);
    if (!r || !r->bitmap) return false;
    return raster::OpaqueOver(*r->bitmap, raster::Snap(r->x0 + world.tx), raster::Snap(r->y0 + world.ty),
                              raster::EnclosingPixels(area));
  }

  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override {
    const Chunk& c = cls_->chunks[chunk_];
    if (c.ink.isEmpty()) return;
    if (rc.cacheArt) {
      double turn = 0;
      // Three results are possible. A raster with a bitmap is drawn, one without a bitmap stands
      // for an empty area and draws nothing, and null means too large to keep, which falls through
      // to direct painting below.
      if (const Raster* r = rasterFor(world, &turn)) {
        if (!r->bitmap) return;
        Matrix at;
        // The bitmap's first pixel stands at x0, y0 in the art's transformed space, not at its
        // origin.
        at.translate(r->x0, r->y0);
        // An unturned raster already holds the scale and angle of `world`, so only the translation
        // is left to apply.
        if (!r->turned) {
          at.translate(world.tx, world.ty);
          rc.draw(r->bitmap, at, &ct, rc.blend, false);
          return;
        }
        // The order matters: with the raster's offset applied first, the turn goes round the art's
        // origin and not round the bitmap's corner. The translation to the stage comes last.
        at.rotate(turn);
        at.translate(world.tx, world.ty);
        rc.draw(r->bitmap, at, &ct, rc.blend, rc.smoothing);
        return;
      }
    }
    // Straight into the target, or through a layer for colour and blend.
    if (ct.isIdentity() && rc.blend == BlendMode::Normal) {
      paint(rc.direct(), world, raster::EnclosingPixels(rc.clip));
      return;
    }
    raster::ThroughLayer(rc.direct(), world.transformRect(c.ink).inflated(1, 1), rc.clip, &ct, rc.blend,
                         [&](BitmapData& layer, const Matrix& shift) {
                           // The layer has its own origin, so `shift` follows the world transform
                           // to bring stage coordinates into the layer's pixels.
                           paint(layer, world.then(shift), {0, 0, layer.width(), layer.height()});
                         });
  }

 private:
  void paint(BitmapData& target, const Matrix& m, const raster::PixelRect& clip) const {
    cairo_t* cr = raster::CreateCairo(target, clip, m);
    if (!cr) return;
    // A viewport equal to the view box gives a scale of 1 and keeps the document's coordinates, so
    // `m` alone decides size and place.
    RsvgRectangle vp{cls_->viewport[0], cls_->viewport[1], cls_->viewport[2], cls_->viewport[3]};
    std::string id = "#" + cls_->chunks[chunk_].id;
    // handle() parses the kept document again if it was released, so painting still works after
    // ReleaseDocuments. If that gives null, nothing is painted.
    if (RsvgHandle* doc = cls_->handle()) rsvg_handle_render_layer(doc, cr, id.c_str(), &vp, nullptr);
    cairo_destroy(cr);
  }

  // The raster of the art at world's transform, translation aside; null
  // when it would be too large to keep. Art seen at two angles of the same
  // shape turns: with `turn` given, it is kept once unturned and *turn is the
  // angle to turn that raster by.
  // The kept raster made unturned at world's transform, if any.
  Raster* keptUnturned(const Matrix& world) const {
    // The four numbers must match exactly; the translation is not looked at. The pointer leads
    // into the chunk's vector and holds only until that list changes.
    for (auto& r : cls_->chunks[chunk_].rasters)
      if (!r.turned && r.a == world.a && r.b == world.b && r.c == world.c && r.d == world.d) return &r;
    return nullptr;
  }

  const Raster* rasterFor(const Matrix& world, double* turn = nullptr) const {
    Chunk& c = cls_->chunks[chunk_];
    if (Raster* r = keptUnturned(world)) {
      r->lastUse = NextRasterUse();
      return r;
    }
    Matrix linear = world;
    linear.tx = linear.ty = 0;
    bool turned = false;
    if (turn) {
      Unturned u = Unturn(linear);
      // An unturned raster of the same shape at another angle shows that the art turns, and the
      // chunk is marked for good. Shown at 0, 10 and 20 degrees, the art gets a raster for 0, a
      // second one upright at 10, and at 20 that upright one is used again.
      for (auto& r : c.rasters)
        if (!c.turns && !r.turned && Unturn({r.a, r.b, r.c, r.d, 0, 0}).sameShape(u)) c.turns = true;
      if (c.turns) {
        *turn = u.angle;
        for (auto& r : c.rasters)
          if (r.turned && u.sameShape(Unturn({r.a, r.b, r.c, r.d, 0, 0}))) {
            r.lastUse = NextRasterUse();
            return &r;
          }
        // From here on the raster is made for the shape without its angle. The caller turns it by
        // *turn when drawing.
        linear = u.rest;
        turned = true;
      }
    }
    raster::PixelRect box = raster::EnclosingPixels(linear.transformRect(c.ink).inflated(1, 1));
    // The product is taken in double, since two int sides of 70000 would overflow an int. Nothing
    // is recorded for art that is too large, so the next call comes to the same result.
    if (double(box.width()) * box.height() > kMaxRasterPixels) return nullptr;
    Raster r{linear.a, linear.b, linear.c, linear.d, box.x0, box.y0, nullptr, NextRasterUse(), turned};
    // An empty box is kept as a raster without a bitmap, which tells callers that there is nothing
    // to draw.
    if (!box.empty()) {
      ClipClass::rasterisations++;
      // This may erase rasters from any chunk's list, this one included, so no pointer into
      // c.rasters may be held across it. The new raster is not yet in a list and cannot be
      // dropped.
      KeepRasterBudget(std::size_t(box.width()) * std::size_t(box.height()) * 4);
      r.bitmap = std::make_shared<BitmapData>(box.width(), box.height(), true, 0);
      Matrix m = linear;
      // Moves the corner of the box to pixel 0, 0; render adds x0, y0 back.
      m.translate(-box.x0, -box.y0);
      paint(*r.bitmap, m, {0, 0, box.width(), box.height()});
      r.bitmap->prepareForCopy();
    }
    if (c.rasters.size() >= kMaxRasters) c.rasters.erase(c.rasters.begin());
    c.rasters.push_back(std::move(r));
    // Valid until the list changes again, so callers use it at once and do not store it.
    return &c.rasters.back();
  }

  // Shared ownership: when Define replaces a class, art already on the stage keeps drawing from
  // the old one.
  std::shared_ptr<const ClipClass> cls_;
  int chunk_;
  Rectangle ink_, logical_;
};

// ---------------------------------------------------------------- reading

// Copies of one text stacked in a frame differ only in colour and placement.
bool Stacks(const Item& below, const Item& above) {
  if (below.kind != Item::Kind::Text || above.kind != Item::Kind::Text) return false;
  // Named texts and texts of differing alpha stay separate fields, as do input texts, tested
  // below.
  if (!below.name.empty() || !above.name.empty() || below.alpha != above.alpha) return false;
  const TextSpec &a = below.text, &b = above.text;
  return !a.input && !b.input && a.selectable == b.selectable && a.text == b.text &&
         a.format.font == b.format.font && a.format.size == b.format.size && a.format.bold == b.format.bold &&
         a.format.align == b.format.align && a.format.leading == b.format.leading && a.autoBox == b.autoBox &&
         a.box == b.box && a.multiline == b.multiline && a.wordWrap == b.wordWrap;
}

// A run of stacked copies of one unnamed text (an outline, a shadow) becomes
// the topmost copy with the others as its echoes: one field, one picture.
// The echoes' placements relative to the top copy join its key, so a frame
// that stacks them otherwise makes another field.
void MergeStackedTexts(std::vector<Item>& items) {
  std::vector<Item> out;
  out.reserve(items.size());
  for (Item& it : items) {
    if (out.empty() || !Stacks(out.back(), it)) {
      out.push_back(std::move(it));
      continue;
    }
    // The echoes are placed relative to the top copy, which takes the inverse of its matrix. A
    // matrix without one, such as a scale of 0, leaves the text unmerged.
    Matrix up = it.matrix;
    if (!up.invert()) {
      out.push_back(std::move(it));
      continue;
    }
    Item below = std::move(out.back());
    // The echoes gathered so far move up to the new top copy, followed by the copy just covered.
    // For copies A, B and C from the bottom, C ends with the echoes A, B.
    it.echoes = std::move(below.echoes);
    it.echoes.push_back({below.matrix, below.text.format.color.value_or(0)});
    std::string key = ":under";
    for (const Item::Echo& e : it.echoes) {
      // A shadow at 52, 52 under a text at 50, 50 has the relative place 2, 2, and still has it
      // when both move together. Rounding to four decimals keeps arithmetic noise from changing
      // the key.
      Matrix rel = e.matrix.then(up);
      for (double v : {rel.a, rel.b, rel.c, rel.d, rel.tx, rel.ty})
        key += ',' + std::to_string(std::round(v * 1e4) / 1e4);
      key += ',' + std::to_string(e.color);
    }
    it.key += key;
    out.back() = std::move(it);
  }
  items = std::move(out);
}

// Reads one document. The ids and the counter belong to that document, so each Parse makes a new
// Reader. The steps share the caller's error string, which may be null.
struct Reader {
  std::string name;
  std::string* error;
  std::set<std::string> ids;
  int nextId = 0;

  // Returns false so that a check can end with `return fail(...)`. Functions that return a pointer
  // write `fail(...), nullptr`.
  bool fail(const std::string& why) {
    if (error) *error = name + ": " + why;
    return false;
  }

  std::string freshId() {
    std::string id;
    // Ids already in the document are skipped: where "__tw0" is taken, the first fresh id is
    // "__tw1". gatherIds must have run before.
    do id = "__tw" + std::to_string(nextId++);
    while (ids.count(id));
    ids.insert(id);
    return id;
  }

  void gatherIds(const pugi::xml_node& n) {
    for (auto c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      if (auto id = c.attribute("id")) ids.insert(id.value());
      gatherIds(c);
    }
  }

  bool frameRange(const pugi::xml_node& g, int& first, int& last) {
    std::string t = g.attribute("tw:frame").value();
    std::size_t dash = t.find('-');
    auto whole = [](const std::string& s, int& v) {
      // At most six digits, so atoi cannot overflow. Frames count from 1: "3" gives 3 to 3 and
      // "4-9" gives 4 to 9, while "0", "4-" and "9-4" fail.
      if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
      v = std::atoi(s.c_str());
      return v >= 1;
    };
    bool ok;
    if (dash == std::string::npos) {
      ok = whole(t, first);
      last = first;
    } else {
      ok = whole(t.substr(0, dash), first) && whole(t.substr(dash + 1), last);
    }
    if (!ok || last < first) return fail("bad frame number \"" + t + "\" (use N or N-M)");
    return true;
  }

  bool action(const std::string& text, ClipClass& cls, Action& out) {
    using K = Action::Kind;
    // No action is valid and leaves `out` as it was. Since targets are checked below, totalFrames
    // and the labels must be complete before this is called.
    if (text.empty()) return true;
    if (text == "stop") {
      out.kind = K::Stop;
      return true;
    }
    if (text == "play") {
      out.kind = K::Play;
      return true;
    }
    for (auto [fn, kind] :
         {std::pair{"gotoAndStop(", K::GotoAndStop}, std::pair{"gotoAndPlay(", K::GotoAndPlay}}) {
      std::string f = fn;
      if (!text.starts_with(f) || !text.ends_with(")")) continue;
      std::string arg = text.substr(f.size(), text.size() - f.size() - 1);
      out.kind = kind;
      // An argument of digits alone is a frame number and never a label. In a clip of 10 frames,
      // gotoAndPlay(12) fails here.
      if (!arg.empty() && std::all_of(arg.begin(), arg.end(), ::isdigit)) {
        out.frame = std::atoi(arg.c_str());
        if (out.frame < 1 || out.frame > cls.totalFrames)
          return fail("action \"" + text + "\" goes to a frame the clip lacks");
        return true;
      }
      for (auto& [label, frame] : cls.labels)
        if (label == arg) {
          out.frame = frame;
          return true;
        }
      // An empty argument ends here too, since groups without a label add nothing to cls.labels.
      return fail("action \"" + text + "\" names no label of the clip");
    }
    return fail("unknown action \"" + text + "\"");
  }

  bool textSpec(const pugi::xml_node& el, TextSpec& t, Matrix& m) {
    std::vector<std::string> lines;
    // Each tspan directly inside the text is one line, and text outside them is then ignored.
    // Without a tspan the whole content is a single line.
    for (auto c : el.children("tspan")) {
      std::string s;
      CollectText(c, s);
      lines.push_back(Collapse(s));
    }
    if (lines.empty()) {
      std::string s;
      CollectText(el, s);
      lines.push_back(Collapse(s));
    }
    for (std::size_t i = 0; i < lines.size(); i++) t.text += (i ? "\n" : "") + lines[i];
    double size = 12;
    std::string fs = Property(el, "font-size");
    if (!fs.empty() && (!Length(fs, size) || !(size > 0))) return fail("bad font-size \"" + fs + "\"");
    // Size, colour, bold and align are set for every text that is read. AnchorShift and
    // Instantiate dereference some of them without a test.
    t.format.size = size;
    std::uint32_t rgb = 0;
    std::string fill = Property(el, "fill");
    if (!fill.empty() && !Colour(fill, rgb)) return fail("bad text colour \"" + fill + "\"");
    t.format.color = rgb;
    std::string weight = Property(el, "font-weight");
    // atoi gives 0 for words such as "normal", so only "bold", "bolder" or a number from 600 up
    // makes bold text.
    t.format.bold = weight == "bold" || weight == "bolder" || std::atoi(weight.c_str()) >= 600;
    std::string anchor = Property(el, "text-anchor");
    t.format.align = anchor == "middle" ? TextFormatAlign::Center
                     : anchor == "end"  ? TextFormatAlign::Right
                                        : TextFormatAlign::Left;
    t.multiline = IsTrue(el, "tw:multiline");
    t.wordWrap = IsTrue(el, "tw:wrap");
    t.input = IsTrue(el, "tw:input");
    t.selectable = IsTrue(el, "tw:selectable") || t.input;
    Matrix at;
    if (auto box = el.attribute("tw:box")) {
      bool ok = true;
      auto v = Numbers(box.value(), &ok);
      // Written as !(x >= 0) so that a "nan", which strtod accepts, fails as well.
      if (!ok || v.size() != 4 || !(v[2] >= 0) || !(v[3] >= 0))
        return fail("bad tw:box \"" + std::string(box.value()) + "\" (use x y width height)");
      // The box keeps only its size. Its corner goes into the matrix, so the field's own space
      // starts at 0, 0.
      t.box = {0, 0, v[2], v[3]};
      at.translate(v[0], v[1]);
    } else {
      t.autoBox = true;
      double x = 0, y = 0;
      if (el.attribute("x") && !Length(el.attribute("x").value(), x)) return fail("bad text x");
      if (el.attribute("y") && !Length(el.attribute("y").value(), y)) return fail("bad text y");
      at.translate(x, y);
    }
    // The text's position applies first and its transform after it. `m` comes in as the element's
    // own transform and leaves as the full placement within the group.
    at.concat(m);
    m = at;
    return true;
  }

  bool item(const pugi::xml_node& el, const Matrix& groupM, Item& it) {
    std::string why;
    Matrix own;
    if (auto tr = el.attribute("transform"); tr && !Transform(tr.value(), own, why)) return fail(why);
    std::string op = Property(el, "opacity");
    if (!op.empty()) {
      double a = 1;
      if (!Length(op, a)) return fail("bad opacity \"" + op + "\"");
      // Plain numbers outside 0 to 1 are clamped, but "50%" fails in Length above.
      it.alpha = std::clamp(a, 0.0, 1.0);
    }
    Matrix m = own;
    if (el.attribute("tw:clip")) {
      it.kind = Item::Kind::Clip;
      it.className = el.attribute("tw:clip").value();
      it.name = el.attribute("tw:name").value();
      if (it.className.empty()) return fail("tw:clip names no class");
      if (std::strcmp(el.name(), "use") == 0) {
        double x = 0, y = 0;
        // The result is ignored on purpose of the default: a missing x or y reads as 0.
        Length(el.attribute("x").value(), x);
        Length(el.attribute("y").value(), y);
        Matrix at;
        at.translate(x, y);
        // As SVG defines for <use>, x and y shift the content before the element's transform
        // applies.
        at.concat(own);
        m = at;
      }
    } else if (el.attribute("tw:marker")) {
      it.kind = Item::Kind::Marker;
      it.name = el.attribute("tw:marker").value();
      if (it.name.empty()) return fail("tw:marker needs a name");
      // A round marker stands at its centre, any other at its x, y corner.
      bool round = std::strcmp(el.name(), "circle") == 0 || std::strcmp(el.name(), "ellipse") == 0;
      double x = 0, y = 0;
      Length(el.attribute(round ? "cx" : "x").value(), x);
      Length(el.attribute(round ? "cy" : "y").value(), y);
      Matrix at;
      at.translate(x, y);
      at.concat(own);
      m = at;
    } else {
      it.kind = Item::Kind::Text;
      it.name = el.attribute("tw:field").value();
      if (!textSpec(el, it.text, m)) return false;
    }
    // The group's transform comes last. A child moved by 5 in a group scaled by 2 has its origin
    // at 10.
    m.concat(groupM);
    it.matrix = m;
    return true;
  }

  // Turns a group's children into items in drawing order. A run of plain elements becomes one
  // chunk, and a special element ends the run: rect, path, text, circle gives art, text, art. That
  // keeps what lies above the text above it. The document is changed on the way.
  bool frameGroup(pugi::xml_node g, ClipClass& cls, Group& grp) {
    Unhide(g);
    Matrix groupM;
    std::string why;
    if (auto tr = g.attribute("transform"); tr && !Transform(tr.value(), groupM, why)) return fail(why);
    std::vector<pugi::xml_node> pendingArt;
    std::map<std::string, int> seen;
    std::set<std::string> names;
    auto flushArt = [&] {
      if (pendingArt.empty()) return;
      // The wrapper takes the place of the run's first element, so styles and transforms of the
      // surrounding group still reach the art.
      pugi::xml_node wrap = g.insert_child_before("g", pendingArt.front());
      std::string id = freshId();
      wrap.append_attribute("id") = id.c_str();
      for (auto& n : pendingArt) wrap.append_move(n);
      pendingArt.clear();
      // No groupM for art: the wrapper stays inside the group, whose transform remains in the
      // document.
      Item it;
      it.kind = Item::Kind::Art;
      it.chunk = int(cls.chunks.size());
      // Fresh ids are unique in the document, so art of different frame groups never shares a key.
      it.key = "art:" + id;
      cls.chunks.push_back({id, {}, {}, {}, false});
      grp.items.push_back(it);
    };
    std::vector<pugi::xml_node> remove;
    for (auto c : g.children()) {
      if (c.type() != pugi::node_element) continue;
      if (!IsSpecial(c)) {
        if (HasSpecialInside(c))
          return fail(std::string("a placed clip, marker or text inside <") + c.name() +
                      "> must sit directly in its frame group");
        pendingArt.push_back(c);
        continue;
      }
      // Moves only elements before `c`, so the loop can go on from `c` to its next sibling.
      flushArt();
      Item it;
      if (!item(c, groupM, it)) return false;
      if (!it.name.empty() && !names.insert(it.name).second)
        return fail("two children named \"" + it.name + "\" in frame " + std::to_string(grp.first));
      // Indexed by Item::Kind, so the order here must follow the enum.
      static const char* kinds[] = {"art", "clip", "text", "marker"};
      std::string kind = kinds[int(it.kind)];
      // Unnamed children are counted by kind and class within the frame: two unnamed placements of
      // Door get "clip:Door:0" and "clip:Door:1". A named child is keyed by its name alone.
      it.key = it.name.empty() ? kind + ":" + it.className + ":" + std::to_string(seen[kind + it.className]++)
                               : "name:" + it.name;
      // An unnamed text that reads or looks otherwise is another text.
      if (it.kind == Item::Kind::Text && it.name.empty()) it.key += ":" + TextIdentity(it.text);
      grp.items.push_back(it);
      remove.push_back(c);
    }
    flushArt();
    // Special elements leave the document so that the renderer does not draw them as well. They go
    // after the loop because removing one inside it would break the walk.
    for (auto& n : remove) g.remove_child(n);
    MergeStackedTexts(grp.items);
    return true;
  }

  std::shared_ptr<ClipClass> read(std::string_view svg) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(svg.data(), svg.size());
    if (!res) {
      fail(std::string("not well-formed XML (") + res.description() + " at byte " +
           std::to_string(res.offset) + ")");
      return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "svg") != 0) return fail("the root element is not <svg>"), nullptr;
    // pugixml does not resolve namespaces and attributes are looked up as "tw:...", so the prefix
    // must be exactly tw.
    if (std::string(root.attribute("xmlns:tw").value()) != kNamespace)
      return fail(std::string("the root does not declare xmlns:tw=\"") + kNamespace + "\""), nullptr;

    auto cls = std::make_shared<ClipClass>();
    cls->name = name;
    if (auto vb = root.attribute("viewBox")) {
      bool ok = true;
      auto v = Numbers(vb.value(), &ok);
      if (!ok || v.size() != 4 || !(v[2] > 0) || !(v[3] > 0)) return fail("bad viewBox"), nullptr;
      std::copy(v.begin(), v.end(), cls->viewport);
    } else {
      double w = 0, h = 0;
      if (!Length(root.attribute("width").value(), w) || !Length(root.attribute("height").value(), h) ||
          !(w > 0) || !(h > 0))
        return fail("the root needs a viewBox (or a width and height in pixels)"), nullptr;
      cls->viewport[2] = w;
      cls->viewport[3] = h;
    }
    // Must come before frameGroup, which asks for fresh ids.
    gatherIds(root);

    std::vector<pugi::xml_node> frameNodes;
    for (auto c : root.children()) {
      if (c.type() != pugi::node_element) continue;
      std::string n = c.name();
      if (n == "g" && c.attribute("tw:frame")) {
        frameNodes.push_back(c);
      } else if (n == "g") {
        return fail("a top-level group without tw:frame"), nullptr;
      } else if (n != "defs" && n != "metadata" && n != "title" && n != "desc" && n != "style" &&
                 n.find(':') == std::string::npos) {
        return fail("<" + n + "> stands outside every frame"), nullptr;
      }
    }
    if (frameNodes.empty()) return fail("no frames (top-level groups with tw:frame)"), nullptr;

    // cls->groups keeps the document's order. This list pairs each index with its node and is
    // sorted by first frame, so groups may stand in any order in the file.
    std::vector<std::pair<int, pugi::xml_node>> order;
    for (auto& g : frameNodes) {
      Group grp;
      if (!frameRange(g, grp.first, grp.last)) return nullptr;
      grp.label = g.attribute("tw:label").value();
      cls->groups.push_back(grp);
      order.emplace_back(int(cls->groups.size()) - 1, g);
    }
    std::sort(order.begin(), order.end(),
              [&](auto& x, auto& y) { return cls->groups[x.first].first < cls->groups[y.first].first; });
    // The frame the next group has to begin with. After 1-3 it is 4: a group starting at 5 leaves
    // frame 4 missing, and one starting at 3 overlaps.
    int expect = 1;
    for (auto& [gi, node] : order) {
      const Group& grp = cls->groups[gi];
      if (grp.first > expect) return fail("frame " + std::to_string(expect) + " is missing"), nullptr;
      if (grp.first < expect)
        return fail("frame " + std::to_string(grp.first) + " is in two groups"), nullptr;
      expect = grp.last + 1;
    }
    cls->totalFrames = expect - 1;
    cls->groupOfFrame.assign(std::size_t(cls->totalFrames), 0);
    for (std::size_t gi = 0; gi < cls->groups.size(); gi++) {
      const Group& grp = cls->groups[gi];
      // Frames count from 1 and the vector from 0.
      for (int f = grp.first; f <= grp.last; f++) cls->groupOfFrame[f - 1] = int(gi);
    }
    for (auto& [gi, node] : order) {
      const Group& grp = cls->groups[gi];
      if (grp.label.empty()) continue;
      for (auto& [l, f] : cls->labels)
        if (l == grp.label) return fail("label \"" + grp.label + "\" is on two frames"), nullptr;
      cls->labels.emplace_back(grp.label, grp.first);
    }
    // A second pass, since an action may go to a label on a later frame. The list of groups no
    // longer grows, so the reference stays valid.
    for (auto& [gi, node] : order) {
      Group& grp = cls->groups[gi];
      if (!action(node.attribute("tw:action").value(), *cls, grp.action)) return nullptr;
      if (!frameGroup(node, *cls, grp)) return nullptr;
    }

    std::ostringstream out;
    // Raw format adds no indentation, and so no white space that was not in the document.
    doc.save(out, "", pugi::format_raw);
    // The rewritten text is kept with the class, so that handle() can parse it again after a
    // release.
    cls->document = out.str();
    GError* err = nullptr;
    cls->handle_ = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(cls->document.data()),
                                             cls->document.size(), &err);
    if (!cls->handle_) {
      std::string why = err ? err->message : "unknown";
      if (err) g_error_free(err);
      return fail("the SVG renderer rejects the file: " + why), nullptr;
    }
    // librsvg leaves the viewport's origin out of the bounds of art drawn
    // through a layer of its own (opacity, a filter): measured in a viewport
    // at 0, 0 every kind of art agrees, then moved back by the view box's
    // origin.
    RsvgRectangle vp{0, 0, cls->viewport[2], cls->viewport[3]};
    double ox = cls->viewport[0], oy = cls->viewport[1];
    for (auto& c : cls->chunks) {
      RsvgRectangle ink{}, logical{};
      std::string id = "#" + c.id;
      if (!rsvg_handle_get_geometry_for_layer(cls->handle_, id.c_str(), &vp, &ink, &logical, &err)) {
        if (err) g_error_free(err);
        // GLib wants a null error pointer at the next call. A chunk that cannot be measured keeps
        // its empty bounds, and render then skips it.
        err = nullptr;
        continue;
      }
      auto moved = [&](const RsvgRectangle& r) {
        Rectangle out{r.x, r.y, r.width, r.height};
        if (!out.isEmpty()) {
          out.x += ox;
          out.y += oy;
        }
        return out;
      };
      c.ink = moved(ink);
      c.logical = moved(logical);
    }
    return cls;
  }
};

}  // namespace

ClipClass::~ClipClass() { releaseHandle(); }

// Gives the parsed document, making it again from the kept text after a release. It may return
// null, so callers test the result. `reloads` counts these repeats and not the first parse in
// Reader::read.
RsvgHandle* ClipClass::handle() const {
  if (!handle_ && !document.empty()) {
    handle_ =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), nullptr);
    reloads++;
  }
  return handle_;
}

// Clearing the pointer makes a second call harmless and lets handle() build the document anew. The
// rasters are not touched.
void ClipClass::releaseHandle() const {
  if (handle_) g_object_unref(handle_);
  handle_ = nullptr;
}

// Returns null on failure, with the reason in *error if one is given.
std::shared_ptr<ClipClass> Parse(const std::string& name, std::string_view svg, std::string* error) {
  Reader r{name, error, {}, 0};
  return r.read(svg);
}

namespace {
// Where a text's field stands from the text's own placement.
Matrix AnchorShift(const Item& item, const DisplayObject& obj) {
  Matrix m;
  if (item.kind != Item::Kind::Text || !item.text.autoBox) return m;
  // An unboxed text's anchor is its first baseline: at the start, middle or
  // end of the line as its alignment says.
  auto* tf = dynamic_cast<const TextField*>(&obj);
  if (!tf) return m;
  const auto& font = fonts::Get(*item.text.format.bold, *item.text.format.size);
  // The width is that of the live field, so the text and format must be set before this is asked.
  double w = tf->box().width;
  double dx = -TextField::kGutter;
  if (*item.text.format.align == TextFormatAlign::Center) dx = -w / 2;
  // The text begins one gutter inside the box. With a width of 44 and a gutter of 2, say, dx would
  // be -2 for left, -22 for centre and -42 for right.
  if (*item.text.format.align == TextFormatAlign::Right) dx = -w + TextField::kGutter;
  // The first baseline lies one gutter plus the ascent below the field's top, so the field is
  // raised by that much.
  m.translate(dx, -TextField::kGutter - font.ascent());
  return m;
}
}  // namespace

Matrix PlacementMatrix(const Item& item, const DisplayObject& obj) {
  if (item.kind != Item::Kind::Text || !item.text.autoBox) return item.matrix;
  return AnchorShift(item, obj).then(item.matrix);
}

// Builds the object for one item and returns null when a placed clip cannot be created, so callers
// must test the result.
std::shared_ptr<DisplayObject> Instantiate(const std::shared_ptr<const ClipClass>& cls, const Item& item) {
  std::shared_ptr<DisplayObject> obj;
  switch (item.kind) {
    case Item::Kind::Art: obj = std::make_shared<Art>(cls, item.chunk); break;
    case Item::Kind::Clip: obj = Library::Create(item.className); break;
    case Item::Kind::Marker: obj = std::make_shared<MovieClip>(); break;
    case Item::Kind::Text: {
      auto tf = std::make_shared<TextField>();
      const TextSpec& t = item.text;
      tf->setTextFormat(t.format);
      tf->setMultiline(t.multiline);
      tf->setType(t.input ? TextFieldType::Input : TextFieldType::Dynamic);
      tf->selectable = t.selectable;
      if (t.autoBox) {
        tf->setAutoSize(*t.format.align == TextFormatAlign::Center  ? TextFieldAutoSize::Center
                        : *t.format.align == TextFormatAlign::Right ? TextFieldAutoSize::Right
                                                                    : TextFieldAutoSize::Left);
      } else {
        tf->setWidth(t.box.width);
        tf->setHeight(t.box.height);
      }
      tf->setWordWrap(t.wordWrap);
      tf->setText(t.text);
      if (!item.echoes.empty()) {
        // Each echo where its own copy would stand, in the field's space.
        const Matrix shift = AnchorShift(item, *tf);
        // The field's full placement, inverted on the next line. An echo at 3, 3 under a top copy
        // at 1, 1 lands at 2, 2 in the field. Without an inverse the text is shown without its
        // echoes.
        Matrix toField = shift.then(item.matrix);
        if (toField.invert()) {
          std::vector<TextField::Echo> echoes;
          for (const Item::Echo& e : item.echoes)
            echoes.push_back({shift.then(e.matrix).then(toField), e.color});
          tf->setEchoes(std::move(echoes));
        }
      }
      obj = tf;
      break;
    }
  }
  if (!obj) return nullptr;
  obj->name = item.name;
  // Comes after the text is set, because the placement of an unboxed text depends on its measured
  // width.
  obj->setMatrix(PlacementMatrix(item, *obj));
  obj->alpha = item.alpha;
  return obj;
}

}  // namespace clip

// ---------------------------------------------------------------- library

namespace Library {
namespace {

struct Entry {
  std::string path;  // "" for a class defined at run time
  std::string svg;   // the text of a defined class
  // True once Load has tried, whether or not the class could be read.
  bool read = false;
  std::shared_ptr<const clip::ClipClass> cls;
  std::string error;
  // Files found under this name. Check refuses a class with more than one.
  int copies = 1;
};

// Builds the index from the resource list on first use, without parsing a file. A std::map does
// not move its nodes, so an Entry pointer stays valid while other classes are added.
std::map<std::string, Entry, std::less<>>& Index() {
  static std::map<std::string, Entry, std::less<>> index = [] {
    std::map<std::string, Entry, std::less<>> m;
    for (std::string_view path : Resources::List("assets/clips/")) {
      if (!path.ends_with(".svg")) continue;
      std::size_t slash = path.rfind('/');
      // Drops the folder and the 4 characters of ".svg": "assets/clips/ui/Door.svg" has 24
      // characters and its last slash at 15, which leaves 24 - 15 - 1 - 4 = 4, "Door".
      std::string name(path.substr(slash + 1, path.size() - slash - 1 - 4));
      auto [it, fresh] = m.try_emplace(name);
      if (!fresh) {
        // The first file listed keeps its path; later ones are only counted.
        it->second.copies++;
        continue;
      }
      it->second.path = std::string(path);
    }
    return m;
  }();
  return index;
}

Entry* Find(std::string_view name) {
  auto& idx = Index();
  auto it = idx.find(name);
  return it == idx.end() ? nullptr : &it->second;
}

const clip::ClipClass* Load(Entry& e, std::string_view name) {
  if (!e.read) {
    // Set before parsing, so a broken file is parsed once and its error kept for later calls.
    e.read = true;
    std::string_view text = e.svg;
    if (!e.path.empty()) text = Resources::Get(e.path).value_or(std::string_view{});
    e.cls = clip::Parse(std::string(name), text, &e.error);
  }
  return e.cls.get();
}

int& CreateDepth() {
  static int depth = 0;
  return depth;
}

// Follows placed clips depth first. `chain` holds the classes from the one first asked about down
// to this one, and a class that turns up in it again contains itself. With A placing B and B
// placing A, the chain is A, B when A is met.
bool CheckChildren(std::string_view name, std::vector<std::string>& chain, std::string* error) {
  Entry* e = Find(name);
  if (!e) return false;
  const clip::ClipClass* cls = Load(*e, name);
  if (!cls) return false;
  chain.emplace_back(name);
  for (auto& g : cls->groups) {
    for (auto& it : g.items) {
      if (it.kind != clip::Item::Kind::Clip) continue;
      if (!Has(it.className)) {
        if (error)
          *error = std::string(name) + ": frame " + std::to_string(g.first) + " places \"" + it.className +
                   "\", which the library lacks";
        return false;
      }
      if (std::find(chain.begin(), chain.end(), it.className) != chain.end()) {
        if (error) *error = std::string(name) + ": places \"" + it.className + "\" inside itself";
        return false;
      }
      if (!CheckChildren(it.className, chain, error)) {
        // A child that fails to load returns false without a message, so one is supplied here.
        // This relies on Check having cleared the string first.
        if (error && error->empty()) *error = it.className + ": broken";
        return false;
      }
    }
  }
  // Taken off again so that a class may be placed several times side by side. After a failure the
  // chain is left as it is, since the whole check ends.
  chain.pop_back();
  return true;
}

}  // namespace

// Asks only for the name and parses nothing, so a class whose file is broken is still there.
bool Has(std::string_view className) { return Find(className) != nullptr; }

std::shared_ptr<MovieClip> Create(std::string_view className) {
  Entry* e = Find(className);
  if (!e) return nullptr;
  const clip::ClipClass* cls = Load(*e, className);
  // A clip that holds itself would never finish building.
  if (!cls || CreateDepth() >= 32) return nullptr;
  // Counts Create calls running inside one another. 32 levels are allowed, and the next one
  // returns null.
  CreateDepth()++;
  auto mc = std::make_shared<MovieClip>(e->cls);
  CreateDepth()--;
  return mc;
}

std::vector<std::string> ClassNames() {
  std::vector<std::string> out;
  for (auto& [name, e] : Index()) out.push_back(name);
  return out;
}

bool Check(std::string_view className, std::string* error) {
  if (error) error->clear();
  Entry* e = Find(className);
  if (!e) {
    if (error) *error = std::string(className) + ": no such class";
    return false;
  }
  if (e->copies > 1) {
    if (error) *error = std::string(className) + ": more than one file of that name";
    return false;
  }
  if (!Load(*e, className)) {
    if (error) *error = e->error;
    return false;
  }
  std::vector<std::string> chain;
  return CheckChildren(className, chain, error);
}

bool Define(std::string_view className, std::string_view svg, std::string* error) {
  Entry& e = Index()[std::string(className)];
  // Replaces the entry whole, even that of a file: with the path empty, Load takes the text from
  // svg. Objects already made keep their old class. If parsing fails, the name stays in the index
  // but Create returns null for it.
  e = Entry{};
  e.svg = std::string(svg);
  Load(e, className);
  if (!e.cls && error) *error = e.error;
  return e.cls != nullptr;
}

// Frees the parsed documents of a class and of the classes it places, at any depth. `seen` ends
// the walk where classes place each other. Classes not yet loaded are passed over and not loaded
// for this.
void ReleaseDocuments(std::string_view className) {
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> todo{std::string(className)};
  while (!todo.empty()) {
    std::string name = std::move(todo.back());
    todo.pop_back();
    if (!seen.insert(name).second) continue;
    Entry* e = Find(name);
    if (!e || !e->cls) continue;
    e->cls->releaseHandle();
    for (const clip::Group& g : e->cls->groups)
      for (const clip::Item& it : g.items)
        if (it.kind == clip::Item::Kind::Clip) todo.push_back(it.className);
  }
}

bool HasDocument(std::string_view className) {
  Entry* e = Find(className);
  return e && e->cls && e->cls->hasHandle();
}

std::size_t LoadedDocuments() {
  std::size_t n = 0;
  for (auto& [name, e] : Index()) n += e.cls && e.cls->hasHandle();
  return n;
}

std::size_t ArtCacheBytes() {
  std::size_t bytes = 0;
  for (auto& [name, e] : Index())
    if (e.cls)
      for (const clip::Chunk& c : e.cls->chunks)
        for (const clip::Raster& r : c.rasters)
          if (r.bitmap) bytes += std::size_t(r.bitmap->width()) * std::size_t(r.bitmap->height()) * 4;
  return bytes;
}

namespace {
std::size_t g_artBudget = kDefaultArtCacheBudget;
std::size_t g_artEstimate = 0;  // at least what is kept; recounted when it passes the budget
std::uint64_t g_artClock = 0;
}  // namespace

std::size_t ArtRasterisations() { return clip::ClipClass::rasterisations; }

void SetArtCacheBudget(std::size_t bytes) {
  g_artBudget = bytes;
  // Recounted first, since the running estimate may be higher than what is really kept.
  g_artEstimate = ArtCacheBytes();
  // A lower budget frees what lies over it now, not at the next raster.
  if (g_artEstimate > g_artBudget) clip::KeepRasterBudget(0);
}

}  // namespace Library

namespace clip {

// Each stamp is higher than the last, so sorting by lastUse puts the longest unused raster first,
// without ties.
std::uint64_t NextRasterUse() { return ++Library::g_artClock; }

// Makes room for `bytes` more. Mostly a single addition: the estimate is not lowered when a chunk
// drops a raster of its own, and only when it passes the budget are the rasters counted afresh.
void KeepRasterBudget(std::size_t bytes) {
  using namespace Library;
  g_artEstimate += bytes;
  if (g_artEstimate <= g_artBudget) return;
  struct Kept {
    std::uint64_t lastUse;
    std::vector<Raster>* list;
    const BitmapData* bitmap;
    std::size_t bytes;
  };
  std::vector<Kept> kept;
  // Starts with the raster about to be made. One larger than the whole budget clears the others
  // and is still made.
  std::size_t total = bytes;
  for (auto& [name, e] : Index()) {
    if (!e.cls) continue;
    for (Chunk& c : e.cls->chunks)
      for (Raster& r : c.rasters) {
        if (!r.bitmap) continue;
        std::size_t b = std::size_t(r.bitmap->width()) * std::size_t(r.bitmap->height()) * 4;
        kept.push_back({r.lastUse, &c.rasters, r.bitmap.get(), b});
        total += b;
      }
  }
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
  // Frees down to three quarters of the budget and not just below it, so that the next few rasters
  // do not each bring on a full count. A budget of 100 MB is cut to 75 MB.
  const std::size_t target = g_artBudget - g_artBudget / 4;
  for (const Kept& k : kept) {
    if (total <= target) break;
    auto& list = *k.list;
    // Found by its bitmap and not by an index, since earlier erasures shift the positions within a
    // list.
    list.erase(
        std::find_if(list.begin(), list.end(), [&](const Raster& r) { return r.bitmap.get() == k.bitmap; }));
    total -= k.bytes;
  }
  g_artEstimate = total;
}

}  // namespace clip
}  // namespace pf
