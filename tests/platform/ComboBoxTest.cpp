// The combo box: what opens, chooses and closes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/ComboBox.h"
#include "platform/Events.h"

namespace {

using pf::ComboBox;

// Tallies of the two callbacks; each case starts with a fresh pair.
struct Counts {
  int changes = 0, closes = 0;
};

// The entry "b" is selected before the callbacks are attached, so this first choice cannot count
// as a change.
void Wire(ComboBox& box, Counts& n) {
  box.setEntries({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  box.setSelectedIndex(1);
  box.onChange = [&n](ComboBox&) { n.changes++; };
  box.onClose = [&n](ComboBox&) { n.closes++; };
}

void Press(ComboBox& box, double y) {
  pf::MouseEvent e(pf::EventType::MOUSE_DOWN, true, 5, y);
  box.dispatchEvent(e);
}

TEST(ComboBox, OpensOnAPressAndClosesOnEveryWayOut) {
  struct Case {
    const char* name;
    void (*act)(ComboBox&);
    // Picking a different entry counts as a change and not as a close; onClose is expected only
    // when the list shuts with the choice as it was.
    int changes, closes;
    std::int32_t selected;
  } cases[] = {
      {"another entry", [](ComboBox& b) { Press(b, 22 * 3 + 5); }, 1, 0, 2},
      {"the same entry", [](ComboBox& b) { Press(b, 22 * 2 + 5); }, 0, 1, 1},
      {"the shown entry", [](ComboBox& b) { Press(b, 5); }, 0, 1, 1},
      {"escape",
       [](ComboBox& b) {
         pf::KeyboardEvent e(pf::EventType::KEY_DOWN, 27);
         b.dispatchEvent(e);
       },
       0, 1, 1},
      {"focus lost",
       [](ComboBox& b) {
         pf::Event e(pf::EventType::FOCUS_OUT);
         b.dispatchEvent(e);
       },
       0, 1, 1},
  };
  for (const Case& c : cases) {
    ComboBox box;
    Counts n;
    Wire(box, n);
    EXPECT_EQ(box.shownText(), "b");
    Press(box, 5);
    ASSERT_TRUE(box.isOpen()) << c.name;
    c.act(box);
    EXPECT_FALSE(box.isOpen()) << c.name;
    EXPECT_EQ(n.changes, c.changes) << c.name;
    EXPECT_EQ(n.closes, c.closes) << c.name;
    EXPECT_EQ(box.selectedIndex(), c.selected) << c.name;
  }
}

TEST(ComboBox, WithoutAChoiceShowsThePrompt) {
  ComboBox box;
  box.setPrompt("pick");
  box.setEntries({{"a", "1"}});
  EXPECT_EQ(box.shownText(), "pick");
  // With one entry, index 5 is out of range and becomes -1, no choice.
  box.setSelectedIndex(5);
  EXPECT_EQ(box.selectedIndex(), -1);
  Press(box, 5);
  // One entry ends the rows at 44, so 88 misses them and must leave the list open.
  Press(box, 22 * 4);  // below the rows: nothing
  EXPECT_TRUE(box.isOpen());
}

}  // namespace
