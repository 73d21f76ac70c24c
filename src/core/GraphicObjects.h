#pragma once
// The registry of cached library clips: each library class is pre-rendered
// once into a DisplayObj, found by name or by registration index. Entry 0 is
// the bitmap font, "font1".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DisplayObj.h"

// A font compiled into the program: the face its text styles name.
struct EmbeddedFont {
  std::string fontName;
  bool bold;
};

struct GraphicObjects {
  // The game face the bitmap font is built from.
  static const EmbeddedFont Font20;

  static inline std::map<std::string, std::shared_ptr<DisplayObj>> dict;
  // Every registration attempt in order; a failed one is a null entry.
  static inline std::vector<std::shared_ptr<DisplayObj>> displayObjs;
  static inline std::shared_ptr<DisplayObj> fontDobj;

  static void InitOnce();
  static void AddFont(const EmbeddedFont& font, std::int32_t size, std::uint32_t colour,
                      const std::string& name);
  // The object registered under the name, built on first request; null (and
  // tried again next time) when the library lacks the class.
  static DisplayObj* GetDisplayObjByName(const std::string& name);
  // Builds, registers and returns a new object of the class.
  static DisplayObj* Add(const std::string& className, std::int32_t flags,
                         const std::optional<std::string>& registrationName = std::nullopt);
  static DisplayObj* GetDisplayObjByIndex(std::int32_t index);
  static std::int32_t GetFrameIndexLabel(std::int32_t index, const std::string& label);
  static std::uint32_t GetPixelAt(std::int32_t index, std::int32_t frame, std::int32_t x, std::int32_t y);
  static std::int32_t Create(const std::string& className, const std::string& name, std::int32_t flags,
                             const std::function<void(pf::MovieClip&)>& setUp = nullptr);
  static void AddDobjEmptyBitmap(const std::string& name, std::int32_t width, std::int32_t height,
                                 bool transparent);
};
