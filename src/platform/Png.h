#pragma once
// PNG files of bitmaps (libpng).
#include <memory>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace pf::png {

// Writes the bitmap as 8-bit RGBA; false with a reason on failure.
bool Write(const BitmapData& bmp, const std::string& path, std::string* error = nullptr);

// Reads a PNG of any colour type into a transparent bitmap; null on failure.
std::shared_ptr<BitmapData> Read(const std::string& path, std::string* error = nullptr);

// Reads PNG bytes (the signature checked first) of at most maxWidth x
// maxHeight pixels; null on anything else.
std::shared_ptr<BitmapData> ReadMemory(std::string_view bytes, int maxWidth, int maxHeight,
                                       std::string* error = nullptr);

}  // namespace pf::png
