#pragma once
// The placement mode (0): every press places the shell's current pieces at
// the pointer. No key enters it.
#include <cstdint>

#include "editor/EditMode_Base.h"

class EditMode_Placement : public EditMode_Base {
 public:
  void InitOnce() override {}
  void EnterMode() override {}
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent*) override {}
  void OnMouseMove(const pf::MouseEvent*) override {}
  void OnMouseWheel(std::int32_t delta) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  static void IncCurrentPiece();
  static void DecCurrentPiece();
  static void CurrenPiece_AddRot(double amount);
  static void CurrenPiece_AddScale(double amount);
};
