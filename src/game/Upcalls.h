#pragma once
// The calls the game controller and its objects make into the layers above
// them: the screens, the HUD, pause and help (ui), the portal (sponsor), the
// physics world, the editor and the racing carry-overs. The game's libraries
// do not link those layers; each call here is filled in at start-up by the
// layer that answers it (the shell connects them all). Unset, a call does
// nothing and answers a neutral value, which is how the game's own tests run.
// ARCHITECTURE.md lists them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pf {
class BitmapData;
class DisplayObject;
class MovieClip;
struct MouseEvent;
}  // namespace pf
class EdObj;
class EditableObjectBase;
class GameObj;
struct PhysObj;
struct PhysicsAccess;

// One call: a function of the upper layer, or nothing.
template <typename Signature>
class Upcall;

template <typename R, typename... Args>
class Upcall<R(Args...)> {
 public:
  template <typename F>
  void operator=(F&& f) {
    fn_ = std::forward<F>(f);
  }
  void Clear() { fn_ = nullptr; }
  explicit operator bool() const { return bool(fn_); }
  R operator()(Args... args) const {
    if (fn_) return fn_(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  }

 private:
  std::function<R(Args...)> fn_;
};

struct Upcalls {
  // ---- screens (ui)
  static inline Upcall<void(const std::string&)> startTransition;
  static inline Upcall<void(const std::string&)> startTransitionImmediate;
  // An animated button on a child clip; answers its listener id.
  static inline Upcall<std::uint64_t(pf::MovieClip*, std::function<void(pf::MouseEvent&)>)> addAnimatedButton;

  // ---- the HUD (ui), made by the controller's start-up
  static inline Upcall<void()> hudInitOnce;
  static inline Upcall<std::shared_ptr<pf::DisplayObject>()> hudClip;
  static inline Upcall<void()> hudSetupMuteButtons;
  static inline Upcall<void()> hudUpdate;
  static inline Upcall<void()> hudInitForLevel;
  static inline Upcall<void()> hudStartZoneChange;
  // A ride's end: the HUD's success or failure overlay.
  static inline Upcall<void()> hudStartGoodOverlay;
  static inline Upcall<void()> hudStartBadOverlay;

  // ---- pause menu, help pages, hint popups, achievements (ui)
  static inline Upcall<bool()> isPaused;
  static inline Upcall<void()> helpInitOnce;
  static inline Upcall<void()> helpResetEverything;
  static inline Upcall<void()> helpInitForLevel;
  static inline Upcall<void()> helpExitForLevel;
  static inline Upcall<bool()> helpIsActive;
  static inline Upcall<void(std::int32_t)> helpShowOnce;
  static inline Upcall<void()> helpUpdate;
  static inline Upcall<void()> hintInitOnce;
  static inline Upcall<void()> hintResetEverything;
  static inline Upcall<void()> hintInitForLevel;
  static inline Upcall<void()> hintExitForLevel;
  static inline Upcall<void()> achievementsInitOnce;
  static inline Upcall<void()> achievementsClearAll;
  static inline Upcall<void()> achievementsResetForLevel;
  static inline Upcall<void()> achievementsTestAll;
  // True while popups are still to be shown.
  static inline Upcall<bool()> achievementsUpdateDisplayQueue;
  // The car code's per-level counters and flags.
  enum class CarEvent { BoostUsed, FullBoost, Crashed };
  static inline Upcall<void(CarEvent)> achievementsCarEvent;

  // ---- portal services (sponsor)
  static inline Upcall<void(double, const std::string&)> submitStat;
  // The portal's user name, or the fallback.
  static inline Upcall<std::string(const std::string&)> portalUserName;

  // ---- the physics world (physics)
  static inline Upcall<void()> physicsInitWorld;
  static inline Upcall<GameObj*(std::string_view, double, double, double, double, std::string_view,
                                std::string_view, std::string_view)>
      physicsAddObjectAt;
  // The bodies and joints of the world; null without one.
  static inline Upcall<PhysicsAccess*()> physicsAccess;

  // ---- the editor (editor)
  static inline Upcall<void(double, double, std::int32_t)> editorInit;
  static inline Upcall<void()> editorUpdate;
  static inline Upcall<void(double)> editorRoadSetCameraZ;
  // The road mode's overlay over the game's frame (debug builds).
  static inline Upcall<void(pf::BitmapData&, double)> editorRoadRenderFromGame;
  // Draws a special object's editor picture; false when it has none.
  static inline Upcall<bool(const std::string&, const PhysObj&, const EdObj&)> editorRenderSpecial;
  static inline Upcall<EdObj*(std::string_view)> editorInstanceById;
  static inline Upcall<EditableObjectBase*(std::string_view)> editorObjectById;
  static inline Upcall<EditableObjectBase*(std::string_view)> editorObjectByPreviousId;

  // ---- racing carry-overs (racing)
  static inline Upcall<void()> racingInitGhosts;
  static inline Upcall<void()> racingInitRacerProfiles;
  static inline Upcall<void()> racingInitLevelWeather;
  static inline Upcall<void()> racingInitRain;
  static inline Upcall<void()> racingInitTelemetry;
  static inline Upcall<void(bool)> racingCalculateRacePositions;
  // The car boost's start clears the overtakes counted since the last boost.
  static inline Upcall<void()> racingResetOvertakeCollision;
  // The weather's rain strength 0..1 (0 without rain).
  static inline Upcall<double()> racingRainLevel;

  // Every call back to unset (a test aid).
  static void ClearAll();
};
