#pragma once
// The level editor shell (entered only from a debug key): its clip, picture
// and overlay, one object per edit mode and the switch between them, the
// keys every mode shares, the text entry and the cursor label. The view,
// render pass and HUD are in PhysEditorView.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EditorDraw.h"
#include "editor/EditMode_Adjust.h"
#include "editor/EditMode_Base.h"
#include "editor/EditMode_Joints.h"
#include "editor/EditMode_Library.h"
#include "editor/EditMode_Lines.h"
#include "editor/EditMode_Multi.h"
#include "editor/EditMode_Pickers.h"
#include "editor/EditMode_Placement.h"
#include "editor/EditMode_Road.h"
#include "editor/EditToolModes.h"
#include "platform/Geom.h"
#include "platform/TextField.h"

namespace pf {
class BitmapData;
class Sprite;
class TextField;
}  // namespace pf

class EditableObjectBase;
class EdJoint;
class EdLine;
class EdObj;
struct Level;

struct PhysEditor {
  // ---- modes
  static constexpr std::int32_t editMode_Placement = 0;
  static constexpr std::int32_t editMode_Library = 1;
  static constexpr std::int32_t editMode_Commands1 = 4;
  static constexpr std::int32_t editMode_Adjust = 5;
  static constexpr std::int32_t editMode_Lines = 6;
  static constexpr std::int32_t editMode_Joints = 7;
  static constexpr std::int32_t editMode_GridCommands = 8;
  static constexpr std::int32_t editMode_ObjCol = 9;
  static constexpr std::int32_t editMode_Map = 10;
  static constexpr std::int32_t editMode_PickPieceForLink = 11;
  static constexpr std::int32_t editMode_PickLineForLink = 12;
  static constexpr std::int32_t editMode_Multi = 13;
  static constexpr std::int32_t editMode_Road = 14;

  // A piece of the current piece list: a definition index, its turn in
  // degrees, its offset from the placing point and where it was taken from.
  struct Piece {
    std::int32_t id = 0;
    double rot = 0, xoff = 0, yoff = 0, origx = 0, origy = 0;
    double scale = 1;
    std::string initParams;
  };

  static inline bool firstTime = true;
  static inline std::int32_t currentLevel = 0;
  static inline std::int32_t editMode = 0;
  // The mode a picker returns to, and the one the command modes return to
  // (nothing sets it).
  static inline std::int32_t oldEditMode = 0;
  static inline std::int32_t prevEditMode = 0;
  static inline std::int32_t editSubMode = 0;
  // The mode every call goes to; none (a blank mode) until the first opening.
  static inline std::shared_ptr<EditMode_Base> currentModeObject;
  // Made once by the one-time set-up.
  static inline std::shared_ptr<EditToolMode_Map> editModeObj_Map;
  static inline std::shared_ptr<EditToolMode_ObjCol> editModeObj_ObjCol;
  static inline std::shared_ptr<EditMode_Library> editModeObj_Library;
  static inline std::shared_ptr<EditMode_Placement> editModeObj_Placement;
  static inline std::shared_ptr<EditMode_Adjust> editModeObj_Adjust;
  static inline std::shared_ptr<EditMode_Joints> editModeObj_Joints;
  static inline std::shared_ptr<EditMode_PickPieceForLink> editModeObj_PickPieceForLink;
  static inline std::shared_ptr<EditMode_PickLineForLink> editModeObj_PickLineForLink;
  static inline std::shared_ptr<EditMode_Multi> editModeObj_Multi;
  static inline std::shared_ptr<EditMode_Lines> editModeObj_Lines;
  static inline std::shared_ptr<EditMode_Road> editModeObj_Road;

  static inline std::int32_t updateTimer = 0;
  // The view: the world point at the view's top-left corner and the pixels
  // per world unit (kept where the level records draw from).
  static inline double& scrollX = EditorDraw::scrollX;
  static inline double& scrollY = EditorDraw::scrollY;
  static inline double& zoom = EditorDraw::zoom;
  static inline std::int32_t gridsnap = 20;
  static inline bool gridMode_active = false;
  static inline std::vector<EditorLayer> layers;
  // True while the text entry has the keyboard.
  static inline bool isEntering = false;
  static inline std::vector<Piece> currentPieceList;

  static inline std::shared_ptr<pf::Sprite> editorMC;
  static inline std::shared_ptr<pf::Sprite> hudMC;
  static inline std::shared_ptr<pf::TextField> cursorTF;
  static inline std::shared_ptr<pf::Sprite> entryMC;
  static inline std::shared_ptr<pf::TextField> tf;
  static inline std::function<void(const std::string&)> AddTextEntry_Callback;

  // ---- the view's pointer, hover point and switches (PhysEditorView.cpp)
  static inline std::int32_t mx = 0, my = 0, mxs = 0, mys = 0;
  static inline double sx = 0, sy = 0;
  static inline std::int32_t hoverLineIndex = -1, hoverPointIndex = -1;
  static inline bool renderObjects = true;
  static inline bool objectZSortMode = false;
  static inline bool renderMiniMap = false;
  static inline bool gridMode_renderGrid = false;
  static inline pf::TextFormat hudFormat, cursorFormat;

  // A testing aid: the mode every opening enters, in place of the last one.
  static inline std::optional<std::int32_t> openingMode;

  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();

  static void InitEditor(double x, double y);
  static void InitEditorOnce();
  static void CloseEditor();
  static void SetEditMode(std::int32_t mode, bool clearParams = true);
  static void ClearEditorMode();
  static void UpdateEditor();
  static void EditorWheelHandler(std::int32_t delta);
  // Whether the editor's clip is on the screen.
  static bool IsOpen() { return editorMC != nullptr; }

  // The modal one-line entry over the view; ENTER hands its text to onEnter.
  static void AddTextEntry(double x, double y, const std::string& label, const std::string& text,
                           std::function<void(const std::string&)> onEnter);

  static void CursorText_Init();
  static void CursorText_Set(const std::string& text);
  static void CursorText_Show();
  static void CursorText_Hide();
  static void CursorText_SetPos(double x, double y);

  static std::string GetLayerName(std::int32_t i);
  static void ToggleLayerVisibility(std::int32_t i);
  static void ToggleLayerLocked(std::int32_t i);

  static void ClearCurrentPieces();
  static void AddCurrentPiece(std::int32_t id, double rot, double xoff, double yoff, double origx = 0,
                              double origy = 0, const std::string& initParams = "");
  static pf::Point GetCurrentPieceInitialPos();

  // The mode's name in the HUD; "" for the road and command modes.
  static std::string GetModeName(std::int32_t mode);
  // Floored, then cut to a multiple of the grid toward zero.
  static double Snap(double v);

  // ---- view, drawing and HUD (PhysEditorView.cpp)
  static pf::Point GetMapPos(double x, double y) { return EditorDraw::GetMapPos(x, y); }
  static pf::Point GetMapPosPoint(pf::Point p) { return EditorDraw::GetMapPosPoint(p); }
  static std::vector<pf::Point> GetMapPosPoints(const std::vector<pf::Point>& list) {
    return EditorDraw::GetMapPosPoints(list);
  }
  static pf::Point GetPos(double w, double h);
  static pf::Rectangle GetMapPosRect(const pf::Rectangle& r);
  static void GetMousePositions();
  static void FillRectangle(const pf::Rectangle& rect, std::uint32_t colour, double thickness = 1,
                            double alpha = 1);
  static void HighlightLinePoly(const EdLine* line);
  static std::uint32_t GetLineTypeColor(std::int32_t type) { return EditorDraw::GetLineTypeColor(type); }
  static std::uint32_t GetLineTypeMode(std::int32_t type) { return EditorDraw::GetLineTypeMode(type); }
  static std::string GetLineTypeString(std::int32_t type) { return EditorDraw::GetLineTypeString(type); }
  static bool IsLayerVisible(std::int32_t i) { return EditorDraw::IsLayerVisible(i); }

  static void RenderBackground(pf::BitmapData& bmp);
  static void Editor_RenderGrid(pf::BitmapData& bmp);
  static void Editor_RenderObjects();
  static std::vector<std::shared_ptr<EdObj>>& SortInstancesByZ(std::vector<std::shared_ptr<EdObj>>& list);
  static void Editor_RenderJoints(pf::BitmapData& bmp);
  static void Editor_RenderLines1(bool flag = false);
  static void Editor_RenderLineToCursor();
  static void Editor_RenderPickedObjectsHilight();
  static void Editor_RenderMiniMap();
  // The backdrop, the objects, the joints, the mini map and the lines.
  static void Editor_RenderScene(pf::BitmapData& bmp);
  // Drawn by nothing.
  static void Editor_RenderLines(bool addPoint);
  static void Editor_RenderJoints1(pf::BitmapData& bmp);

  static void RenderEditor();
  static void UpdateHoverPoint();
  static void RenderPanel_Editor();
  // One HUD text; answers its line advance.
  static double AddInfoText(const std::string& name, double x, double y, const std::string& text,
                            const std::string& align = "left", bool unused = false,
                            const pf::TextFormat* format = nullptr);

  static void InitEditorObjectParameters();
  // Called by nothing: with an object in the adjust mode whose parameter at
  // the adjust mode's index is an object link (or a line link), the piece
  // (or line) picker, the panel closed.
  static void CurrentAdjustObject_ParameterPickObjectLink();
  static void CurrentAdjustObject_ParameterPickLineLink();
  static Level* GetCurrentLevel();
  // Look-ups among the current level's records (none without a level).
  static EdObj* GetInstanceById(std::string_view id);
  // The first record with that id among the joints, then the lines, then
  // the placed objects.
  static EditableObjectBase* GetAnyObjectById(std::string_view id);
  // The same by the id a record was duplicated from.
  static EditableObjectBase* GetAnyObjectByPreviousId(std::string_view id);

  // ---- lists, identifiers, hit tests and guides (PhysEditorObjects.cpp)
  // A guide for snapping: horizontal (type 0) from x0 to x1 at y0, or
  // vertical (1) from y0 to y1 at x0; level when it lines up exactly.
  struct PhysEd_GuideLine {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::int32_t type = 0;
    bool level = false;
    PhysEd_GuideLine(double a, double b, double c, std::int32_t type, bool level);
  };
  static inline std::vector<PhysEd_GuideLine> guideLines;

  // The joints, then the lines, then the placed objects.
  static std::vector<std::shared_ptr<EditableObjectBase>> GetAllObjectsList();
  static void ClearAllPreviousIDs();
  // "uid_" and six random digits that no line or placed object carries.
  static std::string CreateNewUniqueID();
  static bool CheckIDForUniqueness(const std::string& id);
  static std::string GetOrCreateUniqueLineID(EdLine& line);
  static std::string GetOrCreateUniqueObjectID(EdObj& object);

  // x, y in world units; sx, sy in pixels of the editor picture.
  static EdJoint* HitTestJoint(double x, double y);
  // The topmost placed object with a drawn pixel there; the view keeps the
  // last trial drawing until the next render.
  static EdObj* HitTestPhysObjGraphics(double sx, double sy, bool physicsOnly = false);
  // Through the line mode's selection, which it sets (or clears).
  static EdLine* HitTestLineArea(double x, double y);
  static EdLine* HitTestLinePoints(double x, double y);
  static EditableObjectBase* HitTestAnyObject(double x, double y, double sx, double sy);
  static EditableObjectBase* HitTestAnyObjectNoJoints(double x, double y, double sx, double sy);
  static std::vector<std::shared_ptr<EditableObjectBase>> DragBoxAnyObject(const pf::Rectangle& rect);

  static void DeleteObject(EditableObjectBase* thing);
  static void DeleteLine(const EdLine* line);
  static void DeleteJoint(const EdJoint* joint);
  static void RemoveFromLevelInstances(const EdObj* object);

  static void Editor_GetNearbyGuidelines(const EdObj* object, double x, double y, double range = 50);
  // For a single current piece: the nearest vertical and horizontal guides' place.
  static std::optional<pf::Point> SnapToObjects(double x, double y);
  // Drawn by nothing.
  static void Editor_RenderNearbyGuidelines();

  // ---- undo (PhysEditorUndo.cpp): whole-level snapshots, newest last
  struct UndoEntry {
    std::vector<std::shared_ptr<EdLine>> lines;
    std::vector<std::shared_ptr<EdObj>> objects;
    std::vector<std::shared_ptr<EdJoint>> joints;
  };
  static inline std::vector<UndoEntry> undoList;
  static void UndoTakeSnapshot();
  static void DoUndo();

  // ---- the level XML writer (PhysEditorXml.cpp)
  // The library's classes: "" first, then each class of a definition shown
  // in the library, in the library's order.
  static std::vector<std::string> LibraryFilters();
  // The level being edited as one level element.
  static std::string ExportLevelAsXml();
  // Every level's text, each followed by an empty line, to the clipboard.
  static void ExportAllLevelsAsXml();

  // Back to the state before the first opening, off the screen (a test aid).
  static void Reset();
};
