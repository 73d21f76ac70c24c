#pragma once
// The two pickers: modal modes that hand back the line (mode 12) or the
// placed object (mode 11) the user presses on, or null for empty space.
//
// To ask for a pick, call Begin with what to do with the result and the
// cursor text: it stores the current mode in PhysEditor::oldEditMode,
// enters the picker with the parameter panel kept and sets the text. A
// press calls the function; the function calls ReturnToCaller, which goes
// back to the stored mode (panel kept) and empties the cursor text.
// Leaving the picker forgets the function, so after an F-key that leaves
// it first the function is never called.
#include <functional>
#include <memory>
#include <string>

#include "editor/EditMode_Base.h"

class EditMode_PickLineForLink : public EditMode_Base {
 public:
  std::function<void(EdLine*)> returnFunction;
  EdLine* pickedLine = nullptr;
  EdLine* hoveredLine = nullptr;

  static void Begin(std::function<void(EdLine*)> onPicked, const std::string& cursorText);

  void InitOnce() override {}
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent*) override {}
  void OnMouseMove(const pf::MouseEvent* e) override;
  void Render(pf::BitmapData& bmp) override;
  // Forgets the caller, so a picker entered without Begin hands back nothing.
  void ExitMode() override { returnFunction = nullptr; }
};

class EditMode_PickPieceForLink : public EditMode_Base {
 public:
  std::function<void(EdObj*)> returnFunction;
  EdObj* pickedObject = nullptr;
  EdObj* hoveredObj = nullptr;

  static void Begin(std::function<void(EdObj*)> onPicked, const std::string& cursorText);

  void InitOnce() override { hoveredObj = nullptr; }
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent*) override {}
  void OnMouseMove(const pf::MouseEvent* e) override;
  void Render(pf::BitmapData& bmp) override;
  void ExitMode() override { returnFunction = nullptr; }
};

// Back to the mode stored when the pick began, the panel kept.
void ReturnToCaller();
