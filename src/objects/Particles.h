#pragma once
// A fixed ring of light particles, apart from the game objects: dots of one
// to nine pixels or clip frames, drawn straight into a bitmap relative to
// the camera, each moved by the update of its kind. Play never feeds it:
// start-up makes it and every level start empties it.
#include <cstdint>
#include <functional>
#include <vector>

class DisplayObj;
namespace pf {
class BitmapData;
}

struct Particle {
  bool active = false;
  double xpos = 0, ypos = 0;
  double xpos1 = 0, ypos1 = 0;
  // The orbit centre of an orbiting dot.
  double startx = 0, starty = 0;
  double timer = 0;
  double xvel = 0, yvel = 0;
  double yacc = 0;
  std::int32_t graphicID = 0;
  double frame = 0, frameVel = 0;
  double speed = 0, dir = 0, dirVel = 0;
  double radius = 0;
  double alpha = 1;
  double alphaAdd = 0;
  std::int32_t maxframe = 0;
  std::int32_t counter = 0;
  bool visible = false;
  std::function<void(Particle&)> updateFunction;
  std::int32_t mode = 0;
  // ARGB; the alpha in the top byte.
  std::uint32_t color = 0;
  // A dot of 1x1, 2x2 or 3x3 pixels when there is no clip.
  std::uint32_t psize = 1;
  double angle = 0, anglevel = 0;
  DisplayObj* dobj = nullptr;
  double velmul = 1;

  // The frame by frameVel; held at maxframe, true once there.
  bool PlayAnimation();
  // The same, but back to frame 0.
  bool CycleAnimation();
  void UpdateVelsTimer();
  void UpdateAnimAndStop();

  // The kinds: each sets a fresh particle up.
  void InitBloodSplat();
  void InitTextBloodSplat();
  void InitSmoke(const char* clip);
  void InitGibs();
  void InitGibsDown();
  void InitGibsUp();
  void InitBubble();
  void InitBubble1(double angle);
  void InitExplosion_Small();
  void InitExplosion_Large();
  void InitExplosion_Mushroom();
  void InitExplosion_Shockwave();
  void InitExplosion_BloodPuff();
  // gem 0 to 7.
  void InitShard(std::int32_t gem, double angle);
  void InitSpark(std::int32_t n, double angle, double speed);
  void InitMultiplier();
  void InitVellupEaten();
  void InitVellupFireTrail(std::int32_t n);
  void InitVellupLaunch(double angle);
  // kind 0 or 1.
  void InitAddScore(std::int32_t kind);

  void UpdateBloodSplat();
  void RenderBloodSplat(std::int32_t x, std::int32_t y);
  void UpdateTextBloodSplat();
  void UpdateSmoke();
  void UpdateGibs();
  void UpdateBubble();
  void UpdateBubble1();
  void UpdateExplosion();
  void UpdateShard();
  void UpdateSpark();
  void UpdateMultiplier();
  void UpdateVellupEaten();
  void UpdateVellupFireTrail();
  void UpdateVellupLaunch();
  void UpdateAddScore();
};

struct Particles {
  static inline std::int32_t max = 0;
  static inline std::vector<Particle> list;
  static inline std::int32_t nextIndex = 0;
  static constexpr std::int32_t type_dust = 0;
  // The level's scroll screen the blood drops land on (none in this build).
  static inline pf::BitmapData* scrollScreenBD = nullptr;

  static void InitOnce(std::int32_t count);
  static std::int32_t CountActive();
  static std::int32_t GetNextIndex() { return nextIndex; }
  static void Reset();
  // The particle at the ring position, taken whether in use or not.
  static Particle& Add(double x, double y);
  static void Update();
  static void Render(pf::BitmapData& bmp);
};
