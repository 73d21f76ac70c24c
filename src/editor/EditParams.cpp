/*
 * Runs the two ways of editing an ObjParameters list in place: a list box with a widget per
 * defined parameter, and a single entry laid over the view for the current one.
 * AddParameterListBox replaces the shown box and SetParameters fills it; the widgets report
 * changes through DoChangedCallback. OpenCurrentParameterEdit instead opens a combo box, a text
 * field or a pick mode, and the answer is stored by list and index. All of this is shared static
 * state. Closed display objects are held back until DropRetired, because they are often closed
 * from their own event handlers.
 */
#include "editor/EditParams.h"

#include "core/Defs.h"
#include "core/KeyReader.h"
#include "editor/EditMode_Pickers.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "platform/ComboBox.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"

namespace {

// Objects taken off the display but kept alive, since one of their handlers may still be running.
std::vector<std::shared_ptr<pf::DisplayObject>> retired;

// Takes its own reference, so the object survives removal from its parent even if that held the
// last other one.
void Retire(std::shared_ptr<pf::DisplayObject> obj) {
  if (!obj) return;
  if (auto* p = obj->parent()) p->removeChild(obj.get());
  retired.push_back(std::move(obj));
}

// Stops these mouse events from bubbling up to the ancestors, so a press on the panel or cover is
// not also taken as one on the view.
void SwallowClicks(pf::DisplayObject& obj) {
  for (auto type : {pf::EventType::CLICK, pf::EventType::MOUSE_DOWN, pf::EventType::MOUSE_UP})
    obj.addEventListener(type, [](pf::Event& e) { e.stopPropagation(); });
}

void ClearFocus(pf::DisplayObject* obj) {
  if (obj && obj->stage()) obj->stage()->setFocus(obj->stage());
}

// The white cover of the single-parameter entry over the view.
void PutUpCover() {
  // An entry still open is taken down first, so covers don't pile up.
  if (EditParams::entryMC) Retire(EditParams::entryMC);
  auto cover = std::make_shared<pf::Sprite>();
  pf::Graphics& g = cover->graphics();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRect(0, 0, Defs::displayarea_w, Defs::displayarea_h);
  g.endFill();
  SwallowClicks(*cover);
  if (PhysEditor::editorMC) PhysEditor::editorMC->addChild(cover);
  EditParams::entryMC = cover;
}

// The index is checked when the answer comes, not when the entry opens, so a list that has become
// shorter is left alone. The list itself must still exist.
void Store(ObjParameters* list, std::size_t index, const std::string& value) {
  if (list && index < list->list.size()) list->list[index].value = value;
}

}  // namespace

EditParam_ListBox::EditParam_ListBox() {
  name = "paramListBox";
  addEventListener(pf::EventType::KEY_DOWN, [this](pf::Event& e) {
    if (static_cast<pf::KeyboardEvent&>(e).keyCode != KeyReader::KEY_ESCAPE) return;
    pf::Trace("Closed");
    // Calls a copy, so the function stays whole even if closing the box changes closed_function.
    if (auto fn = closed_function) fn();
  });
  SwallowClicks(*this);
}

// Makes the widgets by the type in each parameter's definition. They keep pointers to the list's
// entries, so entries must not be added or removed while the box is in use.
void EditParam_ListBox::SetParameters(ObjParameters& list) {
  objParameters = &list;
  items.clear();
  double h = 0;
  for (ObjParameter& p : list.list) {
    const ObjParam* def = Game::objectParameters.GetObjectParamByName(p.name);
    if (!def) {
      pf::Trace("undefined edit item type. ERROR");
      // A skipped parameter adds no height, so it leaves no gap.
      continue;
    }
    std::unique_ptr<EditParam_EditItem_Base> item;
    const std::string& t = def->type;
    if (t == "text")
      item = std::make_unique<EditParam_EditItem_Text>();
    else if (t == "number")
      item = std::make_unique<EditParam_EditItem_Number>();
    else if (t == "list")
      item = std::make_unique<EditParam_EditItem_List>();
    else if (t == "billboardlist")
      item = std::make_unique<EditParam_EditItem_BillboardList>();
    else if (t == "materiallist")
      item = std::make_unique<EditParam_EditItem_MaterialList>();
    else if (t == "bool")
      item = std::make_unique<EditParam_EditItem_Bool>();
    else if (t == "linelink")
      item = std::make_unique<EditParam_EditItem_LinePicker>();
    else if (t == "editorlayer")
      item = std::make_unique<EditParam_EditItem_EditorLayer>();
    else {
      // Types without a widget of their own, "objlink" among them, are edited as plain text.
      pf::Trace("unhandled edit item type: " + t);
      item = std::make_unique<EditParam_EditItem_Text>();
    }
    item->Setup(p, this);
    if (!item->mc) continue;
    item->SetPos(0, h);
    h += item->mc->height();
    items.push_back(std::move(item));
  }
  // Shifts the stack so that it ends 15 above the bottom of the display: two rows of 30 on a
  // height of 480 move by 405, to 405 and 435, and end at 465.
  for (auto& item : items) item->MovePos(0, Defs::displayarea_h - h - 15);
}

// listOwner keeps the list alive for as long as the panel refers to it. A null list just takes the
// old box down.
void EditParams::AddParameterListBox(ObjParameters* list, std::function<void()> changed,
                                     std::shared_ptr<const void> listOwner) {
  parameterChangedCallback = std::move(changed);
  objParameters = list;
  currentParamIndex = 0;
  ClearParameterListBox();
  // Replaced after the old box is down, so the old list outlives the box's removal.
  owner = std::move(listOwner);
  if (!list) return;
  auto box = std::make_shared<EditParam_ListBox>();
  box->closed_function = ListBoxClosed;
  box->setX(Defs::editor_listbox_x);
  box->setY(0);
  if (PhysEditor::editorMC) PhysEditor::editorMC->addChild(box);
  listBoxContainer = box;
  box->SetParameters(*list);
}

void EditParams::AddParameterListBoxOrClear(ObjParameters* list, std::shared_ptr<const void> listOwner) {
  if (list)
    AddParameterListBox(list, nullptr, std::move(listOwner));
  else
    ClearParameterListBox();
}

// Takes down just the box; the list, its owner and the callback stay set.
void EditParams::ClearParameterListBox() {
  if (!listBoxContainer) return;
  Retire(listBoxContainer);
  listBoxContainer.reset();
  PhysEditor::isEntering = false;
}

void EditParams::DoChangedCallback() {
  // Runs a copy, because the callback may put up another list box and so replace
  // parameterChangedCallback while it runs.
  if (auto fn = parameterChangedCallback) fn();
}

void EditParams::ListBoxClosed() {
  pf::Trace("Closed2");
  ClearParameterListBox();
}

void EditParams::CloseEntry() {
  // Must come before the widgets are retired: once removed they have no stage through which to
  // move the focus.
  ClearFocus(tf ? static_cast<pf::DisplayObject*>(tf.get()) : comboBox.get());
  PhysEditor::isEntering = false;
  if (comboBox) {
    // The callbacks are cut before close(), as onClose would call CloseEntry again.
    comboBox->onChange = nullptr;
    comboBox->onClose = nullptr;
    comboBox->close();
    Retire(comboBox);
    comboBox.reset();
  }
  if (tf) Retire(tf);
  tf.reset();
  if (entryMC) Retire(entryMC);
  entryMC.reset();
}

// No line gives an empty id, which clears the link.
void EditParams::PickLineReturnFunction(ObjParameters* list, std::size_t index, EdLine* line) {
  std::string v = line ? PhysEditor::GetOrCreateUniqueLineID(*line) : "";
  pf::Trace("here " + v);
  Store(list, index, v);
  ReturnToCaller();
}

void EditParams::PickObjectReturnFunction(ObjParameters* list, std::size_t index, EdObj* object) {
  std::string v = object ? PhysEditor::GetOrCreateUniqueObjectID(*object) : "";
  pf::Trace("here1 " + v);
  Store(list, index, v);
  ReturnToCaller();
}

// Edits the parameter at currentParamIndex. A "list" type gets a combo box; with Shift held,
// "linelink" and "objlink" start a pick in the view; the rest, and links without Shift, get a text
// field. An index out of range or a missing definition opens nothing.
void EditParams::OpenCurrentParameterEdit() {
  ObjParameters* list = objParameters;
  const std::size_t index = std::size_t(currentParamIndex);
  if (!list || currentParamIndex < 0 || index >= list->list.size()) return;
  const ObjParameter& p = list->list[index];
  const ObjParam* def = Game::objectParameters.GetObjectParamByName(p.name);
  if (!def) return;
  const bool shift = KeyReader::Down(KeyReader::KEY_SHIFT);
  AddTextEntry_Callback = [list, index](const std::string& v) { Store(list, index, v); };

  if (def->type == "list") {
    PutUpCover();
    auto box = std::make_shared<pf::ComboBox>(300);
    box->setX(230);
    box->setY(Defs::displayarea_h - 100);
    std::vector<pf::ComboBox::Entry> entries;
    std::int32_t chosen = def->valueList.empty() ? -1 : 0;
    for (std::size_t i = 0; i < def->valueList.size(); i++) {
      entries.push_back({def->valueList[i], def->valueList[i]});
      // Finds the first match: "b" in a, b, c gives 1. A value not in the list leaves 0, and an
      // empty list -1.
      if (def->valueList[i] == p.value && chosen == 0) chosen = std::int32_t(i);
    }
    box->setEntries(std::move(entries));
    box->setSelectedIndex(chosen);
    box->setPrompt(p.value);
    box->onChange = [](pf::ComboBox& c) {
      const std::string value = c.entries()[std::size_t(c.selectedIndex())].data;
      // The value and the store function are copied out before CloseEntry retires the box; storing
      // comes last.
      auto store = AddTextEntry_Callback;
      CloseEntry();
      if (store) store(value);
    };
    // Closing without a choice stores nothing.
    box->onClose = [](pf::ComboBox&) { CloseEntry(); };
    entryMC->addChild(box);
    comboBox = box;
    if (box->stage()) box->stage()->setFocus(box.get());
    box->open();
    return;
  }
  // The pick modes put up no cover, since the user has to click in the view.
  if (shift && def->type == "linelink") {
    EditMode_PickLineForLink::Begin(
        [list, index](EdLine* line) { PickLineReturnFunction(list, index, line); }, "Pick Line");
    return;
  }
  if (shift && def->type == "objlink") {
    EditMode_PickPieceForLink::Begin([list, index](EdObj* o) { PickObjectReturnFunction(list, index, o); },
                                     "Pick Object");
    return;
  }
  PutUpCover();
  auto field = std::make_shared<pf::TextField>();
  field->setType(pf::TextFieldType::Input);
  field->setMultiline(false);
  field->background = true;
  field->backgroundColor = 0xFFFFFF;
  pf::TextFormat f;
  f.size = 20;
  f.color = 0x000000;
  field->setTextFormat(f);
  field->setText(p.value);
  field->setX(230);
  field->setY(Defs::displayarea_h - 100);
  field->setWidth(300);
  field->setHeight(30);
  entryMC->addChild(field);
  // The whole text starts selected, so typing replaces the old value.
  field->setSelection(0, field->length());
  if (field->stage()) field->stage()->setFocus(field.get());
  PhysEditor::isEntering = true;
  tf = field;
  field->addEventListener(pf::EventType::KEY_DOWN, [](pf::Event& e) {
    const int code = static_cast<pf::KeyboardEvent&>(e).keyCode;
    if (code != KeyReader::KEY_ENTER && code != KeyReader::KEY_ESCAPE) return;
    // Read before CloseEntry resets tf. Enter stores the text; Escape closes and drops it.
    const std::string typed = tf ? tf->text() : "";
    auto store = AddTextEntry_Callback;
    CloseEntry();
    if (code == KeyReader::KEY_ENTER && store) store(typed);
  });
}

// Frees the held objects, so it must be called when none of their handlers is running.
void EditParams::DropRetired() { retired.clear(); }

// Drops the references without taking the objects off their parents. The list pointer is cleared
// before its owner is released, so it never points at a freed list.
void EditParams::Reset() {
  listBoxContainer.reset();
  comboBox.reset();
  tf.reset();
  entryMC.reset();
  objParameters = nullptr;
  owner.reset();
  parameterChangedCallback = nullptr;
  AddTextEntry_Callback = nullptr;
  currentParamIndex = 0;
  retired.clear();
}
