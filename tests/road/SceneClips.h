#pragma once
// Stand-in clips for the scene renderer's tests: cached display objects of
// solid bitmaps registered under the library names the renderer looks up,
// so that a test knows every size and colour it draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "platform/Bitmap.h"

namespace scene_clips {

inline std::shared_ptr<pf::BitmapData> Solid(int w, int h, std::uint32_t argb) {
  return std::make_shared<pf::BitmapData>(w, h, true, argb);
}

struct ClipFrame {
  std::shared_ptr<pf::BitmapData> bitmap;  // null: an empty frame
  double xoffset = 0, yoffset = 0;
};

// Registers (or replaces) the clip under its name.
inline DisplayObj* Register(const std::string& name, const std::vector<ClipFrame>& frames) {
  auto d = std::make_shared<DisplayObj>(nullptr, 1, 2, nullptr, name);
  for (const ClipFrame& f : frames) {
    DisplayObjFrame fr;
    fr.CreateStandalone(f.bitmap, 0, 0);
    fr.xoffset = f.xoffset;
    fr.yoffset = f.yoffset;
    fr.parentDobj = d.get();
    d->frames.push_back(std::move(fr));
  }
  GraphicObjects::dict[name] = d;
  return d.get();
}

// One solid frame per colour, all of one size and registration offset.
inline DisplayObj* RegisterSolid(const std::string& name, int w, int h,
                                 const std::vector<std::uint32_t>& colours, double xoffset = 0,
                                 double yoffset = 0) {
  std::vector<ClipFrame> frames;
  for (std::uint32_t c : colours) frames.push_back({Solid(w, h, c), xoffset, yoffset});
  return Register(name, frames);
}

}  // namespace scene_clips
