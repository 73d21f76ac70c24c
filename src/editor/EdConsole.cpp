/*
 * Traces each added line and stores it twice: in a lasting list and in an active one whose entries
 * expire by per-frame countdown.
 */
#include "editor/EdConsole.h"

#include <algorithm>

#include "platform/Trace.h"

void EdConsole::InitOnce() {
  lineList.clear();
  activeList.clear();
}

void EdConsole::Add(const std::string& text) {
  pf::Trace("CONSOLE: " + text);
  activeList.push_back({text});
  lineList.push_back({text});
}

void EdConsole::UpdateOncePerFrame() {
  for (EdConsoleItem& item : activeList) item.timer -= 1;
  std::erase_if(activeList, [](const EdConsoleItem& item) { return item.timer <= 0; });
}
