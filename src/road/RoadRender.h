#pragma once
// The road's scene renderers. The base projects road segments into draw
// strips; the side-on renderer draws the game scene.
class RoadRender {
 public:
  virtual ~RoadRender() = default;
  virtual void InitOnce() {}
  virtual void Render() {}
};

class RoadRender_SideOn : public RoadRender {};
