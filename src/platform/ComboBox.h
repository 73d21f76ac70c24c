#pragma once
// A small drop-down choice: a box showing the chosen entry (or a prompt),
// a list that opens under it on a click, and a change callback. It closes
// on a choice, on ESC, on a click on the shown entry and when it loses the
// keyboard focus.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace pf {

class TextField;

class ComboBox : public Sprite {
 public:
  struct Entry {
    std::string label, data;
  };

  explicit ComboBox(double width = 200, double rowHeight = 22);

  void setEntries(std::vector<Entry> entries);
  const std::vector<Entry>& entries() const { return entries_; }
  // -1 for none; the shown text follows.
  void setSelectedIndex(std::int32_t index);
  std::int32_t selectedIndex() const { return selected_; }
  void setPrompt(const std::string& prompt);
  std::string shownText() const;

  void open();
  void close();
  bool isOpen() const { return open_; }
  // Called after the choice changes (not for a choice of the same entry).
  std::function<void(ComboBox&)> onChange;
  // Called when the box closes without a change (ESC, focus loss, a click
  // on the shown entry).
  std::function<void(ComboBox&)> onClose;

 private:
  void redraw();
  void choose(std::int32_t index);
  void dismiss();

  double width_, rowHeight_;
  std::vector<Entry> entries_;
  std::int32_t selected_ = -1;
  std::string prompt_;
  bool open_ = false;
  std::shared_ptr<TextField> shown_;
  std::shared_ptr<Sprite> list_;
};

}  // namespace pf
