#pragma once
// The level editor's road mode (debug builds only): the level's road blocks
// as columns of bars beside a live preview of the road, the road objects in
// object columns with their own large view, position markers and snapping.
// The set-up, loading, write-back, undo and drawing are EditMode_Road.cpp;
// the keys and block commands RoadEditKeys.cpp; the object view
// RoadEditObjects.cpp; markers and snapping RoadEditMarkers.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "editor/EditMode_Base.h"
#include "editor/RoadEditColumns.h"

namespace pf {
class BitmapData;
}

// One set of guide lines across the columns.
struct ED_PosMarker {
  bool active = true;
  std::string type;  // "absolute", "relative"; anything else stands for nothing
  std::uint32_t color = 0xFFFFFF;
  double alpha = 1;
  std::int32_t width = 10;
  double pos = 100;
  bool repeat = true;

  void FromXML(pugi::xml_node node);
  // The road positions it stands for on a road of length h; none for a
  // repeating step that is not positive (with a trace line).
  std::vector<std::int32_t> Positions(std::int32_t h) const;
};

class EditMode_Road : public EditMode_Base {
 public:
  using Columns = std::vector<std::unique_ptr<Ed_RoadColumn>>;

  Columns columns;
  Ed_RoadColumnObjectMode objectColumnZoomed;
  std::vector<ED_PosMarker> posMarkers;
  double cameraX = 0, cameraY = 100, cameraZ = 0, cameraZPos = 0;
  double visibleArea = 5000;
  std::int32_t smallBlockSize = 50;
  bool useSnap = false;
  std::int32_t my_snap = 0;
  std::string subMode = "null";
  bool inObjectMode = false;
  bool updateRoadData = false;
  bool autoUpdateRoadData = false;
  bool canRenderFromGame = false;

  Ed_RoadColumn *selectedColumn = nullptr, *hoveredColumn = nullptr;
  RoadBlockBase *selectedBlock = nullptr, *hoveredBlock = nullptr;
  RoadBlockBase *selectedJointBlock = nullptr, *hoveredJointBlock = nullptr;
  Ed_RoadColumn *hoveredJointColumn = nullptr, *selectedJointColumn = nullptr;
  std::unique_ptr<RoadBlockBase> copiedBlock;
  std::unique_ptr<Ed_RoadColumn> copiedColumn;
  EdObj *selectedObject = nullptr, *hoveredObject = nullptr;
  std::optional<std::string> currentPlacementObject;  // the placement kind
  std::int32_t dragYpos = 300, columnDragY0 = 0, columnDragY1 = 0;
  Ed_RoadColumn* columnDragColumn = nullptr;
  RoadBlockBase* dragBlock = nullptr;
  Ed_RoadColumn* dragColumn = nullptr;
  std::int32_t dragSpaceStartY = 0, dragSpaceHighestZ = 0;
  std::vector<RoadBlockBase*> dragSpaceColumnBlocks;
  bool mouseDown = false;

  EditMode_Road();
  ~EditMode_Road() override;

  void InitOnce() override;
  void EnterMode() override;
  void ExitMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  void UndoTakeSnapshot();
  void DoUndo();
  void ClearUndo() { undoList.clear(); }
  std::size_t UndoCount() const { return undoList.size(); }
  // The level index the columns were loaded from; -1 before the first load.
  std::int32_t ColumnsLoadedFrom() const { return loadedLevel; }
  // Writes the columns back into the road layout of the level they were
  // loaded from and rebuilds the game's road; nothing for another level.
  void MakeRoadDataFromColumnData();
  void InitForLevel();

  void SetCameraZ(double z) { cameraZ = cameraZPos = z; }
  double GetCameraZ() const { return cameraZ; }
  void RenderFromGame(pf::BitmapData& bmp, double z);
  std::int32_t ScreenPosToRoadPos(double row) const;
  std::int32_t ScreenDYToRoadDY(double rows) const {
    return ScreenPosToRoadPos(rows) - ScreenPosToRoadPos(0);
  }
  std::vector<Ed_RoadColumnObjectMode*> GetObjectColumnList() const;
  void SetUpdateRoadData() { updateRoadData = true; }
  void UpdateRoadData() { updateRoadData = true; }
  void ParameterChanged() { updateRoadData = true; }
  void PickSinglePlacementObject(const std::string& typeName);
  void SetSubMode(const std::string& name);
  void StopSubMode();

  // Markers and snapping (RoadEditMarkers.cpp).
  std::int32_t SnapY(double row) const;
  void RenderPosMarker(const ED_PosMarker& marker, std::int32_t z) const;
  void RenderPosMarkers() const;

  // Block commands (RoadEditKeys.cpp).
  void SelectNextBlock(std::int32_t step);
  void CopyBlockParameters();
  void PasteBlockParameters();
  void ResetBlockParameters();
  void ClearEverything();
  void FinishColumnCopy();
  void PasteColumn(std::int32_t z);
  void StartDragSpace(std::int32_t row);
  void DragSpaceStep(std::int32_t dz);
  void ZoomToArea();
  void FitToScreen();
  // Nothing calls these two.
  void MoveEndpoint(double rows);
  void OpenInputCurrentParameter();

  // The object view (RoadEditObjects.cpp).
  void UpdateObjectView();
  void ObjectViewMouseDown();
  void ObjectViewMouseMove(bool buttonDown);
  void ObjectViewMouseUp();
  void RenderObjectView() const;
  double RenderObjectViewHud(double x, double y) const;
  Ed_RoadColumnObjectMode* ShownObjectColumn() const;
  void RefreshHoveredObject();
  void AddCurrentPlacementObjectToObjectsList();
  std::int32_t ScreenXPosToRoadXPos_Object(const Ed_RoadColumn& column, double x) const;
  std::int32_t ScreenYPosToRoadYPos_Object(const Ed_RoadColumn&, double row) const {
    return ScreenPosToRoadPos(row);
  }
  void EnterObjectView(Ed_RoadColumn* column);
  void LeaveObjectView();

  // The first column's left edge and the last one's right edge.
  std::pair<double, double> ColumnSpan() const;

 private:
  struct Snapshot {
    Columns columns;
  };
  std::vector<Snapshot> undoList;
  std::int32_t loadedLevel = -1;
  std::unique_ptr<pf::BitmapData> roadRenderBD;
  std::int32_t firstColumnX = 1;
  double columnAlphaSetting = 1;

  Columns CloneColumns(const Columns& from) const;
  void ReadEditorSettings(bool makeColumns);
  void ResetAllHoverAreas();
  // Where the selection and picks stood, by column and block index.
  struct Where {
    std::int32_t column = -1, block = -1;
  };
  Where Locate(const Ed_RoadColumn* column, const RoadBlockBase* block) const;
  void Relocate(Where selected, Where joint, std::int32_t objectIndex);
  // The selection, the joint and the selected object's index, to find again
  // after the columns are made anew.
  struct Selection {
    Where selected, joint;
    std::int32_t objectIndex = -1;
  };
  Selection Remember() const;
  void ClearPicks();
  void RefreshHover();
  void RefreshHoveredJoint();
  void GetCurrentJointBlock();
  void ShowPanelForSelection();
  void RenderBlockView(pf::BitmapData& bmp);
  void RenderPreview(pf::BitmapData& bmp);
  void PressBlockView();
  void MoveBlockView(bool buttonDown);
  void ReleaseBlockView();
  void SubModeKeys();
};
