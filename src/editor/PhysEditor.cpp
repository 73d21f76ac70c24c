#include "editor/PhysEditor.h"

#include "core/Num.h"

void PhysEditor::InitEditor(double x, double y) {
  scrollX = x;
  scrollY = y;
}

void PhysEditor::UpdateEditor() {}

void PhysEditor::InitEditorObjectParameters() {}

pf::Point PhysEditor::GetMapPos(double x, double y) {
  return GetMapPosPoint({double(ToInt32(x)), double(ToInt32(y))});
}

pf::Point PhysEditor::GetMapPosPoint(pf::Point p) {
  return {(p.x - scrollX) * zoom, (p.y - scrollY) * zoom};
}
