#pragma once
// What every edit mode is: the calls the shell makes on the current mode,
// and the pointer in screen and world units. A plain instance is the blank
// mode. With it, the shell's small records: a layer and a sub-mode row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class BitmapData;
struct MouseEvent;
}  // namespace pf

class EdJoint;
class EdLine;
class EdObj;
struct Level;

class EditMode_Base {
 public:
  virtual ~EditMode_Base() = default;

  std::int32_t editSubMode = 0;
  // The pointer in pixels and the scroll, both grid-snapped while the grid
  // is on, and the pointer in world units.
  std::int32_t mx = 0, my = 0;
  double sx = 0, sy = 0;
  std::int32_t mxs = 0, mys = 0;

  virtual void InitOnce() { editSubMode = 0; }
  // Hides and empties the cursor label.
  virtual void EnterMode();
  virtual void ExitMode() {}
  virtual void OnMouseDown(const pf::MouseEvent* e) { GetMousePositions(e); }
  virtual void OnMouseUp(const pf::MouseEvent* e) { GetMousePositions(e); }
  virtual void OnMouseMove(const pf::MouseEvent* e) { GetMousePositions(e); }
  virtual void OnMouseWheel(std::int32_t) {}
  virtual void Update() {}
  virtual void Render(pf::BitmapData&) {}
  // Adds the mode's HUD lines from (x, y) down; answers the y below them.
  virtual double RenderHud(double, double y) { return y; }

  // From the event's stage position, or the mouse's last one without an event.
  void GetMousePositions(const pf::MouseEvent* e = nullptr);

  static Level* GetCurrentLevel();
  static std::vector<std::shared_ptr<EdJoint>>* GetCurrentLevelJoints();
  static std::vector<std::shared_ptr<EdObj>>* GetCurrentLevelInstances();
  static std::vector<std::shared_ptr<EdLine>>* GetCurrentLevelLines();
  static void SetCurrentLevelInstances(std::vector<std::shared_ptr<EdObj>> list);
};

class EditorLayer {
 public:
  EditorLayer(std::int32_t index, std::string name) : index(index), name(std::move(name)) {}
  std::int32_t index;
  std::string name;
  bool visible = true;
  // Kept and flipped, read by nothing.
  bool locked = false;

  void ToggleVisibility() { visible = !visible; }
  void ToggleLocked() { locked = !locked; }
  bool IsVisible() const { return visible; }
  bool IsLocked() const { return locked; }
};

// One row of a mode's key-driven sub-mode table.
struct EditSubModeData {
  std::string name;
  bool setMode = false;
  std::int32_t keyCode = 0;  // 0 for none
  std::string displayName;   // the cursor label while active; "" for none
};
