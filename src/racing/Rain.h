#pragma once
// The racing game's weather: rain, snow or a tunnel, a strength easing to a
// target, splashes thrown on the road ahead of the camera and an overlay of
// streaks and darkening over the finished frame. Nothing switches it on in
// this game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace pf {
class BitmapData;
class Sprite;
}  // namespace pf

struct RainPiece {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int32_t timer = 0, timerMax = 0;
  bool active = false;
};

struct Rain {
  static constexpr std::size_t kPieces = 100;
  // Ticks a splash stays on the road before it goes back to the pool.
  static constexpr std::int32_t kSplashLife = 6;

  static inline bool active = false;
  static inline std::string type = "none";
  static inline double level = 0, toLevel = 0, levelChangeVel = 0.005;
  static inline std::int32_t splashGenMin = 1, splashGenMax = 5, splashGenMinZ = 10, splashGenMaxZ = 200;
  static inline std::int32_t timer = 0, overlayTimer = 0;
  static inline std::array<RainPiece, kPieces> rainPieces{};
  static inline std::int32_t nextRainPiece = 0;
  static inline std::shared_ptr<pf::Sprite> mc;

  static void InitOnce() {}
  static void InitForLevel();
  static void Update();
  static void RenderOverlay(pf::BitmapData& target);
  static double GetRainLevel() { return active ? level : 0; }

  // Bursts' sizes and gap at the current strength.
  static std::int32_t BurstGap();
  static std::int32_t SplashesPerBurst();
  static std::int32_t StreaksPerBurst();
};
