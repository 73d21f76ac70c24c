#pragma once
// The calls the road and line modes make of the parameter panel and the
// library, which fill these slots when they are made.
// An empty slot does nothing (or answers none).
#include <functional>
#include <optional>
#include <string>

class ObjParameters;

struct EditorHandOffs {
  // The panel shows the parameters; onChange runs on each committed change.
  static inline std::function<void(ObjParameters&, std::function<void()> onChange)> panelShow;
  static inline std::function<void()> panelClose;
  // The kind of the library list's first definition; none for an empty list.
  static inline std::function<std::optional<std::string>()> libraryFirstDefinition;

  static void PanelShow(ObjParameters& params, std::function<void()> onChange = nullptr) {
    if (panelShow) panelShow(params, std::move(onChange));
  }
  static void PanelClose() {
    if (panelClose) panelClose();
  }
  static void Reset() {
    panelShow = nullptr;
    panelClose = nullptr;
    libraryFirstDefinition = nullptr;
  }
};
