#pragma once
// What the library knows of one clip class, read once from its SVG file:
// the frames, their labels and actions, and per frame the ordered items that
// stand in it (vector art, placed child clips, text fields, marker points).
// Shared by every clip made of the class.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geom.h"
#include "platform/TextField.h"

typedef struct _RsvgHandle RsvgHandle;

namespace pf {

class BitmapData;

namespace clip {

struct Action {
  enum class Kind { None, Stop, Play, GotoAndStop, GotoAndPlay };
  Kind kind = Kind::None;
  int frame = 0;  // 1-based target of a go-to
};

struct TextSpec {
  std::string text;
  TextFormat format;
  bool autoBox = false;  // sized to its text from the anchor
  Rectangle box;         // when not autoBox
  bool multiline = false, wordWrap = false, input = false, selectable = false;
};

struct Item {
  enum class Kind { Art, Clip, Text, Marker };
  Kind kind = Kind::Art;
  int chunk = -1;         // art: index into ClipClass::chunks
  std::string className;  // clip
  std::string name;       // instance name ("" for none)
  std::string key;        // identity across frames
  Matrix matrix;
  double alpha = 1;
  TextSpec text;
  // Text: copies stacked beneath it in the frame (an outline, a shadow),
  // with their placements and colours, drawn as part of it.
  struct Echo {
    Matrix matrix;
    std::uint32_t color = 0;
  };
  std::vector<Echo> echoes;
};

struct Group {
  int first = 1, last = 1;
  std::string label;  // on the group's first frame
  Action action;      // runs when the clip reaches the group's first frame
  std::vector<Item> items;
};

// Rasters of one piece of art, made at the transforms it was drawn at
// (translation aside) and reused while that transform holds. A turned
// raster is made without the turn, which the drawing adds.
struct Raster {
  double a, b, c, d;
  int x0, y0;  // where the raster's top-left pixel sits, translation aside
  std::shared_ptr<BitmapData> bitmap;
  std::uint64_t lastUse = 0;  // the art cache's clock when it was last drawn
  bool turned = false;
};

struct Chunk {
  std::string id;          // element id in the prepared document
  Rectangle ink, logical;  // bounds with strokes and without
  std::vector<Raster> rasters;
  bool turns = false;  // seen at two angles: drawn from turned rasters
};

struct ClipClass {
  ClipClass() = default;
  ClipClass(const ClipClass&) = delete;
  ClipClass& operator=(const ClipClass&) = delete;
  ~ClipClass();

  std::string name;
  int totalFrames = 1;
  std::vector<int> groupOfFrame;  // index by frame - 1
  std::vector<Group> groups;
  std::vector<std::pair<std::string, int>> labels;  // in frame order
  double viewport[4] = {0, 0, 0, 0};                // x, y, width, height of the document's view box
  mutable std::vector<Chunk> chunks;

  // The renderer's parsed document, read again from `document` when it was
  // released; null when the renderer rejects it.
  RsvgHandle* handle() const;
  // Frees the parsed document (its art is kept rasterised elsewhere).
  void releaseHandle() const;
  bool hasHandle() const { return handle_ != nullptr; }
  // How many times a released document was read again, and how many rasters
  // of art were painted.
  static inline std::size_t reloads = 0, rasterisations = 0;

  std::string document;  // the prepared SVG text the renderer reads
  mutable RsvgHandle* handle_ = nullptr;
};

// The art cache's clock: one tick a raster drawn.
std::uint64_t NextRasterUse();
// Counts a raster of `bytes` about to be kept; once the rasters of every
// class pass the budget, the least recently drawn go until a quarter of it
// is free again.
void KeepRasterBudget(std::size_t bytes);

// Reads a class from SVG text; null with the reason when the file is not a
// well-formed clip.
std::shared_ptr<ClipClass> Parse(const std::string& name, std::string_view svg, std::string* error);

// The display object an item places: its art, a new clip of the child's
// class (null when the library lacks it), a text field or an empty clip
// marking a point; named and placed.
std::shared_ptr<DisplayObject> Instantiate(const std::shared_ptr<const ClipClass>& cls, const Item& item);
// The matrix the item's object takes from its placement.
Matrix PlacementMatrix(const Item& item, const DisplayObject& obj);

}  // namespace clip
}  // namespace pf
