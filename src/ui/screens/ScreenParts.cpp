/*
 * Supplies small helpers for the screens: a painted backdrop, shadowed text, a click hook, and
 * access to the screen bitmap, frame sounds and mouse pointer. They keep no state of their own,
 * and what they build is handed back or added to the clip passed in.
 */
#include "ui/screens/ScreenParts.h"

#include <cmath>
#include <cstdint>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/Defs.h"
#include "game/Game.h"
#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

namespace {

// Blends two colours channel by channel, from a at t = 0 to b at t = 1, and makes the result
// opaque. Keep t within 0 to 1, or a channel could spill into its neighbour. Halfway between reds
// 0x6F and 0xE4 is 169.5, which rounds to 170.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int shift) {
    double x = double((a >> shift) & 0xFF) * (1 - t) + double((b >> shift) & 0xFF) * t;
    return std::uint32_t(std::lround(x)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

}  // namespace

std::shared_ptr<pf::DisplayObject> PlaceholderClip(bool withBar) {
  const int w = Defs::displayarea_w, h = Defs::displayarea_h;
  auto bd = std::make_shared<pf::BitmapData>(w, h, false, 0xFF000000);
  for (int y = 0; y < h; y++)
    bd->fillRect({0, double(y), double(w), 1}, Mix(0x6FBFEA, 0xE4F6FF, double(y) / h));
  // Each column is filled from the ridge down to the bottom edge. The far ridge swings at most 28
  // pixels around 360 and the near one 22 around 405; the near hill is painted second, so it
  // covers the far one where they meet.
  for (int x = 0; x < w; x++) {
    double far = 360 + 18 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0 + 1);
    double near = 405 + 22 * std::sin(x / 110.0 + 2);
    bd->fillRect({double(x), far, 1, h - far}, 0xFF8CCB5E);
    bd->fillRect({double(x), near, 1, h - near}, 0xFF5DA83E);
  }
  if (withBar) {
    const pf::Rectangle bar{170, 300, 300, 22};
    // The dark frame is a larger rectangle, 306 by 28, painted first so that a 3-pixel rim shows
    // around the bar.
    bd->fillRect({bar.x - 3, bar.y - 3, bar.width + 6, bar.height + 6}, 0xFF2B1A12);
    bd->fillRect(bar, 0xFFFFF4D6);
  }
  auto clip = std::make_shared<pf::Sprite>();
  clip->addChild(std::make_shared<pf::Bitmap>(bd));
  return clip;
}

void AddWords(pf::Sprite& root, const std::vector<std::pair<std::string, double>>& lines, double y0) {
  double y = y0;
  for (auto& [words, scale] : lines) {
    // Each line is two fields: the dark one first, moved 2 pixels right and down, then the white
    // one on top. Swapping the colours would put the shadow over the words.
    for (std::uint32_t colour : {0x2B1A12u, 0xFFFFFFu}) {
      auto field = std::make_shared<pf::TextField>();
      pf::TextFormat format;
      format.size = 20 * scale;
      format.bold = true;
      format.color = colour;
      format.align = pf::TextFormatAlign::Center;
      field->setTextFormat(format);
      field->selectable = false;
      field->setWidth(Defs::displayarea_w);
      field->setHeight(40 * scale);
      field->setText(words);
      const double shadow = colour == 0xFFFFFFu ? 0 : 2;
      field->setX(shadow);
      field->setY(y + shadow);
      root.addChild(field);
    }
    // The step grows with the scale: from y0 = 100, a line of scale 2 puts the next one at 164.
    y += 32 * scale;
  }
}

// The listener keeps its own copy of the function, which must not be empty because it is called
// unchecked.
void GoOnClick(pf::DisplayObject& clip, std::function<void()> then) {
  clip.addEventListener(pf::EventType::CLICK, [then](pf::Event&) { then(); });
}

pf::BitmapData* ScreenBitmap() { return AppRoot::screenBD ? AppRoot::screenBD.get() : nullptr; }

// Remembers no earlier frame, so calling it twice on one labelled frame asks for the sound twice.
void PlayFrameSound(const pf::MovieClip& clip) {
  const std::string label = clip.currentFrameLabel();
  if (!label.empty()) Audio::OneShot(label, 0, 1);
}

void ShowMousePointer() {
  if (pf::Runtime* rt = pf::Runtime::Current()) rt->backend().showCursor(true);
}
