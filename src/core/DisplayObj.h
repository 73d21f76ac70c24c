#pragma once
// A library clip pre-rendered once: one cached frame per frame of the clip
// (each a bitmap with the offset of its top-left pixel from the clip's
// registration point), plus the clip's frame labels. Frames are addressed
// by a zero-based index; the drawing calls hand over to that frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayObjFrame.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"

struct DisplayObjLabel {
  std::string labelName;
  std::int32_t frameIndex;  // zero-based
};

class DisplayObj {
 public:
  using FrameCallback = std::function<void(pf::MovieClip&)>;

  // Told of every text frame cached (the texture pages listen).
  static inline void (*frameCached)(DisplayObjFrame*) = nullptr;

  // With a clip, every frame of it is cached at the scale; flags 2 leaves
  // out the 2-pixel margin around each frame.
  DisplayObj(std::shared_ptr<pf::MovieClip> clip, double scale, std::int32_t flags,
             FrameCallback frameCallback = nullptr, std::string name = "");
  DisplayObj(const DisplayObj&) = delete;
  DisplayObj& operator=(const DisplayObj&) = delete;

  std::vector<DisplayObjFrame> frames;
  std::int32_t frame = 0;
  std::int32_t flags;
  std::vector<DisplayObjLabel> labels;
  std::string name;
  std::shared_ptr<pf::MovieClip> origMC;
  std::string origName;
  pf::Matrix mat;
  std::shared_ptr<pf::Sprite> sprite = std::make_shared<pf::Sprite>();

  std::int32_t GetNumFrames() const { return std::int32_t(frames.size()); }
  std::int32_t GetMaxFrames() const { return GetNumFrames(); }
  // Out-of-range indices give null, 0 or "" (and draw nothing).
  DisplayObjFrame* GetFrame(std::int32_t f);
  std::shared_ptr<pf::BitmapData> GetBitmapData(std::int32_t f) const;
  const pf::Rectangle* GetSourceRect(std::int32_t f) const;
  std::int32_t GetWidth(std::int32_t f) const;
  std::int32_t GetHeight(std::int32_t f) const;
  double GetXOffset(std::int32_t f) const;
  double GetYOffset(std::int32_t f) const;
  std::int32_t GetRandomFrame() const;
  std::string GetLabelAtThisFrame(std::int32_t f) const;
  std::int32_t GetFrameIndexLabel(const std::string& label) const;
  bool DoesFrameIndexLabelExist(const std::string& label) const;
  void SetFrame(std::int32_t f);

  void RenderAt(std::int32_t f, pf::BitmapData& target, double x, double y);
  void RenderAtXFlip(std::int32_t f, pf::BitmapData& target, double x, double y);
  void RenderAtRotScaled(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                         double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaled_Xflip(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                               double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaledWithOffset(std::int32_t f, pf::BitmapData& target, double x, double y,
                                   double scale = 1, double rot = 0, const pf::ColorTransform* ct = nullptr,
                                   bool smooth = false, double ox = 0, double oy = 0);
  void RenderAtRotScaledAdditive(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                                 double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaledLayer(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                              double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaledOverlay(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                                double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);
  void RenderAtRotScaled_Graphics(std::int32_t f, pf::Graphics& surface, double x, double y, double scale = 1,
                                  double rot = 0, const pf::ColorTransform* ct = nullptr,
                                  bool smooth = false);
  bool HitTestRotScaled(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                        double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false);

  // Draws the live clip on frame f + 1 (for clips whose children change).
  void RenderAtRotScaled_Vector(std::int32_t f, pf::BitmapData& target, double x, double y, double scale = 1,
                                double rot = 0, const pf::ColorTransform* ct = nullptr, bool smooth = false,
                                bool xflip = false);
  // Fills the scratch sprite with the cached bitmap of the current frame
  // (`frame`) and draws it through the same matrix.
  void RenderAtRotScaled_VectorSprite(std::int32_t f, pf::BitmapData& target, double x, double y,
                                      double scale = 1, double rot = 0,
                                      const pf::ColorTransform* ct = nullptr, bool smooth = false,
                                      bool xflip = false);

  void CreateBitmapsFromClip(pf::MovieClip& clip, std::int32_t flags,
                             const FrameCallback& frameCallback = nullptr, double scale = 1,
                             const std::string& name = "");
  // The 255 glyphs of the bitmap font, character code c at frame c: the
  // style's colour with a black drop shadow.
  void CreateFont(const pf::TextFormat& style);
  void CreateBlankBitmapsFromClip(pf::MovieClip& clip, std::int32_t flags,
                                  const FrameCallback& frameCallback = nullptr);
  void CreateSingleBitmapdataFrame(std::int32_t f, const FrameCallback& frameCallback = nullptr);

  void DisposeOf();
  static std::int32_t NearestSuperiorPow2(std::int32_t n) { return DisplayObjFrame::NearestSuperiorPow2(n); }

 private:
  const DisplayObjFrame* at(std::int32_t f) const;
  DisplayObjFrame* at(std::int32_t f);
  void BuildMatrix(double x, double y, double scale, double rot, bool xflip);
  void WalkFrames(pf::MovieClip& clip, const FrameCallback& frameCallback,
                  const std::function<void(std::int32_t)>& each);
};
