/*
 * Runs short-lived effects from a fixed ring of particles that is reused in turn. Particles::Add
 * hands out the next slot with common fields reset, and the caller then calls one Init method,
 * which sets look, motion and lifetime and binds the matching update step. Particles::Update calls
 * that step, which moves the particle and in most kinds clears its active flag at the end of a
 * timer, clip or range. Particles::Render draws what is active and visible relative to the camera,
 * as a clip frame or, without a clip, as a small block of pixels.
 */
#include "objects/Particles.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Bubble and explosion sparks in this level keep still.
constexpr std::int32_t kStillLevel = 40;

double Rand(double a, double b) { return Utils::RandBetweenFloat(a, b); }
std::int32_t RandInt(std::int32_t a, std::int32_t b) { return Utils::RandBetweenInt(a, b); }
bool Coin() { return RandInt(0, 100) < 50; }

// Each part must lie in 0 to 255, as nothing is masked: Argb(255, 255, 0, 54) gives 0xFFFF0036.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

std::int32_t Frames(const DisplayObj* d) { return d ? d->GetNumFrames() : 0; }

void SetClip(Particle& p, const char* clip, bool randomFrame) {
  p.dobj = GraphicObjects::GetDisplayObjByName(clip);
  // The frame count is checked first so that a missing or empty clip gives frame 0 rather than a
  // random pick from 0 to -1.
  p.frame = randomFrame && Frames(p.dobj) > 0 ? RandInt(0, Frames(p.dobj) - 1) : 0;
}

// The angle is in radians and y grows downwards on screen, so pi / 2 with speed 3 moves the
// particle 3 pixels down per update.
void Along(Particle& p, double dir, double speed) {
  p.xvel = std::cos(dir) * speed;
  p.yvel = std::sin(dir) * speed;
}

void Move(Particle& p) {
  p.xpos += p.xvel;
  p.ypos += p.yvel;
}

// Counts down; ends the particle at 0 or below.
void CountDown(Particle& p) {
  p.timer -= 1;
  if (p.timer <= 0) p.active = false;
}

template <void (Particle::*M)()>
void Bind(Particle& p) {
  // The method is a template argument, so the lambda captures nothing and acts on the particle
  // passed in. Copying a particle therefore never leaves its step tied to the old one.
  p.updateFunction = [](Particle& q) { (q.*M)(); };
}

// The particle lives for as many updates as the clip has frames: with five frames, the fifth
// update brings frame to 5 and ends it. A missing clip has maxframe 0 and ends on the first
// update.
void Played(Particle& p, const char* clip) {
  p.dobj = GraphicObjects::GetDisplayObjByName(clip);
  p.frameVel = 1;
  p.maxframe = Frames(p.dobj);
  p.frame = 0;
  Bind<&Particle::UpdateExplosion>(p);
}

}  // namespace

// ---------------------------------------------------------------- the ring

void Particles::InitOnce(std::int32_t count) {
  max = count > 0 ? count : 0;
  // Every slot is overwritten and the storage may move, so references from earlier Add calls must
  // not be kept across this.
  list.assign(std::size_t(max), Particle{});
  nextIndex = 0;
}

std::int32_t Particles::CountActive() {
  std::int32_t n = 0;
  for (const Particle& p : list) n += p.active;
  return n;
}

void Particles::Reset() {
  for (auto& p : list) p.active = false;
  nextIndex = 0;
}

Particle& Particles::Add(double x, double y) {
  // An empty pool hands out one particle of its own, never updated or drawn.
  static Particle outside;
  // The index is checked again here because it indexes the list directly below.
  if (nextIndex < 0 || std::size_t(nextIndex) >= list.size()) nextIndex = 0;
  Particle& p = list.empty() ? (outside = Particle{}) : list[std::size_t(nextIndex)];
  // The ring advances whether or not the next slot is still in use, so when it is full the oldest
  // hand-out is cut short. With three slots the order is 0, 1, 2, 0.
  nextIndex += 1;
  if (nextIndex >= max) nextIndex = 0;
  // Only these common fields are reset. Velocity, colour, frame and updateFunction keep the values
  // of the slot's previous use, so an Init method has to follow and set those its kind relies on.
  p.active = true;
  p.timer = 0;
  p.alpha = 1;
  p.alphaAdd = 0;
  p.visible = true;
  p.xpos = x;
  p.ypos = y;
  p.angle = 0;
  p.psize = 1;
  p.dobj = nullptr;
  return p;
}

void Particles::Update() {
  for (Particle& p : list)
    if (p.active && p.updateFunction) p.updateFunction(p);
}

void Particles::Render(pf::BitmapData& bmp) {
  for (const Particle& p : list) {
    if (!p.active || !p.visible) continue;
    // Particle positions are in world coordinates, and subtracting the camera turns them into
    // bitmap coordinates.
    const double x = p.xpos - Game::camera.x, y = p.ypos - Game::camera.y;
    if (p.dobj) {
      // Plain drawing serves the unrotated particle at alpha 1, and anything else takes the
      // rotating draw. Floor turns a fractional frame, as smoke has, into a whole frame index.
      if (p.angle == 0 && p.alpha == 1)
        p.dobj->RenderAt(ToInt32(std::floor(p.frame)), bmp, x, y);
      else
        p.dobj->RenderAtRotScaled(ToInt32(std::floor(p.frame)), bmp, x, y, 1, p.angle);
      continue;
    }
    const int ix = int(x), iy = int(y);
    if (p.psize == 1) {
      bmp.setPixel32(ix, iy, p.color);
    } else if (p.psize == 2) {
      // A block of two extends right and down from the position, whereas a block of three is
      // centred on it.
      for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++) bmp.setPixel32(ix + dx, iy + dy, p.color);
    } else if (p.psize == 3) {
      // Alpha is merged by OR, so it shows only where the colour's own top byte is 0, as for
      // sparks: alpha 243 with white gives 0xF3FFFFFF. A colour made with 255 stays opaque.
      const std::uint32_t c = p.color | std::uint32_t(ToInt32(p.alpha)) << 24;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) bmp.setPixel32(ix + dx, iy + dy, c);
    }
  }
}

// ---------------------------------------------------------------- steps

bool Particle::PlayAnimation() {
  frame += frameVel;
  if (frame >= maxframe) {
    // The frame is held at maxframe, and the true result tells the caller that the clip has run
    // out.
    frame = maxframe;
    return true;
  }
  return false;
}

bool Particle::CycleAnimation() {
  frame += frameVel;
  if (frame >= maxframe) {
    // Any overshoot is dropped: with maxframe 4 and frameVel 1.5 the frame goes 1.5, 3, then 0.
    frame = 0;
    return true;
  }
  return false;
}

void Particle::UpdateVelsTimer() {
  Move(*this);
  CountDown(*this);
}

void Particle::UpdateAnimAndStop() {
  Move(*this);
  if (PlayAnimation()) active = false;
}

// ---------------------------------------------------------------- kinds

void Particle::InitBloodSplat() {
  Along(*this, Rand(0, kTurn), Rand(4, 7));
  const std::uint32_t reds[] = {112, 128, 144, 160};
  color = Argb(255, reds[RandInt(0, 3)], 0, 0);
  timer = RandInt(30, 50);
  SetClip(*this, "bloodsplat", true);
  angle = Rand(0, kTurn);
  anglevel = Rand(-0.1, 0.1);
  if (Levels::currentIndex == kStillLevel) angle = anglevel = 0;
  Bind<&Particle::UpdateBloodSplat>(*this);
}

void Particle::UpdateBloodSplat() {
  yvel += GameVars::gravity_GO;
  Move(*this);
  angle += anglevel;
  // The splat is tested against the scroll bitmap, whose origin is the corner of the bounding
  // rectangle.
  const auto x = std::int32_t(xpos - Game::boundingRectangle.x),
             y = std::int32_t(ypos - Game::boundingRectangle.y);
  // The mask ignores alpha, so any pixel that is not pure black counts as a hit. Without a bitmap
  // nothing is hit, and the timer alone ends the splat.
  if (pf::BitmapData* screen = Particles::scrollScreenBD;
      screen && (screen->getPixel32(x, y) & 0xffffff) != 0) {
    active = false;
    RenderBloodSplat(x, y);
  }
  timer -= 1;
  if (timer <= 0) {
    timer = 0;
    active = false;
  }
}

void Particle::RenderBloodSplat(std::int32_t x, std::int32_t y) {
  pf::BitmapData* screen = Particles::scrollScreenBD;
  if (!screen) return;
  for (int dy = -4; dy <= 3; dy++)
    for (int dx = -4; dx <= 3; dx++) {
      // Of the 8 by 8 block, the inner 5 by 5 pixels are always candidates and the outer 39 are
      // each left to chance, which gives a ragged edge.
      const bool inner = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
      if (!inner && !Utils::RandBool()) continue;
      // Only pixels that already hold a colour are painted, so the stain stays on drawn surfaces
      // and leaves black ones empty.
      if ((screen->getPixel32(x + dx, y + dy) & 0xffffff) != 0) screen->setPixel32(x + dx, y + dy, color);
    }
}

void Particle::InitTextBloodSplat() {
  Along(*this, Rand(0, kTurn), Rand(1, 4));
  SetClip(*this, "smokePuff", true);
  timer = RandInt(30, 50);
  Bind<&Particle::UpdateTextBloodSplat>(*this);
}

void Particle::UpdateTextBloodSplat() {
  // This kind falls by a fixed 0.1 per update and does not depend on GameVars::gravity_GO.
  yvel += 0.1;
  Move(*this);
  CountDown(*this);
}

void Particle::InitSmoke(const char* clip) {
  Along(*this, Rand(0, kTurn), Rand(0, 1));
  dobj = GraphicObjects::GetDisplayObjByName(clip);
  frame = 0;
  frameVel = Rand(0.6, 1);
  // The clip ends on reaching its last frame index. A missing clip gives -1, which ends the
  // particle at its first animation step.
  maxframe = Frames(dobj) - 1;
  timer = 0;
  visible = false;
  Bind<&Particle::UpdateSmoke>(*this);
}

void Particle::UpdateSmoke() {
  xvel *= 0.9;
  yvel *= 0.9;
  Move(*this);
  visible = false;
  // Here the timer counts up as a delay: the first update leaves the smoke hidden, and from the
  // second on it shows and animates. It already drifts while hidden, losing a tenth of its speed
  // per update.
  timer += 1;
  if (timer >= 2) {
    visible = true;
    if (PlayAnimation()) active = false;
  }
}

void Particle::InitGibs() {
  dir = Rand(0, kTurn);
  Along(*this, dir, Rand(3, 6));
  SetClip(*this, "gibs", true);
  angle = Levels::currentIndex == kStillLevel ? 0 : Rand(0, kTurn);
  Bind<&Particle::UpdateGibs>(*this);
}

void Particle::InitGibsDown() {
  // The angle spreads up to one radian either side of straight down; InitGibsUp does the same
  // around straight up.
  Along(*this, std::numbers::pi / 2 + Rand(-1, 1), Rand(2, 5));
  SetClip(*this, "gibs", true);
  angle = Levels::currentIndex == kStillLevel ? 0 : Rand(0, kTurn);
  timer = RandInt(30, 50);
  Bind<&Particle::UpdateGibs>(*this);
}

void Particle::InitGibsUp() {
  Along(*this, -std::numbers::pi / 2 + Rand(-1, 1), Rand(2, 5));
  SetClip(*this, "gibs", true);
  angle = Levels::currentIndex == kStillLevel ? 0 : Rand(0, kTurn);
  timer = RandInt(30, 50);
  Bind<&Particle::UpdateGibs>(*this);
}

void Particle::UpdateGibs() {
  yvel += GameVars::gravity_GO;
  Move(*this);
  if (timer <= 10) alpha = timer / 10;
}

void Particle::InitBubble() {
  // The block size and colour matter only when there is no clip, since drawing prefers the clip.
  psize = 2;
  dobj = GraphicObjects::GetDisplayObjByName("bubbles");
  yvel = -Rand(1, 2);
  xvel = Rand(-0.5, 0.5);
  color = Argb(255, 255, 0, 54);
  frameVel = 1;
  maxframe = Frames(dobj);
  frame = 0;
  Bind<&Particle::UpdateBubble>(*this);
}

void Particle::InitBubble1(double a) {
  psize = 2;
  dobj = GraphicObjects::GetDisplayObjByName("bubbles1");
  // The angle passed in is the main direction, and each bubble strays from it by up to 0.3
  // radians.
  Along(*this, a + Rand(-0.3, 0.3), Rand(1, 3));
  frameVel = 1;
  maxframe = Frames(dobj);
  frame = 0;
  Bind<&Particle::UpdateBubble1>(*this);
}

void Particle::UpdateBubble() {
  Move(*this);
  if (PlayAnimation()) active = false;
}

void Particle::UpdateBubble1() { UpdateBubble(); }

void Particle::InitExplosion_Small() { Played(*this, "explosion_2"); }
void Particle::InitExplosion_Large() { Played(*this, "explosion_3"); }
void Particle::InitExplosion_Mushroom() { Played(*this, "mushroomCloud"); }
void Particle::InitExplosion_Shockwave() { Played(*this, "shockWave"); }
void Particle::InitExplosion_BloodPuff() { Played(*this, "bloodPuff"); }

void Particle::UpdateExplosion() {
  if (PlayAnimation()) active = false;
}

void Particle::InitShard(std::int32_t gem, double) {
  static const char* const kShards[] = {"gem1_shards", "gem2_shards", "gem3_shards", "gem4_shards",
                                        "gem5_shards", "gem6_shards", "gem9_shards", "gem8_shards"};
  // A gem without shards makes none.
  if (gem < 0 || gem >= std::int32_t(std::size(kShards))) {
    // Clearing the flag gives up the particle at once, so whatever step the slot had bound before
    // is not run.
    active = false;
    return;
  }
  // The table is indexed from 0 and does not follow the clip numbers throughout: gem 0 shows
  // "gem1_shards", but gem 6 shows "gem9_shards".
  SetClip(*this, kShards[gem], true);
  frameVel = 0;
  dir = Rand(0, kTurn);
  // The shard starts 6 pixels out from the given point and flies on in the same direction, so a
  // burst opens as a ring.
  xpos += std::cos(dir) * 6;
  ypos += std::sin(dir) * 6;
  Along(*this, dir, 3);
  velmul = Rand(0.8, 0.95);
  angle = Rand(0, kTurn);
  dirVel = Rand(-0.4, 0.4);
  Bind<&Particle::UpdateShard>(*this);
}

void Particle::UpdateShard() {
  Move(*this);
  // The pull is added after the move, so the first step uses the starting velocity. A shard thrown
  // straight up at 3 rises for about ten updates. It has no timer and ends once it passes y = 500.
  yvel += 0.3;
  angle += dirVel;
  if (ypos > 500) active = false;
}

void Particle::InitSpark(std::int32_t, double a, double s) {
  psize = 3;
  color = Argb(0, 255, 255, 255);
  xpos += std::cos(a) * s;
  ypos += std::sin(a) * s;
  Along(*this, a, s);
  velmul = 0.9;
  // Alpha runs from 255 down here, not from 1, because it becomes the top byte of the drawn
  // colour. At 12 less per update it is 3 after 21 updates, and the next one ends the spark.
  alpha = 255;
  Bind<&Particle::UpdateSpark>(*this);
}

void Particle::UpdateSpark() {
  Move(*this);
  xvel *= velmul;
  yvel *= velmul;
  alpha -= 12;
  if (alpha <= 0) {
    alpha = 0;
    active = false;
  }
  if (ypos > 500) active = false;
}

void Particle::InitMultiplier() {
  psize = 3;
  startx = xpos;
  starty = ypos;
  dir = Rand(0, kTurn);
  radius = RandInt(30, 60);
  dirVel = Rand(0.05, 0.1);
  color = Coin() ? Argb(0, 255, 128, 192) : Argb(255, 255, 0, 54);
  Bind<&Particle::UpdateMultiplier>(*this);
}

void Particle::UpdateMultiplier() {
  // The position is worked out afresh from the stored centre, so the particle spirals inwards
  // without drifting. A radius of 30 lasts 21 updates, the last of which brings it to 9.
  xpos = startx + std::cos(dir) * radius;
  ypos = starty + std::sin(dir) * radius;
  dir += dirVel;
  radius -= 1;
  if (radius < 10) active = false;
}

void Particle::InitVellupEaten() {
  psize = std::uint32_t(RandInt(1, 3));
  dir = Rand(0, kTurn);
  speed = Rand(1, 2);
  dirVel = Rand(0.1, 0.2);
  color = Argb(255, 255, 240, 54);
  timer = RandInt(30, 50);
  Bind<&Particle::UpdateVellupEaten>(*this);
}

void Particle::UpdateVellupEaten() {
  // Movement comes from dir and speed rather than xvel and yvel. Both grow with each update, so
  // the path curls outwards in a widening spiral.
  xpos += std::cos(dir) * speed;
  ypos += std::sin(dir) * speed;
  speed += 0.3;
  dir += dirVel;
  CountDown(*this);
}

void Particle::InitVellupFireTrail(std::int32_t) {
  psize = std::uint32_t(RandInt(1, 3));
  // The start is scattered by up to 6 pixels each way so that the trail does not form a line. Only
  // yacc and yvel are set because the step never moves it sideways.
  xpos += Rand(-6, 6);
  ypos += Rand(-6, 6);
  yacc = Rand(0.05, 0.2);
  yvel = Rand(0, 1);
  color = Coin() ? Argb(255, 255, 255, 0) : Argb(255, 255, 160, 0);
  timer = RandInt(25, 35);
  Bind<&Particle::UpdateVellupFireTrail>(*this);
}

void Particle::UpdateVellupFireTrail() {
  yvel += yacc;
  ypos += yvel;
  CountDown(*this);
}

void Particle::InitVellupLaunch(double a) {
  psize = std::uint32_t(RandInt(2, 3));
  xpos += Rand(-6, 6);
  ypos += Rand(-6, 6);
  speed = Rand(3, 10);
  Along(*this, a + Rand(-0.2, 0.2), speed);
  color = Coin() ? Argb(255, 255, 0, 54) : Argb(255, 255, 160, 0);
  timer = RandInt(25, 35);
  Bind<&Particle::UpdateVellupLaunch>(*this);
}

void Particle::UpdateVellupLaunch() {
  yvel += 0.1;
  Move(*this);
  // Damping follows the move, so the launch speed applies in full at first. After 30 updates about
  // 40 percent of the sideways speed is left.
  xvel *= 0.97;
  yvel *= 0.97;
  CountDown(*this);
}

void Particle::InitAddScore(std::int32_t kind) {
  psize = 2;
  // Kind 0 gives slow, short-lived white specks, and any other value gives faster, longer-lived
  // ones in red.
  if (kind == 0) {
    Along(*this, Rand(0, kTurn), Rand(2, 5));
    color = Argb(255, 255, 255, 255);
    timer = RandInt(10, 20);
  } else {
    Along(*this, Rand(0, kTurn), Rand(8, 12));
    color = Argb(255, 255, 0, 54);
    timer = RandInt(20, 30);
  }
  Bind<&Particle::UpdateAddScore>(*this);
}

void Particle::UpdateAddScore() {
  yvel += 0.1;
  Move(*this);
  // The stronger damping stops the burst quickly: after 20 updates about 36 percent of the
  // sideways speed remains.
  xvel *= 0.95;
  yvel *= 0.95;
  CountDown(*this);
}
