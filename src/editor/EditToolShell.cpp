/*
 * Tests each hook before calling it, because an empty std::function throws when called. With no
 * hook most calls do nothing, while those that must answer use a fixed line height, a private
 * piece index or the level list. PhysEditor::InitEditorOnce fills the hooks except currentLevel
 * and clipboard, so those two normally run on their fallbacks.
 */
#include "editor/EditToolShell.h"

#include "core/ExternalData.h"
#include "editor/PhysEditor.h"
#include "game/Levels.h"

void EditToolShell::SetCursorText(const std::string& text) {
  if (setCursorText) setCursorText(text);
}

void EditToolShell::ShowCursorText(bool show) {
  if (showCursorText) showCursorText(show);
}

void EditToolShell::AddTextEntry(double x, double y, const std::string& label, const std::string& text,
                                 OnEnter onEnter) {
  if (addTextEntry) addTextEntry(x, y, label, text, std::move(onEnter));
}

double EditToolShell::AddInfoText(double x, double y, const std::string& text) {
  return addInfoText ? addInfoText(x, y, text) : infoLineFallback;
}

void EditToolShell::Snapshot() {
  if (snapshot) snapshot();
}

std::vector<std::int32_t*> EditToolShell::CurrentPieceIds() {
  if (currentPieceIds) return currentPieceIds();
  // The pointer leads to a static, so a value written through it is still there at the next call,
  // until Reset.
  return {&fallbackPiece_};
}

Level* EditToolShell::CurrentLevel() {
  if (currentLevel) return currentLevel();
  std::int32_t i = PhysEditor::currentLevel;
  // The index is checked before the address is formed; callers must expect null.
  if (i < 0 || std::size_t(i) >= Levels::list.size()) return nullptr;
  return &Levels::list[std::size_t(i)];
}

bool EditToolShell::GridSnapOn() { return gridSnapOn && gridSnapOn(); }

void EditToolShell::Clipboard(const std::string& text) {
  if (clipboard)
    clipboard(text);
  else
    ExternalData::OutputString(text);
}

void EditToolShell::RenderLevel(pf::BitmapData& bmp) {
  if (renderLevel) renderLevel(bmp);
}

void EditToolShell::RenderLineToCursor() {
  if (renderLineToCursor) renderLineToCursor();
}

void EditToolShell::Reset() {
  setCursorText = nullptr;
  showCursorText = nullptr;
  addTextEntry = nullptr;
  addInfoText = nullptr;
  snapshot = nullptr;
  currentPieceIds = nullptr;
  currentLevel = nullptr;
  gridSnapOn = nullptr;
  clipboard = nullptr;
  renderLevel = nullptr;
  renderLineToCursor = nullptr;
  fallbackPiece_ = 0;
}
