// The parameter panel's widgets, one kind per parameter type.
#include <cmath>

#include "core/Defs.h"
#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/KeyReader.h"
#include "core/Num.h"
#include "editor/EditMode_Pickers.h"
#include "editor/EditParams.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "road/RoadData.h"
#include "ui/UI.h"

namespace {

// Moves keyboard focus to the stage itself, so a field stops taking keys. An object that is null
// or not on a stage is left alone.
void ClearFocus(pf::DisplayObject* obj) {
  if (obj && obj->stage()) obj->stage()->setFocus(obj->stage());
}

void Show(pf::DisplayObject* obj, bool on) {
  if (obj) obj->visible = on;
}

// Gives null for a null clip or one that is no container, so calls can be nested, as
// ShowHighlights does to reach the highlight inside a button.
pf::DisplayObject* ChildOf(pf::DisplayObject* clip, const char* name) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(clip);
  return c ? c->getChildByName(name) : nullptr;
}

const ObjParam* DefinitionOf(const ObjParameter* op) {
  return op ? Game::objectParameters.GetObjectParamByName(op->name) : nullptr;
}

}  // namespace

// ---- base

void EditParam_EditItem_Base::SetPos(double x, double y) {
  if (!mc) return;
  mc->setX(x);
  mc->setY(y);
}

// A relative move: SetParameters stacks the rows from 0 first and shifts them once the total
// height is known.
void EditParam_EditItem_Base::MovePos(double dx, double dy) {
  if (!mc) return;
  mc->setX(mc->x() + dx);
  mc->setY(mc->y() + dy);
}

// Keeps the address of the parameter, not a copy. Edits write straight into the caller's list, so
// that entry must stay in place while the widget is in use.
void EditParam_EditItem_Base::Setup(ObjParameter& param, pf::Sprite* p) {
  op = &param;
  parent = p;
}

// Last step of a Setup, after the buttons and listeners are wired. Without a parent the clip is
// made but not put on display.
void EditParam_EditItem_Base::PostSetup() {
  if (!mc) return;
  if (parent) parent->addChild(mc);
  Show(Child("highlight"), false);
}

pf::DisplayObject* EditParam_EditItem_Base::Child(const char* name) const { return ChildOf(mc.get(), name); }

pf::TextField* EditParam_EditItem_Base::Field(const char* name) const {
  return dynamic_cast<pf::TextField*>(Child(name));
}

// Takes the value from the text field, so code that picks a value must put it in the field first.
// The changed callback runs even when there was no field or parameter to copy.
void EditParam_EditItem_Base::CopyValueToParameter() {
  if (pf::TextField* in = Field("inputText"); in && op) op->value = in->text();
  EditParams::DoChangedCallback();
}

// Returns false when the library gives no clip. The Setup then stops with mc null, and
// SetParameters drops the widget.
bool EditParam_EditItem_Base::MakeClip(const char* className, ObjParameter& param, pf::Sprite* p,
                                       bool editable) {
  // The class name is needed here: a plain Setup call would reach the derived Setup, which calls
  // MakeClip again without end.
  EditParam_EditItem_Base::Setup(param, p);
  mc = pf::Library::Create(className);
  if (!mc) return false;
  if (pf::TextField* name = Field("displayText")) {
    name->setText(param.name);
    name->mouseEnabled = false;
  }
  if (pf::TextField* in = Field("inputText")) {
    in->setText(param.value);
    if (editable) {
      in->setType(pf::TextFieldType::Input);
    } else {
      // A field that is not editable just shows the value, and takes no mouse clicks.
      in->mouseEnabled = false;
    }
  }
  return true;
}

// Connects typing to the parameter. Enter commits in both modes; commitOnBlur decides whether
// leaving the field commits too (numbers) or goes to CancelParameter (text and line ids). The
// listeners capture this, so the widget must live as long as its clip can send events.
void EditParam_EditItem_Base::WireTyping(bool commitOnBlur) {
  pf::TextField* in = Field("inputText");
  if (!in) return;
  in->addEventListener(pf::EventType::KEY_DOWN, [this, in](pf::Event& e) {
    // Set on each key, Enter included; the Enter branch below and the loss of focus clear it
    // again.
    PhysEditor::isEntering = true;
    if (static_cast<pf::KeyboardEvent&>(e).keyCode != KeyReader::KEY_ENTER) return;
    pf::Trace("Entered");
    // The value is stored before the focus moves, because losing focus can lead to
    // CancelParameter.
    CopyValueToParameter();
    PhysEditor::isEntering = false;
    ClearFocus(in);
  });
  in->addEventListener(pf::EventType::TEXT_INPUT, [](pf::Event& e) {
    pf::Trace("TextInputDone " + static_cast<pf::TextEvent&>(e).text);
  });
  in->addEventListener(pf::EventType::FOCUS_OUT, [this, commitOnBlur](pf::Event&) {
    PhysEditor::isEntering = false;
    if (commitOnBlur)
      CopyValueToParameter();
    else
      CancelParameter();
  });
}

// ---- text and number

void EditParam_EditItem_Text::Setup(ObjParameter& param, pf::Sprite* p) {
  if (!MakeClip("Editor_EditItem_Text", param, p, true)) return;
  WireTyping(false);
  PostSetup();
}

void EditParam_EditItem_Number::Setup(ObjParameter& param, pf::Sprite* p) {
  // Stepping and typing both end in this class's CopyValueToParameter, so the number check covers
  // both.
  if (!MakeClip("Editor_EditItem_Number", param, p, true)) return;
  WireTyping(true);
  if (auto* plus = Child("buttonPlus")) UI::AddButton(plus, [this](pf::MouseEvent&) { Step(1); });
  if (auto* minus = Child("buttonMinus")) UI::AddButton(minus, [this](pf::MouseEvent&) { Step(-1); });
  PostSetup();
}

// Checks the text before the base class stores it. Text that does not parse is replaced by the
// stored value, and the changed callback is not run.
void EditParam_EditItem_Number::CopyValueToParameter() {
  pf::TextField* in = Field("inputText");
  if (!in || !op) return;
  if (std::isnan(Num::Parse(in->text()))) {
    in->setText(op->value);  // not a number: the value stays
    return;
  }
  EditParam_EditItem_Base::CopyValueToParameter();
}

// Counts from the text on show, not from the stored value: with 5 stored and 8 typed, plus gives
// 9. Text that does not parse leaves everything as it was.
void EditParam_EditItem_Number::Step(double amount) {
  pf::TextField* in = Field("inputText");
  if (!in) return;
  const double v = Num::Parse(in->text());
  if (std::isnan(v)) return;
  in->setText(Num::ToText(v + amount));
  CopyValueToParameter();
}

// ---- lists

void EditParam_EditItem_List::Setup(ObjParameter& param, pf::Sprite* p) {
  // The value is chosen from the popup, so the field itself is made read-only.
  if (!MakeClip("Editor_EditItem_List", param, p, false)) return;
  if (auto* dots = Child("buttonElipsis")) UI::AddButton(dots, [this](pf::MouseEvent&) { InitListPopup(); });
  PostSetup();
}

// Drops the widget's own references to the popup and its rows. A handler running inside the popup
// must hold its own reference first, or the popup could be destroyed under it.
void EditParam_EditItem_List::ClosePopup() {
  if (!popup) return;
  if (auto* holder = popup->parent()) holder->removeChild(popup.get());
  popup.reset();
  popupList.clear();
}

void EditParam_EditItem_List::InitListPopup() {
  pf::Trace("InitListPopup");
  // Pressing the button again replaces the open popup, so the widget has one at most.
  ClosePopup();
  popup = std::make_shared<pf::Sprite>();
  pf::Graphics& g = popup->graphics();
  g.beginFill(0x000000, 0.5);
  // The size adds back the 1000 of the negative start: 1640 by 1480 from -1000 puts the right edge
  // at 640 and the bottom at 480, in the popup's own coordinates.
  g.drawRect(-1000, -1000, 640 + 1000, 480 + 1000);
  g.endFill();
  // A click on the dimmed background closes the popup, the value kept.
  popup->addEventListener(pf::EventType::CLICK, [this](pf::Event& e) {
    // A click on a row also bubbles up to here, but with another target, so it is left to the
    // row's own handler.
    if (e.target == popup.get()) {
      auto keep = popup;
      ClosePopup();
      (void)keep;
    }
  });
  const ObjParam* def = DefinitionOf(op);
  // A parameter without a definition gives an empty list, and the popup is then just the dimmed
  // background.
  const std::vector<std::string> values = def ? def->valueList : std::vector<std::string>{};
  for (std::size_t i = 0; i < values.size(); i++) {
    auto row = pf::Library::Create("Editor_EditItem_ListItem");
    // If the row clip can't be made, the list ends here with the rows made so far.
    if (!row) break;
    if (auto* t = dynamic_cast<pf::TextField*>(row->getChildByName("displayText"))) {
      t->setText(values[i]);
      t->mouseEnabled = false;
    }
    row->buttonMode = true;
    Show(row->getChildByName("displayBox"), false);
    Show(row->getChildByName("highlight"), op && values[i] == op->value);
    DecorateRow(*row, values[i]);
    // The click handler runs long after this function has returned and its list is gone, so it
    // needs its own copy of the text.
    const std::string value = values[i];
    row->addEventListener(pf::EventType::CLICK, [this, i, value](pf::Event&) {
      pf::Trace("pressed " + std::to_string(i));
      // The row owns this handler and the captured value, and the popup owns the row. Holding the
      // popup keeps both alive until the value has been stored.
      auto keep = popup;
      ClosePopup();
      if (pf::TextField* in = Field("inputText")) in->setText(value);
      CopyValueToParameter();
      (void)keep;
    });
    popup->addChild(row);
    popupList.push_back(row);
  }
  // Rows are placed after all of them are decorated, since placement reads their heights.
  PlaceRows();
  if (parent) parent->addChild(popup);
}

// Stacks the rows in one column from y 10: with rows 20 high they stand at 10, 30 and 50.
void EditParam_EditItem_List::PlaceRows() {
  double y = 10;
  for (auto& row : popupList) {
    row->setX(10);
    row->setY(y);
    y += row->height();
  }
}

// Adds a swatch tiled with the material's bitmap. The displayBox clip is hidden but still supplies
// place and size. If the material, its graphic or the box is missing, the row keeps its text
// alone.
void EditParam_EditItem_MaterialList::DecorateRow(pf::MovieClip& row, const std::string& value) {
  const PolyMaterial* m = PolyMaterials::GetByName(value);
  pf::DisplayObject* box = row.getChildByName("displayBox");
  if (!m || m->graphicName.empty() || !box) return;
  DisplayObj* dobj = GraphicObjects::GetDisplayObjByName(m->graphicName);
  auto bmp = dobj ? dobj->GetBitmapData(m->fillFrame) : nullptr;
  if (!bmp) return;
  auto fill = std::make_shared<pf::Sprite>();
  pf::Graphics& g = fill->graphics();
  g.beginBitmapFill(bmp, nullptr, true, true);
  g.drawRect(0, 0, box->width(), box->height());
  g.endFill();
  fill->setX(box->x());
  fill->setY(box->y());
  fill->mouseEnabled = false;
  row.addChild(fill);
}

// Fills columns from left to right, the first at x -630, the next at -430, then -230. A new column
// starts when the row's top would lie more than displayarea_h - 10 down.
void EditParam_EditItem_BillboardList::PlaceRows() {
  double x = 10 - 640, y = 10;
  for (auto& row : popupList) {
    if (y > Defs::displayarea_h - 10) {
      x += 200;
      y = 10;
    }
    row->setX(x);
    row->setY(y);
    y += row->height();
  }
}

// Shows the group's first billboard as its picture. An empty group, an unknown billboard or a
// height of zero or less leaves the row plain; the height check also guards the division below.
void EditParam_EditItem_BillboardList::DecorateRow(pf::MovieClip& row, const std::string& value) {
  const BillboardGroup* group = RoadData::GetBillboardGroupByName(value);
  if (!group || group->billboards.empty()) return;
  const BillboardDef* bb = RoadData::GetBillboardByName(group->billboards.front());
  if (!bb || !bb->dobj || bb->dobj->GetHeight(bb->frame) <= 0) return;
  pf::DisplayObject* place = row.getChildByName("displayBox");
  auto box = std::make_shared<pf::Sprite>();
  box->name = "box";
  box->mouseEnabled = false;
  // Scales the picture to 20 units high: a height of 80 gives 0.25. The offsets shrink with it, so
  // an x offset of 40 draws at 5 + 10 = 15.
  const double s = 20.0 / bb->dobj->GetHeight(bb->frame);
  bb->dobj->RenderAtRotScaled_Graphics(bb->frame, box->graphics(), 5 + bb->dobj->GetXOffset(bb->frame) * s,
                                       10 + bb->dobj->GetYOffset(bb->frame) * s, s);
  if (place) {
    box->setX(place->x());
    box->setY(place->y());
  }
  row.addChild(box);
  pf::MovieClip* self = &row;
  // Enlarges the picture three times and brings the row to the front, so its neighbours don't
  // cover it. The order in popupList stays the same. The raw pointers are to the row and its own
  // child, which live as long as this listener.
  row.addEventListener(pf::EventType::ROLL_OVER, [self, b = box.get()](pf::Event&) {
    b->setScaleX(3);
    b->setScaleY(3);
    if (auto* holder = self->parent()) holder->setChildIndex(self, holder->numChildren() - 1);
  });
  row.addEventListener(pf::EventType::ROLL_OUT, [b = box.get()](pf::Event&) {
    b->setScaleX(1);
    b->setScaleY(1);
  });
}

// ---- line picker

void EditParam_EditItem_LinePicker::Setup(ObjParameter& param, pf::Sprite* p) {
  // Borrows the list's clip but leaves the field editable, so an id can be typed as well as
  // picked.
  if (!MakeClip("Editor_EditItem_List", param, p, true)) return;
  WireTyping(false);
  if (auto* dots = Child("buttonElipsis"))
    UI::AddButton(dots, [this](pf::MouseEvent&) {
      // A pick that returns no line stores an empty id, which clears the link. The callback holds
      // this, so the widget must still exist when the pick ends.
      EditMode_PickLineForLink::Begin(
          [this](EdLine* line) { PickReturn(line ? PhysEditor::GetOrCreateUniqueLineID(*line) : ""); },
          "Pick Line");
    });
  mc->addEventListener(pf::EventType::ROLL_OVER, [this](pf::Event&) {
    pf::TextField* in = Field("inputText");
    EditableObjectBase* thing = in ? PhysEditor::GetAnyObjectById(in->text()) : nullptr;
    // An id that finds no object draws no pointer.
    if (!thing || !PhysEditor::editorMC) return;
    pointer = std::make_shared<pf::Sprite>();
    pointer->mouseEnabled = false;
    pf::Point from = mc->localToGlobal({0, 0});
    pf::Point to = thing->GetCentreHandle();
    pf::Graphics& g = pointer->graphics();
    g.lineStyle(3, 0xFFFFFF, 1);
    g.moveTo(from.x + mc->width() + 3, from.y + mc->height() / 2);
    // The object's handle is in level coordinates, so the scroll is taken off: a handle at x 900
    // with scrollX 600 ends the line at 300.
    g.lineTo(to.x - PhysEditor::scrollX, to.y - PhysEditor::scrollY);
    PhysEditor::editorMC->addChild(pointer);
  });
  mc->addEventListener(pf::EventType::ROLL_OUT, [this](pf::Event&) {
    if (pointer && pointer->parent()) pointer->parent()->removeChild(pointer.get());
    pointer.reset();
  });
  PostSetup();
}

// The field is filled first because the commit reads it; the value is stored before
// ReturnToCaller.
void EditParam_EditItem_LinePicker::PickReturn(const std::string& id) {
  if (pf::TextField* in = Field("inputText")) in->setText(id);
  CopyValueToParameter();
  ReturnToCaller();
}

// ---- buttons

void EditParam_EditItem_Bool::Setup(ObjParameter& param, pf::Sprite* p) {
  if (!MakeClip("Editor_EditItem_Bool", param, p, false)) return;
  // The lambda keeps the bare value pointer, which is sound because both callers pass string
  // literals.
  auto wire = [this](const char* name, const char* value) {
    if (auto* b = Child(name))
      UI::AddBarebonesMCButton(b, [this, value](pf::MouseEvent&) {
        if (op) op->value = value;
        ShowHighlights();
      });
  };
  wire("buttonTrue", "true");
  wire("buttonFalse", "false");
  PostSetup();
  ShowHighlights();
}

// Anything other than "true", an empty value or a missing parameter included, lights the false
// button.
void EditParam_EditItem_Bool::ShowHighlights() {
  const bool on = op && op->value == "true";
  Show(ChildOf(Child("buttonTrue"), "highlight"), on);
  Show(ChildOf(Child("buttonFalse"), "highlight"), !on);
}

void EditParam_EditItem_EditorLayer::Setup(ObjParameter& param, pf::Sprite* p) {
  if (!MakeClip("Editor_EditItem_EditorLayer", param, p, false)) return;
  for (int n = 1; n <= 4; n++) {
    const std::string name = "button" + std::to_string(n);
    if (auto* b = Child(name.c_str()))
      UI::AddBarebonesMCButton(b, [this, n](pf::MouseEvent&) {
        if (op) op->value = std::to_string(n);
        ShowHighlights();
      });
  }
  PostSetup();
  ShowHighlights();
}

// Compares as text, so "3" lights button 3, while a value such as "5" or an empty one lights none.
void EditParam_EditItem_EditorLayer::ShowHighlights() {
  for (int n = 1; n <= 4; n++) {
    const std::string name = "button" + std::to_string(n);
    Show(ChildOf(Child(name.c_str()), "highlight"), op && op->value == std::to_string(n));
  }
}
