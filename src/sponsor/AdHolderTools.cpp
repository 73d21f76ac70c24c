// The ad list's own helpers: the visible-bounds measure, its random integer
// and its typed attribute readers.
#include <algorithm>
#include <cmath>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Random.h"
#include "sponsor/AdHolder.h"

// The result is measured from the corner of the object's bounds, not from its origin. Visible
// columns 3 to 7 give x = 3 and a width of 5, as both ends count.
pf::Rectangle AdHolder::getVisibleBounds(pf::DisplayObject& object) {
  const int w = static_cast<int>(object.width()), h = static_cast<int>(object.height());
  if (w <= 0 || h <= 0) return {};
  const pf::Rectangle own = object.getBounds(&object);
  pf::BitmapData canvas(w, h, true, 0);
  pf::Matrix shift;
  shift.translate(-own.x, -own.y);
  canvas.draw(object, &shift);
  // Starting beyond the opposite edges lets the first visible pixel set all four values; right
  // stays -1 when there is none.
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; y++) {
    const std::uint32_t* row = canvas.row(y);
    for (int x = 0; x < w; x++) {
      if (row[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

std::int32_t AdHolder::RandBetweenInt(std::int32_t a, std::int32_t b) {
  // Worked out in doubles because the full int32 range spans 4294967296 values. For 3 to 7 the
  // span is 5, and a draw of 0.5 gives 2.5, cut to 2, so 5.
  double span = double(b) - double(a) + 1;
  return ToInt32(double(ToInt32(pf::Random::Next() * span)) + a);
}

std::string AdHolder::XML_GetAttrString(pugi::xml_attribute attr, std::string_view def) {
  return XmlHelper::GetAttrString(attr, def);
}

double AdHolder::XML_GetAttrNumber(pugi::xml_attribute attr, double def) {
  // The default stands in for a missing attribute alone; one that is present is parsed whatever
  // its text.
  return attr ? Num::Parse(attr.value()) : def;
}

std::int32_t AdHolder::XML_GetAttrInt(pugi::xml_attribute attr, std::int32_t def) {
  return XmlHelper::GetAttrInt(attr, def);
}

bool AdHolder::XML_GetAttrBoolean(pugi::xml_attribute attr, bool def) {
  return XmlHelper::GetAttrBoolean(attr, def);
}
