/*
 * Adapts a tool class that takes plain coordinates to the virtual calls the editor makes on its
 * current mode. Each button or move handler first runs the base class's GetMousePositions on the
 * event, then gives the tool stage coordinates. The tool is held by value, so it lives exactly as
 * long as its mode object.
 */
#pragma once
// The outline tracer (mode 9) and the tile-map painter (mode 10) as modes of
// the editor shell: the shell's calls handed on, the pointer in stage pixels.
#include "core/MouseControl.h"
#include "editor/EditMode_Base.h"
#include "editor/EditMode_Map.h"
#include "editor/EditMode_ObjCol.h"
#include "platform/Events.h"

template <class Tool>
class EditToolMode : public EditMode_Base {
 public:
  Tool tool;

  void InitOnce() override {
    EditMode_Base::InitOnce();
    tool.InitOnce();
  }
  void EnterMode() override {
    EditMode_Base::EnterMode();
    tool.EnterMode();
  }
  // Unlike InitOnce and EnterMode, this does not run the base class's version.
  void ExitMode() override { tool.ExitMode(); }
  void OnMouseDown(const pf::MouseEvent* e) override {
    GetMousePositions(e);
    tool.OnMouseDown(X(e), Y(e));
  }
  void OnMouseUp(const pf::MouseEvent* e) override {
    GetMousePositions(e);
    tool.OnMouseUp(X(e), Y(e));
  }
  void OnMouseMove(const pf::MouseEvent* e) override {
    GetMousePositions(e);
    tool.OnMouseMove(X(e), Y(e));
  }
  void OnMouseWheel(std::int32_t delta) override { tool.OnMouseWheel(delta); }
  void Update() override { tool.Update(); }
  void Render(pf::BitmapData& bmp) override { tool.Render(bmp); }
  double RenderHud(double x, double y) override { return tool.RenderHud(x, y); }

 private:
  // ToMode's cast can yield a null event; the pointer position kept in MouseControl then stands
  // in.
  static double X(const pf::MouseEvent* e) { return e ? e->stageX : MouseControl::x; }
  static double Y(const pf::MouseEvent* e) { return e ? e->stageY : MouseControl::y; }
};

using EditToolMode_ObjCol = EditToolMode<EditMode_ObjCol>;
using EditToolMode_Map = EditToolMode<EditMode_Map>;
