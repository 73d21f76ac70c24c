#pragma once
// What the editor shell lends the outline tracer and the tile-map painter:
// the cursor label, the one-line text entry, the HUD lines, the undo
// snapshot, the current pieces, the level being edited, the clipboard and
// the level drawing under the map. The shell fills these in; each one left
// empty does nothing (or answers the fallback its call names).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {
class BitmapData;
}
struct Level;

struct EditToolShell {
  using OnEnter = std::function<void(const std::string&)>;

  static inline std::function<void(const std::string&)> setCursorText;
  static inline std::function<void(bool)> showCursorText;
  static inline std::function<void(double x, double y, const std::string& label, const std::string& text,
                                   OnEnter onEnter)>
      addTextEntry;
  // Adds one HUD line at (x, y) and answers the advance to the next.
  static inline std::function<double(double x, double y, const std::string& text)> addInfoText;
  static inline std::function<void()> snapshot;
  // The definition index of every current piece, to read and change.
  static inline std::function<std::vector<std::int32_t*>()> currentPieceIds;
  static inline std::function<Level*()> currentLevel;
  // Whether grid snap is on (positions then cut to multiples of 20).
  static inline std::function<bool()> gridSnapOn;
  static inline std::function<void(const std::string&)> clipboard;
  // The level's background, placed objects, minimap and lines.
  static inline std::function<void(pf::BitmapData&)> renderLevel;
  // The shell's rubber band: the line mode's current polyline to the cursor.
  static inline std::function<void()> renderLineToCursor;

  static constexpr std::int32_t gridsnap = 20;
  static constexpr double infoLineFallback = 14;

  static void SetCursorText(const std::string& text);
  static void ShowCursorText(bool show);
  static void AddTextEntry(double x, double y, const std::string& label, const std::string& text,
                           OnEnter onEnter);
  static double AddInfoText(double x, double y, const std::string& text);
  static void Snapshot();
  // Without a hook: one piece of definition 0, as the shell's opening
  // leaves the list.
  static std::vector<std::int32_t*> CurrentPieceIds();
  // Without a hook: the level PhysEditor::currentLevel names, or null.
  static Level* CurrentLevel();
  static bool GridSnapOn();
  // Without a hook: the system clipboard.
  static void Clipboard(const std::string& text);
  static void RenderLevel(pf::BitmapData& bmp);
  static void RenderLineToCursor();

  // Every hook emptied, the fallback piece back to definition 0 (a test aid).
  static void Reset();

 private:
  static inline std::int32_t fallbackPiece_ = 0;
};
