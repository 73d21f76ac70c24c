/*
 * Runs the level editor: opening and closing, mode switches, shared keys, layers, the cursor label
 * and the one-line text entry. InitEditor builds the display tree, whose mouse events go to
 * currentModeObject and whose frame event draws. UpdateEditor reads the shared keys first and then
 * lets the current mode update. The state is static and shared with the modes, and SetEditMode
 * keeps the mode number and the mode object in step.
 */
#include "editor/PhysEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/AppRoot.h"
#include "core/Defs.h"
#include "core/ExternalData.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "core/Utils.h"
#include "editor/EdConsole.h"
#include "editor/EditParams.h"
#include "editor/EditToolShell.h"
#include "editor/EditorHandOffs.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Runtime.h"
#include "road/RoadBlocks.h"

namespace {

using K = KeyReader;

// The display objects of an entry or an editor closed while one of their own
// handlers ran; dropped at the next frame.
std::vector<std::shared_ptr<pf::DisplayObject>> retired;
// Ids of the listeners on editorMC, kept so that CloseEditor can remove them.
std::vector<pf::ListenerId> rootListeners;

// Detaches the object at once but holds a reference until UpdateEditor or Reset clears the list.
// The caller may be running inside one of the object's own listeners, and destroying it there
// would free the closure in mid-call. Null is ignored.
void Retire(std::shared_ptr<pf::DisplayObject> obj) {
  if (!obj) return;
  if (auto* parent = obj->parent()) parent->removeChild(obj.get());
  retired.push_back(std::move(obj));
}

void ShowPointer() {
  if (pf::Runtime* rt = pf::Runtime::Current()) rt->backend().showCursor(true);
}

void CopyLevelXml() { ExternalData::OutputString(PhysEditor::ExportLevelAsXml()); }

void CloseAndRestart() {
  PhysEditor::CloseEditor();
  Game::StartLevel();
}

// Answers null for the two command modes, which have no object of their own; SetEditMode then
// supplies a bare base object.
std::shared_ptr<EditMode_Base> ModeObject(std::int32_t mode) {
  using P = PhysEditor;
  switch (mode) {
    case P::editMode_Placement: return P::editModeObj_Placement;
    case P::editMode_Library: return P::editModeObj_Library;
    case P::editMode_Adjust: return P::editModeObj_Adjust;
    case P::editMode_Lines: return P::editModeObj_Lines;
    case P::editMode_Joints: return P::editModeObj_Joints;
    case P::editMode_ObjCol: return P::editModeObj_ObjCol;
    case P::editMode_Map: return P::editModeObj_Map;
    case P::editMode_PickPieceForLink: return P::editModeObj_PickPieceForLink;
    case P::editMode_PickLineForLink: return P::editModeObj_PickLineForLink;
    case P::editMode_Multi: return P::editModeObj_Multi;
    case P::editMode_Road: return P::editModeObj_Road;
    default: return nullptr;
  }
}

// The keys of the two command modes; only mode 4 reaches mode 8.
void CommandKeys() {
  using P = PhysEditor;
  if (P::editMode == P::editMode_Commands1) {
    if (K::Pressed(K::KEY_9)) {
      P::ClearEditorMode();
      CopyLevelXml();
      CloseAndRestart();
    } else if (K::Pressed(K::KEY_4)) {
      CopyLevelXml();
      P::SetEditMode(P::prevEditMode);
    } else if (K::Pressed(K::KEY_5)) {
      P::ExportAllLevelsAsXml();
      P::SetEditMode(P::prevEditMode);
    } else if (K::Pressed(K::KEY_SPACE)) {
      P::SetEditMode(P::editMode_GridCommands);
    }
    // Returning keeps this mode's keys from also being read as the toggles below in the same
    // frame, since 4, 5 and space occur in both sets.
    return;
  }
  if (K::Pressed(K::KEY_1)) P::gridMode_active = !P::gridMode_active;
  if (K::Pressed(K::KEY_2)) P::gridMode_renderGrid = !P::gridMode_renderGrid;
  if (K::Pressed(K::KEY_3)) P::objectZSortMode = !P::objectZSortMode;
  if (K::Pressed(K::KEY_4)) P::renderMiniMap = !P::renderMiniMap;
  if (K::Pressed(K::KEY_5)) P::renderObjects = !P::renderObjects;
  if (K::Pressed(K::KEY_SPACE)) P::SetEditMode(P::prevEditMode);
}

// Zooms about the pointer. The map point under it is scroll + mouse / zoom, so adding with the old
// zoom and subtracting with the new one holds that point still. With scroll 0, mouse 396 and zoom
// 1, one step down gives 396 - 396 / 0.99 = -4, and -4 + 400 is 396 again.
void ZoomKeys() {
  double step = 0;
  if (K::Down(K::KEY_MINUS)) step = -0.01;
  if (K::Down(K::KEY_EQUALS)) step = 0.01;
  if (step == 0) return;
  double& zoom = PhysEditor::zoom;
  PhysEditor::scrollX += MouseControl::x / zoom;
  PhysEditor::scrollY += MouseControl::y / zoom;
  // The lower bound keeps the zoom above zero, as the divisions here and in ScrollKeys need.
  zoom = std::clamp(zoom + step, 0.01, 10.0);
  PhysEditor::scrollX -= MouseControl::x / zoom;
  PhysEditor::scrollY -= MouseControl::y / zoom;
}

void ScrollKeys() {
  if (K::Down(K::KEY_SHIFT)) return;
  // Dividing by the zoom keeps the movement constant on the screen: the normal step of 32 becomes
  // 64 map units at zoom 0.5. Control gives the finer step, and the two axes are read separately,
  // so diagonal scrolling works.
  double step = (K::Down(K::KEY_CONTROL) ? 4 : 32) / PhysEditor::zoom;
  if (K::Down(K::KEY_RIGHT))
    PhysEditor::scrollX += step;
  else if (K::Down(K::KEY_LEFT))
    PhysEditor::scrollX -= step;
  if (K::Down(K::KEY_DOWN))
    PhysEditor::scrollY += step;
  else if (K::Down(K::KEY_UP))
    PhysEditor::scrollY -= step;
}

// Sets the opening's fresh state; the one-time set-up does it too.
void FreshOpening() {
  PhysicsBase::InitPhysicsWorld();
  GameObjects::ClearAll();
  PhysEditor::updateTimer = 0;
  PhysEditor::ClearCurrentPieces();
  // Leaves one piece of definition 0 in the list, so a freshly opened editor has a current piece.
  PhysEditor::AddCurrentPiece(0, 0, 0, 0, 0, 0);
  PhysEditor::currentLevel = Levels::currentIndex;
  PhysEditor::zoom = 1;
  MouseControl::SetWheelHandler(PhysEditor::EditorWheelHandler);
  // Both undo stacks start empty, so no undo reaches an earlier opening.
  PhysEditor::undoList.clear();
  // Still null on the first opening, because InitEditorOnce calls this before it makes the mode
  // objects.
  if (PhysEditor::editModeObj_Road) PhysEditor::editModeObj_Road->ClearUndo();
}

void NewOverlay() {
  EditorDraw::linesScreen = std::make_shared<pf::Sprite>();
  PhysEditor::hoverLineIndex = PhysEditor::hoverPointIndex = -1;
}

// Hands an event to whichever mode is current when it arrives. If the event is not of class E the
// handler receives null, so handlers must allow for that.
template <class E>
void ToMode(pf::Event& e, void (EditMode_Base::*fn)(const pf::MouseEvent*)) {
  auto mode = PhysEditor::currentModeObject;  // kept while it runs
  if (mode) ((*mode).*fn)(dynamic_cast<const E*>(&e));
}

}  // namespace

// Floors the value, then cuts it to a multiple of gridsnap by integer division, which rounds
// toward zero. With a step of 20, 59.9 gives 40, -5.5 gives 0 and -25 gives -20. A step of zero or
// less counts as 1, which avoids a division by zero. The floored value must fit in 32 bits.
double PhysEditor::Snap(double v) {
  double f = std::floor(v);
  std::int32_t step = gridsnap > 0 ? gridsnap : 1;
  return double(std::int32_t(f) / step * step);
}

void PhysEditor::InitEditorOnce() {
  firstTime = false;
  FreshOpening();
  layers.clear();
  for (std::int32_t i = 0; i < 4; i++) layers.emplace_back(i, "Layer " + std::to_string(i + 1));
  // Visibility is held both here and in the layers; ToggleLayerVisibility updates the two
  // together.
  EditorDraw::layerVisible = {true, true, true, true};
  EdConsole::InitOnce();
  // Stores the object in its slot before calling InitOnce, so set-up code can already reach the
  // mode through PhysEditor.
  auto make = [](auto& slot) {
    using T = typename std::remove_reference_t<decltype(slot)>::element_type;
    slot = std::make_shared<T>();
    slot->InitOnce();
  };
  make(editModeObj_Library);
  make(editModeObj_Placement);
  make(editModeObj_Adjust);
  make(editModeObj_Lines);
  make(editModeObj_Map);
  make(editModeObj_Joints);
  make(editModeObj_ObjCol);
  make(editModeObj_PickPieceForLink);
  make(editModeObj_PickLineForLink);
  make(editModeObj_Multi);
  make(editModeObj_Road);
  // What the road and line modes ask of the panel and the library.
  EditorHandOffs::panelShow = [](ObjParameters& params, std::function<void()> onChange) {
    // No owner is passed, so the caller must keep the list alive for as long as the panel shows
    // it.
    EditParams::AddParameterListBox(&params, std::move(onChange));
  };
  EditorHandOffs::panelClose = [] { EditParams::ClearParameterListBox(); };
  EditorHandOffs::libraryFirstDefinition = []() -> std::optional<std::string> {
    auto library = editModeObj_Library;
    // An empty library and a null first piece both answer none.
    if (!library || library->libraryPieces.empty() || !library->libraryPieces.front()) return std::nullopt;
    return library->libraryPieces.front()->name;
  };
  EditMode_Library::onPiecePicked = [](std::shared_ptr<EdPlacementObj> stamp) {
    // A piece picked in the library also becomes the road mode's single placement object,
    // whichever mode is current.
    if (!stamp || !editModeObj_Road) return;
    editModeObj_Road->PickSinglePlacementObject(stamp->typeName);
    editModeObj_Road->SetSubMode("null");
  };
  // What the tracer and the painter borrow of the shell.
  EditToolShell::setCursorText = [](const std::string& text) { CursorText_Set(text); };
  EditToolShell::showCursorText = [](bool show) { show ? CursorText_Show() : CursorText_Hide(); };
  EditToolShell::addTextEntry = [](double x, double y, const std::string& label, const std::string& text,
                                   EditToolShell::OnEnter onEnter) {
    AddTextEntry(x, y, label, text, std::move(onEnter));
  };
  EditToolShell::addInfoText = [](double x, double y, const std::string& text) {
    return AddInfoText("tool", x, y, text);
  };
  EditToolShell::snapshot = [] { UndoTakeSnapshot(); };
  EditToolShell::currentPieceIds = [] {
    std::vector<std::int32_t*> ids;
    // These point at the list's own elements, so a tool's writes change the current pieces. Use
    // them at once: clearing the list leaves them dangling.
    for (Piece& p : currentPieceList) ids.push_back(&p.id);
    return ids;
  };
  EditToolShell::gridSnapOn = [] { return gridMode_active; };
  EditToolShell::renderLevel = [](pf::BitmapData& bmp) {
    // The background comes first, since the later drawings go over it.
    RenderBackground(bmp);
    Editor_RenderObjects();
    Editor_RenderMiniMap();
    Editor_RenderLines1();
  };
  EditToolShell::renderLineToCursor = [] { Editor_RenderLineToCursor(); };
  NewOverlay();
  scrollX = scrollY = 0;
  // Makes Adjust the mode of the first opening unless openingMode is set.
  editMode = editMode_Adjust;
}

void PhysEditor::InitEditor(double x, double y) {
  if (firstTime) InitEditorOnce();
  ShowPointer();
  FreshOpening();
  NewOverlay();
  scrollX = x;
  scrollY = y;

  // Must come before the new objects are made: CloseEditor works on the shared pointers and would
  // otherwise drop the new screen bitmap and cursor label as well.
  if (editorMC) CloseEditor();
  editorMC = std::make_shared<pf::Sprite>();
  editorMC->name = "editorMC";
  // The listeners go through ToMode rather than holding a mode object, so a mode switch needs no
  // new registration.
  auto mouse = [](void (EditMode_Base::*fn)(const pf::MouseEvent*)) {
    return [fn](pf::Event& e) { ToMode<pf::MouseEvent>(e, fn); };
  };
  rootListeners = {
      editorMC->addEventListener(pf::EventType::MOUSE_DOWN, mouse(&EditMode_Base::OnMouseDown)),
      editorMC->addEventListener(pf::EventType::MOUSE_UP, mouse(&EditMode_Base::OnMouseUp)),
      editorMC->addEventListener(pf::EventType::MOUSE_MOVE, mouse(&EditMode_Base::OnMouseMove)),
      editorMC->addEventListener(pf::EventType::ENTER_FRAME,
                                 [](pf::Event&) {
                                   if (Game::fillScreenMC) Game::fillScreenMC->graphics().clear();
                                   RenderEditor();
                                 }),
  };
  EditorDraw::screenBD =
      std::make_shared<pf::BitmapData>(Defs::editor_total_w, Defs::displayarea_h, false, 0xFFFF2233);
  editorMC->addChild(std::make_shared<pf::Bitmap>(EditorDraw::screenBD));
  hudMC = std::make_shared<pf::Sprite>();
  // The HUD lies over the picture, so it and its children are kept out of mouse hits.
  hudMC->mouseEnabled = false;
  hudMC->mouseChildren = false;
  editorMC->addChild(hudMC);
  // With neither root present the editor is still built, but it hangs on no display tree.
  if (pf::Sprite* root = Game::main ? Game::main : AppRoot::theRoot) root->addChild(editorMC);

  hudFormat = {};
  hudFormat.font = "Arial";
  hudFormat.size = 10;
  hudFormat.color = 0xFFFFFF;
  cursorFormat = hudFormat;
  CursorText_Init();
  CursorText_Hide();
  // Comes last so that EnterMode finds the display objects ready. Without an openingMode the
  // editor reopens in the mode number left from before, because closing keeps editMode.
  SetEditMode(openingMode.value_or(editMode));
}

void PhysEditor::CloseEditor() {
  // Makes a second close, or one before any opening, do nothing.
  if (!editorMC) return;
  EditParams::ClearParameterListBox();
  EditParams::CloseEntry();
  for (pf::ListenerId id : rootListeners) editorMC->removeEventListener(id);
  rootListeners.clear();
  // Retired rather than simply released, because the close can be asked for from within one of
  // editorMC's own handlers.
  Retire(editorMC);
  editorMC.reset();
  hudMC.reset();
  cursorTF.reset();
  if (entryMC) Retire(entryMC);
  entryMC.reset();
  tf.reset();
  // UpdateEditor returns early while this is set, so leaving it would block the keys after the
  // next opening.
  isEntering = false;
  EditorDraw::screenBD.reset();
}

void PhysEditor::SetEditMode(std::int32_t mode, bool clearParams) {
  K::Reset();
  // The local copy keeps the old mode alive through its ExitMode. At that point editMode still
  // holds the old number.
  if (auto old = currentModeObject) old->ExitMode();
  editMode = mode;
  editSubMode = 0;
  currentModeObject = ModeObject(mode);
  // Gives modes without an object a bare base, so events and updates have something to go to.
  if (!currentModeObject) currentModeObject = std::make_shared<EditMode_Base>();
  // The panel is cleared before EnterMode, so one that the new mode opens on entry stays. Passing
  // false for clearParams keeps the present panel across the switch.
  if (clearParams) EditParams::ClearParameterListBox();
  currentModeObject->EnterMode();
}

// Replaces the mode object with a bare one without calling ExitMode. editMode keeps its number,
// which InitEditor uses for the next opening when openingMode is empty.
void PhysEditor::ClearEditorMode() {
  K::Reset();
  EditParams::ClearParameterListBox();
  currentModeObject = std::make_shared<EditMode_Base>();
}

void PhysEditor::EditorWheelHandler(std::int32_t delta) {
  if (auto mode = currentModeObject) mode->OnMouseWheel(delta);
}

void PhysEditor::UpdateEditor() {
  // Frees what was closed since the last update. This must run outside the handlers of those
  // objects, and before the entry test below, so that clean-up goes on while text is being typed.
  retired.clear();
  EditParams::DropRetired();
  // While the text entry is open no editor key is read, so typing a "g" or a "1" does not switch
  // the grid or a layer.
  if (isEntering) return;
  EdConsole::UpdateOncePerFrame();
  updateTimer += 1;
  CursorText_SetPos(MouseControl::x, MouseControl::y);
  UpdateHoverPoint();

  for (std::int32_t i = 0; i < 4; i++)
    if (K::Pressed(K::KEY_1 + i)) ToggleLayerVisibility(i);
  if (K::Pressed(K::KEY_G) && editMode != editMode_Road) gridMode_active = !gridMode_active;
  if (K::Pressed(K::KEY_BACKSPACE)) {
    scrollX = scrollY = 0;
    zoom = 1;
  }

  static constexpr std::pair<int, std::int32_t> modeKeys[] = {
      {K::KEY_F1, editMode_Multi},  {K::KEY_F2, editMode_Library}, {K::KEY_F4, editMode_Road},
      {K::KEY_F5, editMode_Adjust}, {K::KEY_F6, editMode_Lines},   {K::KEY_F7, editMode_Joints},
  };
  for (auto [key, mode] : modeKeys)
    if (K::Pressed(key)) SetEditMode(mode);

  if (K::Pressed(K::KEY_F8)) {
    ClearEditorMode();
    CopyLevelXml();
    // Ends the frame's work with the bare mode in place; it remains until another mode is set.
    return;
  }
  if (K::Pressed(K::KEY_F9)) {
    ClearEditorMode();
    CopyLevelXml();
    CloseAndRestart();
    return;
  }
  ZoomKeys();
  // The command modes still have the zoom and the mode keys above, but no undo, mode update or
  // scrolling.
  if (editMode == editMode_Commands1 || editMode == editMode_GridCommands) {
    CommandKeys();
    return;
  }
  if (K::Pressed(K::KEY_U)) DoUndo();
  // The copy keeps the mode alive if its own Update switches to another one.
  if (auto mode = currentModeObject) mode->Update();
  ScrollKeys();
}

void PhysEditor::AddTextEntry(double x, double y, const std::string&, const std::string& text,
                              std::function<void(const std::string&)> onEnter) {
  // Opening an entry over another retires the earlier one, and its callback is replaced without
  // being called.
  if (entryMC) Retire(entryMC);
  entryMC = std::make_shared<pf::Sprite>();
  pf::Graphics& g = entryMC->graphics();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRect(0, 0, Defs::displayarea_w, Defs::displayarea_h);
  g.endFill();
  // The cover stops clicks, presses and releases from bubbling up to editorMC, so they do not
  // reach the current mode during typing.
  for (auto type : {pf::EventType::CLICK, pf::EventType::MOUSE_DOWN, pf::EventType::MOUSE_UP})
    entryMC->addEventListener(type, [](pf::Event& e) { e.stopPropagation(); });
  if (editorMC) editorMC->addChild(entryMC);

  tf = std::make_shared<pf::TextField>();
  tf->setType(pf::TextFieldType::Input);
  tf->setMultiline(false);
  tf->background = true;
  tf->backgroundColor = 0xFFFFFF;
  pf::TextFormat f;
  f.size = 20;
  f.color = 0x000000;
  tf->setTextFormat(f);
  tf->setText(text);
  tf->setX(x);
  tf->setY(y);
  tf->setWidth(200);
  tf->setHeight(30);
  entryMC->addChild(tf);
  // The whole text is selected, so the first typed character replaces it.
  tf->setSelection(0, std::int32_t(tf->text().size()));
  // The field has a stage only once its cover hangs in a displayed editor, which is why the focus
  // is set after both addChild calls.
  if (pf::Stage* stage = tf->stage()) stage->setFocus(tf.get());
  isEntering = true;
  AddTextEntry_Callback = std::move(onEnter);

  tf->addEventListener(pf::EventType::KEY_DOWN, [](pf::Event& e) {
    int code = static_cast<pf::KeyboardEvent&>(e).keyCode;
    if (code != K::KEY_ENTER && code != K::KEY_ESCAPE) return;
    std::string typed = tf ? tf->text() : std::string();
    // The typed text and the callback are taken out and the entry is torn down before the callback
    // runs. The callback may open a further entry, and clean-up done afterwards would destroy that
    // new one.
    auto callback = std::move(AddTextEntry_Callback);
    AddTextEntry_Callback = nullptr;
    isEntering = false;
    if (tf && tf->stage()) tf->stage()->setFocus(tf->stage());
    // This listener belongs to the field, so the field is retired to outlive the call, and only
    // then is tf emptied.
    Retire(tf);
    Retire(entryMC);
    tf.reset();
    entryMC.reset();
    // Escape drops the callback uncalled, so callers hear nothing of a cancelled entry.
    if (code == K::KEY_ESCAPE)
      Utils::trace("cancelled");
    else if (callback)
      callback(typed);
  });
}

void PhysEditor::CursorText_Init() {
  cursorTF = std::make_shared<pf::TextField>();
  cursorTF->name = "cursorTF";
  cursorTF->selectable = false;
  cursorTF->mouseEnabled = false;
  cursorTF->setText("cursor here");
  cursorTF->setTextFormat(cursorFormat);
  cursorTF->setAutoSize(pf::TextFieldAutoSize::Left);
  if (editorMC) editorMC->addChild(cursorTF);
}

void PhysEditor::CursorText_Set(const std::string& text) {
  if (!cursorTF) return;
  cursorTF->setText(text);
  // The format is applied again after each change of text.
  cursorTF->setTextFormat(cursorFormat);
}

void PhysEditor::CursorText_Show() {
  if (cursorTF) cursorTF->visible = true;
}

void PhysEditor::CursorText_Hide() {
  if (cursorTF) cursorTF->visible = false;
}

void PhysEditor::CursorText_SetPos(double x, double y) {
  if (!cursorTF) return;
  // Places the label 10 pixels right of the pointer and 10 above it, clear of the spot being
  // pointed at.
  cursorTF->setX(x + 10);
  cursorTF->setY(y - 10);
}

std::string PhysEditor::GetLayerName(std::int32_t i) {
  if (i < 0 || std::size_t(i) >= layers.size()) return "";
  return layers[std::size_t(i)].name;
}

void PhysEditor::ToggleLayerVisibility(std::int32_t i) {
  if (i < 0 || std::size_t(i) >= layers.size()) return;
  layers[std::size_t(i)].ToggleVisibility();
  // Copies the new flag to EditorDraw, which holds its own visibility list.
  EditorDraw::layerVisible[std::size_t(i)] = layers[std::size_t(i)].visible;
}

void PhysEditor::ToggleLayerLocked(std::int32_t i) {
  if (i >= 0 && std::size_t(i) < layers.size()) layers[std::size_t(i)].ToggleLocked();
}

void PhysEditor::ClearCurrentPieces() { currentPieceList.clear(); }

void PhysEditor::AddCurrentPiece(std::int32_t id, double rot, double xoff, double yoff, double origx,
                                 double origy, const std::string& initParams) {
  currentPieceList.push_back({id, rot, xoff, yoff, origx, origy, 1, initParams});
}

// Only the first current piece counts; an empty list answers (0, 0).
pf::Point PhysEditor::GetCurrentPieceInitialPos() {
  if (currentPieceList.empty()) return {0, 0};
  return {currentPieceList[0].origx, currentPieceList[0].origy};
}

// Library, road and the command modes have no case here and answer an empty string.
std::string PhysEditor::GetModeName(std::int32_t mode) {
  switch (mode) {
    case editMode_Placement: return "Placement";
    case editMode_Adjust: return "Adjust";
    case editMode_Lines: return "Lines";
    case editMode_Joints: return "Joints";
    case editMode_ObjCol: return "Object Collision";
    case editMode_Map: return "Mapper";
    case editMode_PickPieceForLink: return "Pick A Piece For Linkage";
    case editMode_PickLineForLink: return "Pick A Line For Linkage";
    case editMode_Multi: return "Multi Adjust";
    default: return "";
  }
}

void PhysEditor::InitEditorObjectParameters() { RoadBlock_RegisterSchema(Game::objectParameters); }

namespace {

// The adjust mode's object's parameter at its index, when its type is kind.
bool AdjustParameterIs(const char* kind) {
  // Follows the chain from the adjust mode to its object, the object's definition, the parameter
  // name at the current index and the registered parameter of that name. A missing link or an
  // index outside the definition's list answers false.
  auto* adjust = PhysEditor::editModeObj_Adjust.get();
  EdObj* o = adjust ? adjust->currentAdjustObject.get() : nullptr;
  const PhysObj* def = o && Game::objectDefs ? Game::objectDefs->FindByName(o->typeName) : nullptr;
  const std::int32_t i = adjust ? adjust->currentAdjustObjectParam : -1;
  if (!def || i < 0 || std::size_t(i) >= def->instanceParams.size()) return false;
  const ObjParam* p = Game::objectParameters.GetObjectParamByName(def->instanceParams[std::size_t(i)]);
  return p && p->type == kind;
}

}  // namespace

void PhysEditor::CurrentAdjustObject_ParameterPickObjectLink() {
  // A parameter of another type, or no selected object, leaves the mode unchanged.
  if (AdjustParameterIs("objlink")) SetEditMode(editMode_PickPieceForLink);
}

void PhysEditor::CurrentAdjustObject_ParameterPickLineLink() {
  if (AdjustParameterIs("linelink")) SetEditMode(editMode_PickLineForLink);
}

void PhysEditor::Reset() {
  // Closing comes first, while the panel and the modes still exist. The retired objects are then
  // freed at once, so this must not be called from one of their handlers.
  CloseEditor();
  retired.clear();
  // Makes the next InitEditor repeat the one-time set-up, which rebuilds the modes and layers
  // dropped here.
  firstTime = true;
  currentLevel = editMode = oldEditMode = prevEditMode = editSubMode = 0;
  currentModeObject.reset();
  editModeObj_Map.reset();
  editModeObj_ObjCol.reset();
  editModeObj_Library.reset();
  editModeObj_Placement.reset();
  editModeObj_Adjust.reset();
  editModeObj_Joints.reset();
  editModeObj_PickPieceForLink.reset();
  editModeObj_PickLineForLink.reset();
  editModeObj_Multi.reset();
  // Runs before the line and road modes are dropped, because the panel takes their parameter lists
  // as bare pointers.
  EditParams::Reset();
  editModeObj_Lines.reset();
  editModeObj_Road.reset();
  updateTimer = 0;
  gridsnap = 20;
  gridMode_active = false;
  layers.clear();
  currentPieceList.clear();
  AddTextEntry_Callback = nullptr;
  mx = my = mxs = mys = 0;
  sx = sy = 0;
  hoverLineIndex = hoverPointIndex = -1;
  renderObjects = true;
  objectZSortMode = renderMiniMap = gridMode_renderGrid = false;
  openingMode.reset();
  guideLines.clear();
  undoList.clear();
  EdConsole::InitOnce();
  EditorDraw::Reset();
}
