/*
 * Eases a rain strength towards its target and turns it into bursts of road splashes and overlay
 * streaks. InitForLevel resets the state, each Update moves the strength and the burst timers on,
 * and RenderOverlay draws what Update left. Splashes are pool objects that remove themselves,
 * while streaks reuse a fixed ring of slots.
 */
#include "racing/Rain.h"

#include <algorithm>

#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"

namespace {

constexpr double kScreenW = 640, kScreenH = 480;

void ThrowSplash() {
  GameObj* o =
      GameObjects::AddObj(Utils::RandBetweenInt(-3000, 3000), 0,
                          Game::camera.z + Utils::RandBetweenInt(Rain::splashGenMinZ, Rain::splashGenMaxZ));
  if (!o->active) return;
  o->timer = Rain::kSplashLife;
  o->updateFunction = [o] {
    if (--o->timer <= 0) o->RemoveObject();
  };
}

void UpdateStreaks() {
  if (Rain::level != 0 && --Rain::overlayTimer <= 0) {
    Rain::overlayTimer = Rain::BurstGap();
    for (std::int32_t n = Rain::StreaksPerBurst(); n > 0; n--) {
      RainPiece& p = Rain::rainPieces[std::size_t(Rain::nextRainPiece)];
      // The index wraps from 99 to 0, so a new streak overwrites the oldest slot and the array
      // never grows.
      Rain::nextRainPiece = std::int32_t((std::size_t(Rain::nextRainPiece) + 1) % Rain::kPieces);
      p.x0 = Utils::RandBetweenInt(-100, std::int32_t(kScreenW) + 100);
      p.y0 = Utils::RandBetweenInt(-100, 300);
      p.x1 = p.x0 + 30;
      p.y1 = p.y0 + 200;
      // The loop below already takes a new streak to 1 in this same call, so it is drawn after
      // this update and goes out in the next.
      p.timer = p.timerMax = 2;
      p.active = true;
    }
  }
  for (RainPiece& p : Rain::rainPieces)
    if (p.active && --p.timer <= 0) p.active = false;
}

}  // namespace

// At strength 0.5 the gap is 3 updates, with 3 splashes and 8 streaks a burst; at 1 it is 1, 5 and
// 15.
std::int32_t Rain::BurstGap() { return ToInt32(5 - 4 * level); }
std::int32_t Rain::SplashesPerBurst() { return ToInt32(1 + 4 * level); }
std::int32_t Rain::StreaksPerBurst() { return ToInt32(1 + 14 * level); }

void Rain::InitForLevel() {
  active = false;
  type = "none";
  level = toLevel = 0;
  levelChangeVel = 0.005;
  splashGenMin = 1;
  splashGenMax = 5;
  splashGenMinZ = 10;
  splashGenMaxZ = 200;
  timer = 0;
  rainPieces = {};
  nextRainPiece = 0;
  mc = std::make_shared<pf::Sprite>();
}

void Rain::Update() {
  // A tunnel freezes the strength and throws nothing, yet RenderOverlay still darkens by the
  // strength as it stands.
  if (!active || type == "tunnel") return;
  // The min and max stop a step from overshooting, so the strength lands exactly on its target.
  // The tests against 0 depend on that.
  if (level < toLevel)
    level = std::min(level + levelChangeVel, toLevel);
  else if (level > toLevel)
    level = std::max(level - levelChangeVel, toLevel);
  if (level != 0 && --timer <= 0) {
    timer = BurstGap();
    for (std::int32_t n = SplashesPerBurst(); n > 0; n--) ThrowSplash();
  }
  UpdateStreaks();
}

void Rain::RenderOverlay(pf::BitmapData& target) {
  if (!active) return;
  if (!mc) mc = std::make_shared<pf::Sprite>();
  pf::Graphics& g = mc->graphics();
  g.clear();
  if (type == "rain") {
    g.lineStyle(1, 0xFFFFFF, 1);
    for (const RainPiece& p : rainPieces) {
      if (!p.active) continue;
      g.moveTo(p.x0, p.y0);
      g.lineTo(p.x1, p.y1);
    }
  }
  if ((type == "rain" || type == "tunnel") && level != 0) {
    // Drops the streaks' white line so that the darkening rectangle gets no outline.
    g.lineStyle();
    g.beginFill(0x000000, 0.3 * level);
    g.drawRect(0, 0, kScreenW, kScreenH);
    g.endFill();
  }
  target.draw(*mc);
}
