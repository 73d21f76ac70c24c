// Stepping an object's clip frames, marking it for removal, its one-shot
// sounds and its trail ring.
#include <set>
#include <string>
#include <utility>

#include "core/Audio.h"
#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "objects/GameObj.h"
#include "platform/Trace.h"

namespace {

// The frame count of a clip a stepper may step, or 0 when there is none to
// step: then the stepper traces it, once for each stepper and kind of
// object, and changes nothing.
// The stepper and object kinds already traced.
std::set<std::pair<std::string, std::string>> reported;

std::int32_t FramesToStep(const DisplayObj* clip, const GameObj_Base& o, const char* stepper) {
  std::int32_t n = clip ? clip->GetNumFrames() : 0;
  if (n > 0) return n;
  // insert().second is true only when the pair is new, so objects sharing a name also share one
  // trace per stepper.
  if (reported.insert({stepper, o.name}).second)
    pf::Trace(std::string(stepper) + ": object \"" + o.name + "\" has " +
              (clip ? "a clip without frames" : "no clip") + "; nothing stepped");
  return 0;
}

}  // namespace

void GameObj_Base::ClearAnimationReports() { reported.clear(); }

void GameObj_Base::CycleAnimation() {
  const std::int32_t n = FramesToStep(dobj, *this, "CycleAnimation");
  if (n == 0) return;
  // One correction each way is enough only while frameVel is smaller than the clip's length. With
  // 10 frames, 9.5 + 1 gives 10.5 and wraps to 0.5, keeping the fraction.
  frame += frameVel;
  if (frame >= n) frame -= n;
  if (frame < 0) frame += n;
}

void GameObj_Base::CycleAnimation1() {
  const std::int32_t m = FramesToStep(dobj1, *this, "CycleAnimation1");
  if (m == 0) return;
  // frame1 and frameVel1 are constructed as not-a-number, which fails both tests below and
  // persists, so both need real values before the first step.
  frame1 += frameVel1;
  if (frame1 >= m) frame1 -= m;
  if (frame1 < 0) frame1 += m;
}

bool GameObj_Base::PlayAnimation() {
  const std::int32_t n = FramesToStep(dobj, *this, "PlayAnimation");
  // Reporting the end here keeps a caller that waits for it from waiting forever on a missing
  // clip.
  if (n == 0) return true;
  const double last = n - 1;
  frame += frameVel;
  // Landing exactly on the last frame is not yet the end. With 5 frames at speed 1, the step from
  // 3 to 4 returns false and the next, to 5, is held at 4 and returns true.
  if (frame > last) {
    frame = last;
    return true;
  }
  if (frame < 0) {
    frame = 0;
    return true;
  }
  return false;
}

bool GameObj_Base::PlayAnimation1() {
  const std::int32_t m = FramesToStep(dobj1, *this, "PlayAnimation1");
  if (m == 0) return true;
  const double last = m - 1;
  frame1 += frameVel1;
  // Unlike PlayAnimation, arrival itself counts: with 5 frames, the step from 3 to 4 already
  // returns true.
  if (frame1 >= last) {
    frame1 = last;
    return true;
  }
  return false;
}

// Works from minFrame and maxFrame alone and never looks at the clip, so the range has to be set
// first. True marks a step that wrapped, turned round or was held.
bool GameObj_Base::CycleAnimationEx() {
  frame += frameVel;
  if (animBouncing) {
    if (frame > maxFrame) {
      // The overshoot is dropped: in 0..4 at speed 1, a step to 5 is put back to 4, and the next
      // one goes to 3.
      frameVel = -frameVel;
      frame = maxFrame;
      return true;
    }
    if (frame < minFrame) {
      frameVel = -frameVel;
      frame = minFrame;
      return true;
    }
    return false;
  }
  const double span = maxFrame - minFrame;
  // A range of one frame (or the wrong way round) cannot wrap: it holds the
  // start instead of running off the clip.
  if (span <= 0 && (frame > maxFrame || frame < minFrame)) {
    frame = minFrame;
    return true;
  }
  if (frame > maxFrame) {
    // The distance is one less than the number of frames in the range: in 10..14, a step to 15
    // lands on 11.
    frame -= span;
    return true;
  }
  if (frame < minFrame) {
    frame += span;
    return true;
  }
  return false;
}

bool GameObj_Base::PlayAnimationEx() {
  frame += frameVel;
  if (frame > maxFrame) {
    frame = maxFrame;
    return true;
  }
  if (frame < minFrame) {
    frame = minFrame;
    return true;
  }
  return false;
}

void GameObj_Base::SetAnimRange(std::string_view startLabel, std::string_view endLabel, bool restart,
                                bool bouncing) {
  animBouncing = bouncing;
  minFrame = dobj ? dobj->GetFrameIndexLabel(std::string(startLabel)) : 0;
  maxFrame = dobj ? dobj->GetFrameIndexLabel(std::string(endLabel)) : 0;
  // Without restart the current frame is kept if it fits, else moved to the nearer end: 20 in
  // 10..14 becomes 14.
  if (frame > maxFrame) frame = maxFrame;
  if (frame < minFrame) frame = minFrame;
  if (restart) frame = minFrame;
}

void GameObj_Base::SetAnimRangeSingle(std::string_view label, bool restart, bool bouncing) {
  animBouncing = bouncing;
  SetAnimRange(label, std::string(label) + "_end", restart, bouncing);
}

void GameObj_Base::SetAnim(std::string_view clipName, bool restart, bool) {
  dobj = GraphicObjects::GetDisplayObjByName(std::string(clipName));
  minFrame = 0;
  maxFrame = dobj ? dobj->GetNumFrames() - 1 : 0;
  if (frame > maxFrame) frame = maxFrame;
  // Coming after the upper limit, this also brings frame back to 0 for a clip without frames,
  // whose maxFrame is -1.
  if (frame < minFrame) frame = minFrame;
  if (restart) frame = 0;
}

void GameObj_Base::GameObj_InitCycleAnim() {
  frameVel = 1;
  updateFunction = [this] { GameObj_UpdateCycleAnim(); };
}

void GameObj_Base::GameObj_UpdateCycleAnim() { CycleAnimation(); }
void GameObj_Base::GameObj_UpdateCycleAnimEx() { CycleAnimationEx(); }
void GameObj_Base::GameObj_UpdatePlayAnimEx() { CycleAnimationEx(); }

void GameObj_Base::InitSortByY() { sortByY = true; }

void GameObj_Base::RemoveObject(Slot fn) {
  // A call without fn keeps the removeFunction already set.
  if (fn) removeFunction = std::move(fn);
  killed = true;
}

void GameObj_Base::SFX_OneShot(const std::string& soundName, bool, double volume) {
  Audio::OneShot(soundName, 0, volume);
}

void GameObj_Base::SFX_OneShotList(std::string_view names, bool flag, double volume) {
  std::vector<std::string_view> list = Utils::Split(names, ',');
  const auto pick = Utils::RandBetweenInt(0, std::int32_t(list.size()) - 1);
  SFX_OneShot(std::string(list[std::size_t(pick)]), flag, volume);
}

// Replaces any earlier ring, so entry pointers handed out before are no longer valid.
void GameObj_Base::AddTrail(std::int32_t n) { trail.assign(n > 0 ? std::size_t(n) : 0, TrailObj{}); }

TrailObj* GameObj_Base::UpdateTrail() {
  if (trail.empty()) return nullptr;
  // Runs from the back so each entry is copied before it is overwritten; the oldest drops out.
  // Entry 0 keeps its old values until the caller fills it.
  for (std::size_t i = trail.size() - 1; i > 0; i--) trail[i].CopyFrom(trail[i - 1]);
  trail[0].used = true;
  return &trail[0];
}

TrailObj* GameObj_Base::GetLastActiveTrailObj() {
  if (trail.empty()) return nullptr;
  // Entries become used from the front, so the first unused one ends the trail: after 3 updates of
  // a ring of 8 this gives entry 2. Before any update it gives entry 0, still unused.
  for (std::size_t i = 0; i < trail.size(); i++)
    if (!trail[i].used) return &trail[i == 0 ? 0 : i - 1];
  return &trail.back();
}

TrailObj* GameObj_Base::GetTrailObjectAt(std::int32_t i) {
  const auto n = std::int32_t(trail.size());
  // In a ring of 8, -1 becomes 7, while -9 becomes -1 and is refused below.
  if (i < 0) i += n;
  if (i < 0 || i >= n) return nullptr;
  return &trail[std::size_t(i)];
}
