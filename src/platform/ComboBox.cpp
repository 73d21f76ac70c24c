/*
 * Draws a drop-down box and turns presses, ESC and loss of focus into opening, choosing or
 * closing. The setters, open and close change the state and then call redraw, which rebuilds box
 * and list from it. User input goes through choose or dismiss, which close first and then call at
 * most one callback; close on its own calls none.
 */
#include "platform/ComboBox.h"

#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/TextField.h"

namespace pf {

namespace {
constexpr int kEscape = 27;
}

ComboBox::ComboBox(double width, double rowHeight) : width_(width), rowHeight_(rowHeight) {
  shown_ = std::make_shared<TextField>();
  shown_->selectable = false;
  // The text takes no mouse input, so a press on it lands on the box itself and reaches the one
  // MOUSE_DOWN listener below.
  shown_->mouseEnabled = false;
  shown_->setWidth(width_ - rowHeight_);
  shown_->setHeight(rowHeight_);
  addChild(shown_);
  list_ = std::make_shared<Sprite>();
  list_->visible = false;
  list_->setY(rowHeight_);
  addChild(list_);
  addEventListener(EventType::MOUSE_DOWN, [this](Event& e) {
    e.stopPropagation();
    auto& m = static_cast<MouseEvent&>(e);
    const double ly = m.stageY - localToGlobal({0, 0}).y;
    if (!open_) {
      open();
      return;
    }
    // Row 0 is the shown entry, hence the -1: with rowHeight_ 22, a press 50 below the top gives 2
    // - 1 = entry 1, and one at 10 gives -1 and closes.
    const auto row = std::int32_t(ly / rowHeight_) - 1;
    if (row < 0) {
      dismiss();  // the shown entry
    } else if (row < std::int32_t(entries_.size())) {
      choose(row);
    }
  });
  addEventListener(EventType::KEY_DOWN, [this](Event& e) {
    if (static_cast<KeyboardEvent&>(e).keyCode == kEscape && open_) dismiss();
  });
  addEventListener(EventType::FOCUS_OUT, [this](Event&) {
    // Without the test, onClose would also run each time a closed box loses the focus.
    if (open_) dismiss();
  });
  redraw();
}

void ComboBox::setEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  // The selection is kept by position, not by label, and falls to none when the new list is too
  // short.
  if (selected_ >= std::int32_t(entries_.size())) selected_ = -1;
  redraw();
}

void ComboBox::setSelectedIndex(std::int32_t index) {
  selected_ = index >= 0 && index < std::int32_t(entries_.size()) ? index : -1;
  redraw();
}

void ComboBox::setPrompt(const std::string& prompt) {
  prompt_ = prompt;
  redraw();
}

std::string ComboBox::shownText() const {
  return selected_ >= 0 ? entries_[std::size_t(selected_)].label : prompt_;
}

void ComboBox::open() {
  open_ = true;
  redraw();
}

void ComboBox::close() {
  open_ = false;
  redraw();
}

void ComboBox::choose(std::int32_t index) {
  const bool changed = index != selected_;
  selected_ = index;
  close();
  if (changed && onChange)
    onChange(*this);
  else if (!changed && onClose)
    onClose(*this);
}

void ComboBox::dismiss() {
  close();
  if (onClose) onClose(*this);
}

void ComboBox::redraw() {
  shown_->setText(shownText());
  Graphics& g = graphics();
  g.clear();
  g.lineStyle(1, 0x333333, 1);
  g.beginFill(0xFFFFFF, 1);
  g.drawRect(0, 0, width_, rowHeight_);
  g.endFill();
  g.beginFill(0xDDDDDD, 1);
  g.drawRect(width_ - rowHeight_, 0, rowHeight_, rowHeight_);
  g.endFill();
  g.lineStyle();
  g.beginFill(0x333333, 1);
  const double cx = width_ - rowHeight_ / 2, cy = rowHeight_ / 2;
  g.moveTo(cx - 5, cy - 3);
  g.lineTo(cx + 5, cy - 3);
  g.lineTo(cx, cy + 4);
  g.endFill();

  while (list_->numChildren() > 0) list_->removeChildAt(list_->numChildren() - 1);
  list_->visible = open_;
  Graphics& lg = list_->graphics();
  lg.clear();
  // A closed list keeps no rows or graphics: hidden children still count in a container's bounds
  // and would make the box taller.
  if (!open_) return;
  lg.lineStyle(1, 0x333333, 1);
  lg.beginFill(0xFFFFFF, 1);
  lg.drawRect(0, 0, width_, rowHeight_ * double(entries_.size()));
  lg.endFill();
  for (std::size_t i = 0; i < entries_.size(); i++) {
    if (std::int32_t(i) == selected_) {
      lg.lineStyle();
      lg.beginFill(0xBBD4F0, 1);
      lg.drawRect(1, rowHeight_ * double(i), width_ - 2, rowHeight_);
      lg.endFill();
    }
    auto label = std::make_shared<TextField>();
    label->selectable = false;
    label->mouseEnabled = false;
    label->setText(entries_[i].label);
    label->setY(rowHeight_ * double(i));
    label->setWidth(width_);
    label->setHeight(rowHeight_);
    list_->addChild(label);
  }
}

}  // namespace pf
