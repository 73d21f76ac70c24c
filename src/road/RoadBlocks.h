#pragma once
// The road block kinds. Each constructor names the kind and adds the kind's
// parameters, in order, at the registry's defaults.
#include <memory>
#include <string_view>

#include "road/RoadBlockBase.h"

class ObjectParameters;

class RoadBlock_Bend : public RoadBlockBase {
 public:
  RoadBlock_Bend();
  void CreateRoadSegment(Road& road) override;
  void SetRandomSettings() override;
  void SetRandomOffset() override;
  // Its glyph needs the bitmap font and the editor overlay.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

// An absolute height ramped to over the block, then smoothed around every
// block end once the road is built.
class RoadBlock_Absheight : public RoadBlockBase {
 public:
  RoadBlock_Absheight();
  void CreateRoadSegment(Road& road) override;
  void FullColumnPostCreate(Road& road) override;
  void SetRandomSettings() override;
  void SetRandomOffset() override;
};

class RoadBlock_Abshill : public RoadBlockBase {
 public:
  RoadBlock_Abshill();
  void CreateRoadSegment(Road& road) override;
  void SetRandomSettings() override;
  void SetRandomOffset() override;
  // Its glyph needs the editor overlay.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

class RoadBlock_Width : public RoadBlockBase {
 public:
  RoadBlock_Width();
  void CreateRoadSegment(Road& road) override;
  void SetRandomSettings() override;
  void SetRandomOffset() override;
};

class RoadBlock_Surface : public RoadBlockBase {
 public:
  RoadBlock_Surface();
  void CreateRoadSegment(Road& road) override;
  // Its glyph needs the editor overlay and the surface's frame bitmap.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

class RoadBlock_Edge : public RoadBlockBase {
 public:
  RoadBlock_Edge();
  void CreateRoadSegment(Road& road) override;
  // Its glyph needs the editor overlay and the edge's editor bitmap.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

class RoadBlock_Wall : public RoadBlockBase {
 public:
  RoadBlock_Wall();
  void CreateRoadSegment(Road& road) override;
  // Its glyph needs the editor overlay and the edge's editor bitmap.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

class RoadBlock_Weather : public RoadBlockBase {
 public:
  RoadBlock_Weather();
  void CreateRoadSegment(Road& road) override;
};

class RoadBlock_Billboard : public RoadBlockBase {
 public:
  RoadBlock_Billboard();
  void CreateRoadSegment(Road& road) override;
  void SetRandomSettings() override;
  void SetRandomOffset() override;
  // Its glyph needs the editor overlay and the billboard's graphic.
  void RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) override;
};

// Data for the editor only.
class RoadBlock_Aizone : public RoadBlockBase {
 public:
  RoadBlock_Aizone();
};

// A new block of that kind at its defaults; null (with a trace line) for a
// name that is no kind.
std::unique_ptr<RoadBlockBase> RoadBlock_Create(std::string_view name);
// Appends the road element's blocks; a kind nobody knows is skipped with a
// trace line.
void RoadBlock_AppendFromXML(pugi::xml_node road, RoadBlocks& blocks);
// Registers the road blocks' parameters (names, kinds, defaults, choices).
void RoadBlock_RegisterSchema(ObjectParameters& r);
