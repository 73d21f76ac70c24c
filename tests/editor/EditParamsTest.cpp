// The parameter panel and its widgets on an open editor.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditParams.h"
#include "editor/EditorHarness.h"
#include "platform/ComboBox.h"
#include "platform/MovieClip.h"
#include "support/TestSupport.h"

namespace {

using K = KeyReader;
using P = PhysEditor;

// Opens the parameter panel on a short made-up parameter list, works its widgets by key, click or
// direct call, and checks the values written back and how often the change callback ran. Set-up
// registers definitions for the parameter types; Open() then stores name and value pairs in
// params_, gives the panel a pointer to them and returns the live panel. A committed edit goes
// from the widget into params_.list, and the callback counts it in changes_.
class EditParamsTest : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    auto& reg = Game::objectParameters;
    reg.AddParam("t_text", "text", "", std::nullopt);
    reg.AddParam("t_num", "number", "0", std::nullopt);
    reg.AddParam("t_bool", "bool", "false", std::nullopt);
    reg.AddParam("t_layer", "editorlayer", "1", std::nullopt);
    reg.AddParam("t_obj", "objlink", "", std::nullopt);
    reg.AddParam("t_list", "list", "a", std::string("a,b,c"));
    reg.AddParam("t_empty", "list", "", std::nullopt);
    std::string many;
    // Appended piece by piece: "," + std::string(...) raises GCC 12's false
    // -Wrestrict at -O3.
    for (int i = 0; i < 30; i++) {
      // A comma goes only between entries, giving "bb0,bb1" up to "bb29": exactly thirty rows,
      // with no empty one in front.
      if (i) many += ',';
      many += "bb";
      many += std::to_string(i);
    }
    reg.AddParam("t_billboards", "billboardlist", "", many);
  }
  ObjParameters params_;
  int changes_ = 0;
  // The panel works on params_ itself through the pointer, so committed values can be read from
  // params_.list at once. changes_ is not reset here; a test that opens several panels has to do
  // that.
  EditParam_ListBox& Open(std::vector<std::pair<std::string, std::string>> list) {
    params_.list.clear();
    for (auto& [n, v] : list) params_.list.push_back({n, v, v});
    EditParams::AddParameterListBox(&params_, [this] { changes_++; });
    return *EditParams::listBoxContainer;
  }
  // A button without a highlight, or no such button, reads as unlit.
  static bool Lit(EditParam_EditItem_Base& item, const char* button) {
    auto* b = dynamic_cast<pf::DisplayObjectContainer*>(item.Child(button));
    auto* h = b ? b->getChildByName("highlight") : nullptr;
    return h && h->visible;
  }
};

TEST_F(EditParamsTest, WidgetsByTypeStackBottomAligned) {
  // Held in an optional so that capturing can be ended by reset() before the rest of the test
  // runs.
  std::optional<testing_support::TraceCapture> trace(std::in_place);
  EditParam_ListBox& box = Open({{"t_obj", "x"}, {"missing", "1"}, {"t_num", "2"}});
  // One line for each odd parameter, in list order; the number parameter adds none.
  EXPECT_EQ(trace->lines(), (std::vector<std::string>{"unhandled edit item type: objlink",
                                                      "undefined edit item type. ERROR"}));
  trace.reset();
  ASSERT_EQ(box.items.size(), 2u);  // no widget without a definition
  EXPECT_NE(dynamic_cast<EditParam_EditItem_Text*>(box.items[0].get()), nullptr);  // objlink gets text
  EXPECT_EQ(box.items[0]->Field("inputText")->text(), "x");
  // The widgets stack without a gap for the missing one and end 15 above the bottom at 480, so the
  // first starts at 480 - 15 minus both heights.
  const double h = box.items[0]->mc->height() + box.items[1]->mc->height();
  EXPECT_NEAR(box.items[0]->mc->y(), 480 - h - 15, 0.01);
  EXPECT_EQ(box.x(), 640);
}

// Only the exact text "true" lights the True button; "TRUE" and "1" count as false. Layers outside
// 1 to 4 light no button at all.
TEST_F(EditParamsTest, BoolAndLayerHighlights) {
  struct Case {
    const char* name;
    const char* value;
    std::vector<const char*> lit;
  } cases[] = {
      {"t_bool", "TRUE", {"buttonFalse"}},
      {"t_bool", "1", {"buttonFalse"}},
      {"t_bool", "true", {"buttonTrue"}},
      {"t_layer", "0", {}},
      {"t_layer", "5", {}},
      {"t_layer", "3", {"button3"}},
  };
  for (const Case& c : cases) {
    EditParam_ListBox& box = Open({{c.name, c.value}});
    ASSERT_EQ(box.items.size(), 1u);
    std::vector<const char*> buttons =
        std::string(c.name) == "t_bool"
            ? std::vector<const char*>{"buttonTrue", "buttonFalse"}
            : std::vector<const char*>{"button1", "button2", "button3", "button4"};
    for (const char* b : buttons) {
      // Compared as strings, since equal literals need not share an address.
      bool want = std::find_if(c.lit.begin(), c.lit.end(),
                               [&](const char* l) { return std::string(l) == b; }) != c.lit.end();
      EXPECT_EQ(Lit(*box.items[0], b), want) << c.name << " " << c.value << " " << b;
    }
  }
}

// An empty field counts as 0, so a step of 1 gives "1", and 2.5 stepped by -1 gives "1.5". Text
// that is no number changes nothing and must not run the callback, whether stepped or committed.
TEST_F(EditParamsTest, NumberStepsAndCommitsOnlyNumbers) {
  struct Case {
    std::string start, typed;
    double step;  // 0: commit the typed text
    std::string value;
    int changes;
  } cases[] = {
      {"", "", 1, "1", 1},     {"2.5", "2.5", -1, "1.5", 1}, {"x", "abc", 1, "x", 0},
      {"4", "12", 0, "12", 1}, {"4", "twelve", 0, "4", 0},
  };
  for (const Case& c : cases) {
    changes_ = 0;
    EditParam_ListBox& box = Open({{"t_num", c.start}});
    // The reference cast throws if the panel built another kind of widget, so the test stops here.
    auto& num = dynamic_cast<EditParam_EditItem_Number&>(*box.items[0]);
    num.Field("inputText")->setText(c.typed);
    if (c.step != 0)
      num.Step(c.step);
    else
      num.CopyValueToParameter();
    EXPECT_EQ(params_.list[0].value, c.value) << c.typed;
    EXPECT_EQ(changes_, c.changes) << c.typed;
  }
}

TEST_F(EditParamsTest, TextCommitsOnEnterNotOnBlur) {
  EditParam_ListBox& box = Open({{"t_text", "old"}});
  pf::TextField* in = box.items[0]->Field("inputText");
  stage_->setFocus(in);
  in->setText("new");
  // Focus on the stage itself is the blur. The typed text stays in the field, which is why Enter
  // can commit it later without retyping.
  stage_->setFocus(stage_.get());
  EXPECT_EQ(params_.list[0].value, "old");
  EXPECT_EQ(changes_, 0);
  stage_->setFocus(in);
  Press(K::KEY_ENTER);
  EXPECT_EQ(params_.list[0].value, "new");
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(P::isEntering);
}

TEST_F(EditParamsTest, ListPopupRowsAndItsBackground) {
  EditParam_ListBox& box = Open({{"t_list", "b"}, {"t_empty", ""}});
  auto& list = dynamic_cast<EditParam_EditItem_List&>(*box.items[0]);
  list.InitListPopup();
  ASSERT_EQ(list.popupList.size(), 3u);
  // The row of the current value, "b" at index 1, is the one lit when the popup opens.
  EXPECT_TRUE(list.popupList[1]->getChildByName("highlight")->visible);
  EXPECT_FALSE(list.popupList[0]->getChildByName("highlight")->visible);
  // Five pixels below the row's top is inside the row; picking it writes the value and closes the
  // popup in one click.
  Click(650 + 20, list.popupList[2]->y() + 5);
  EXPECT_EQ(params_.list[0].value, "c");
  EXPECT_EQ(list.popup, nullptr);

  auto& empty = dynamic_cast<EditParam_EditItem_List&>(*box.items[1]);
  empty.InitListPopup();
  EXPECT_TRUE(empty.popupList.empty());
  Click(300, 300);  // the dimmed background closes it
  EXPECT_EQ(empty.popup, nullptr);
  // Only the popup closes; the panel under it stays open.
  EXPECT_NE(EditParams::listBoxContainer, nullptr);
}

TEST_F(EditParamsTest, BillboardRowsPast470StartAColumn200Right) {
  EditParam_ListBox& box = Open({{"t_billboards", ""}});
  auto& list = dynamic_cast<EditParam_EditItem_List&>(*box.items[0]);
  list.InitListPopup();
  ASSERT_EQ(list.popupList.size(), 30u);
  // Rows are placed relative to the panel at x = 640, so -630 here is 10 on the stage and the
  // second column is at 210.
  EXPECT_EQ(list.popupList[0]->x(), 10 - 640);
  double lastY = -1;
  for (auto& row : list.popupList) {
    if (row->x() != 10 - 640) {
      EXPECT_EQ(row->x(), 10 - 640 + 200);
      EXPECT_EQ(row->y(), 10);
      // The row that changes column would otherwise have come one row height below the last, past
      // 470.
      EXPECT_GT(lastY + row->height(), 470);
      break;
    }
    lastY = row->y();
  }
}

TEST_F(EditParamsTest, EscapeClosesThePanelKeepingCommittedValues) {
  EditParam_ListBox& box = Open({{"t_text", "a"}});
  pf::TextField* in = box.items[0]->Field("inputText");
  stage_->setFocus(in);
  in->setText("b");
  Press(K::KEY_ENTER);
  stage_->setFocus(in);
  // Escape closes the whole panel, but what Enter has already written stays in the parameter.
  Press(K::KEY_ESCAPE);
  EXPECT_EQ(EditParams::listBoxContainer, nullptr);
  EXPECT_EQ(params_.list[0].value, "b");
}

TEST_F(EditParamsTest, ComboEntryClosesOnAChangeOrEscape) {
  Open({{"t_list", "b"}});
  EditParams::OpenCurrentParameterEdit();
  ASSERT_NE(EditParams::comboBox, nullptr);
  EXPECT_EQ(EditParams::comboBox->selectedIndex(), 1);
  // The combo box needs the focus to receive Escape, which closes the entry without changing the
  // value.
  stage_->setFocus(EditParams::comboBox.get());
  Press(K::KEY_ESCAPE);
  EXPECT_EQ(EditParams::comboBox, nullptr);
  EXPECT_EQ(EditParams::entryMC, nullptr);
  EXPECT_EQ(params_.list[0].value, "b");

  EditParams::OpenCurrentParameterEdit();
  // A copy of the shared pointer keeps the box alive while its own handler clears
  // EditParams::comboBox.
  auto combo = EditParams::comboBox;
  combo->setSelectedIndex(2);
  // Called by hand in place of a user's choice; index 2 is "c".
  combo->onChange(*combo);
  EXPECT_EQ(EditParams::comboBox, nullptr);
  EXPECT_EQ(params_.list[0].value, "c");
}

}  // namespace
