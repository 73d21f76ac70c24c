// The editor shell in a headless debug run: opening and closing, the mode
// switch, the keys every mode shares, the text entry, the cursor label, the
// picture and the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "editor/EdConsole.h"
#include "editor/EdPlacementObj.h"
#include "editor/EditMode_Library.h"
#include "editor/EditParams.h"
#include "editor/EditorHandOffs.h"
#include "editor/EditorHarness.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"

namespace {

using K = KeyReader;
using P = PhysEditor;

// The harness has the editor open before a test body starts, and the tests read and write the
// static state of PhysEditor directly. Press runs its own frames, while Down, Up and MoveTo are
// followed by Frames where the shell has to see them. Spy stands in for a mode object and counts
// the calls that the shell makes on it.
class EditorShell : public EditorHarness {};

// Compares whole strings, not parts of them. A HUD line with anything after the expected text does
// not match, and the tests for an empty mode name rely on that.
bool HudHas(const std::string& text) {
  auto texts = EditorHarness::HudTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(EditorShell, OpensOnTheLevelInTheAdjustModeOverItsOpeningFill) {
  EXPECT_EQ(Game::levelState, Game::levelState_Editor);
  EXPECT_EQ(P::editMode, P::editMode_Adjust);
  EXPECT_EQ(P::currentModeObject, P::editModeObj_Adjust);
  EXPECT_EQ(P::currentLevel, Levels::currentIndex);
  EXPECT_EQ(P::editorMC->parent(), root_.get());
  EXPECT_EQ(backend_.cursorShown(), std::optional<bool>(true));
  EXPECT_EQ(P::layers.size(), 4u);
  // Layer indices count from 0 and the shown names from 1, so index 3 is "Layer 4".
  EXPECT_EQ(P::GetLayerName(3), "Layer 4");
  ASSERT_EQ(P::currentPieceList.size(), 1u);
  Frames();
  // The adjust mode fills the view; the strip keeps the opening fill.
  EXPECT_EQ(ScreenPixel(320, 240), 0x445566u);
  // x = 900 lies in the strip beside the view, which the adjust mode's fill must not reach.
  EXPECT_EQ(ScreenPixel(900, 240), 0xFF2233u);
  EXPECT_TRUE(HudHas("Editor: Mode = Adjust"));
  EXPECT_TRUE(HudHas("Layer 2 : VIS"));
  EXPECT_TRUE(
      HudHas("F1:MultiAdjust | F2:Library | F4:Road | F5:Objects | F6:Lines | F7:Joints | "
             "F8:Save | F9:Save&Quit"));
  Level* level = Levels::GetCurrent();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(
      HudHas("Level: " + std::to_string(P::currentLevel) + "   [ " + level->id + "  " + level->name + " ]"));
  auto texts = HudTexts();
  // rfind with position 0 can only match at the start, so this finds the line that begins with
  // "FPS: ". The figures differ from run to run, so only the labels around them can be checked.
  auto fps = std::find_if(texts.begin(), texts.end(), [](auto& t) { return t.rfind("FPS: ", 0) == 0; });
  ASSERT_NE(fps, texts.end());
  EXPECT_NE(fps->find("  Mem: "), std::string::npos);
  // Fails for a memory figure that starts with 0, so a reading that was never taken does not pass.
  EXPECT_EQ(fps->find("  Mem: 0"), std::string::npos) << *fps;
}

// A command mode leaves the name after "Mode = " empty, and since HudHas compares whole strings, a
// name there would fail the test. Mode 2 is the contrast: it has no name either, but it paints
// nothing.
TEST_F(EditorShell, CommandModesFillTheViewPurpleAndNameNoMode) {
  struct Case {
    std::int32_t mode;
    bool purple;
    const char* hud;
  } cases[] = {
      {P::editMode_Commands1, true, "Editor: Mode = "},
      {P::editMode_GridCommands, true, "Editor: Mode = "},
      {2, false, "Editor: Mode = "},
  };
  for (const Case& c : cases) {
    // Blacks out the view and the strip first. Otherwise the purple of the case before would still
    // be there for mode 2, which draws nothing over it.
    EditorDraw::screenBD->fillRect({0, 0, 1200, 480}, 0xFF000000);
    P::SetEditMode(c.mode);
    Frames();
    EXPECT_EQ(ScreenPixel(320, 240), c.purple ? 0x7030C0u : 0u) << c.mode;
    EXPECT_EQ(ScreenPixel(700, 240), 0u) << c.mode;
    EXPECT_TRUE(HudHas(c.hud)) << c.mode;
  }
}

TEST_F(EditorShell, ModeKeysSwitchThroughExitAndEnterEvenToTheSameMode) {
  // The spy takes the place of the adjust mode's object and has been entered once by the time Spy
  // returns, so the counts below start from 1.
  auto spy = Spy(P::editModeObj_Adjust, P::editMode_Adjust);
  ASSERT_EQ(spy->entered, 1);
  // The adjust mode is already current here. F5 still leaves and enters it again, so a mode's exit
  // and enter code must bear being run for the same mode.
  Press(K::KEY_F5);
  EXPECT_EQ(spy->exited, 1);
  EXPECT_EQ(spy->entered, 2);
  struct Case {
    int key;
    std::int32_t mode;
  } cases[] = {{K::KEY_F1, 13}, {K::KEY_F2, 1}, {K::KEY_F4, 14},
               {K::KEY_F6, 6},  {K::KEY_F7, 7}, {K::KEY_F5, 5}};
  // F5 comes last in the table so that the loop ends in the adjust mode, which the check after it
  // expects.
  for (const Case& c : cases) {
    Press(c.key);
    EXPECT_EQ(P::editMode, c.mode);
  }
  EXPECT_EQ(P::currentModeObject, P::editModeObj_Adjust);
  // A number without a mode object gives a blank mode.
  P::SetEditMode(3);
  // The current object stays non-null even for such a number, while editMode keeps the number as
  // it was given.
  EXPECT_NE(P::currentModeObject, nullptr);
  EXPECT_EQ(P::editMode, 3);
}

// All four keys go down before one frame runs. F1 is taken ahead of F5, and handling it ends the
// frame's key checks, so neither F8 nor the zoom key has an effect. Had the zoom key been seen,
// zoom would be 1.01.
TEST_F(EditorShell, OneModeKeyAFrameAndTheKeysAfterItUnseen) {
  Down(K::KEY_F5);
  Down(K::KEY_F1);
  Down(K::KEY_F8);
  Down(K::KEY_EQUALS);
  Frames();
  EXPECT_EQ(P::editMode, P::editMode_Multi);
  EXPECT_EQ(P::currentModeObject, P::editModeObj_Multi);  // F8 did not clear it
  EXPECT_EQ(P::zoom, 1);
}

// F8 drops the mode object but not the mode number. Updates stop, the old mode's exit is not
// called, and editMode still reads Adjust, so that number alone does not tell whether a mode is
// working.
TEST_F(EditorShell, F8LeavesNoWorkingModeUntilAModeKey) {
  auto spy = Spy(P::editModeObj_Adjust, P::editMode_Adjust);
  Frames(2);
  int updates = spy->updates;
  // Shows that the counter does move while the mode works. Without this, the unchanged count after
  // F8 would prove nothing.
  ASSERT_GT(updates, 0);
  Press(K::KEY_F8);
  Frames(2);
  EXPECT_EQ(spy->updates, updates);
  EXPECT_EQ(spy->exited, 0);
  EXPECT_EQ(P::editMode, P::editMode_Adjust);
  EXPECT_TRUE(P::IsOpen());
  Press(K::KEY_F6);
  EXPECT_EQ(P::editMode, P::editMode_Lines);
  EXPECT_EQ(P::currentModeObject, P::editModeObj_Lines);
}

// The layer switches and the mode outlive a close, but zoom and scroll do not. Zoom goes back to
// 1, and scroll is taken from the game camera at the moment of reopening.
TEST_F(EditorShell, F9ClosesIntoANewRunAndReopeningKeepsLayersAndMode) {
  Press(K::KEY_F7);
  Press(K::KEY_2);
  P::zoom = 3;
  Press(K::KEY_F9);
  EXPECT_FALSE(P::IsOpen());
  EXPECT_EQ(root_->numChildren(), 0);
  EXPECT_NE(Game::levelState, Game::levelState_Editor);
  Frames(3);
  // Odd values that the editor would not have by itself, so finding them in scrollX and scrollY
  // shows that they came from the camera.
  Game::camera.x = 1234;
  Game::camera.y = -56;
  // In a debug run with the editor closed, Space opens it. Inside the editor the same key has
  // another meaning, as SpaceActsOnlyInTheCommandModes shows.
  Press(K::KEY_SPACE);
  ASSERT_TRUE(P::IsOpen());
  EXPECT_EQ(P::editMode, P::editMode_Joints);
  EXPECT_FALSE(P::layers[1].visible);
  // The drawing side is asked as well, since a layer has to be hidden there too and not just in
  // the shell's own list.
  EXPECT_FALSE(EditorDraw::IsLayerVisible(1));
  EXPECT_EQ(P::zoom, 1);
  EXPECT_EQ(P::scrollX, 1234);
  EXPECT_EQ(P::scrollY, -56);
}

TEST_F(EditorShell, SharedKeysInEveryMode) {
  // The list goes from 0 to 14 without 2 and 3. The number 3 has no mode object, as the mode key
  // test shows.
  for (std::int32_t mode : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
    P::SetEditMode(mode);
    // Scroll and zoom are moved off their defaults for each mode, so that Backspace has something
    // to put back.
    P::scrollX = 50;
    P::scrollY = 60;
    P::zoom = 2;
    Press(K::KEY_BACKSPACE);
    EXPECT_EQ(P::scrollX, 0) << mode;
    EXPECT_EQ(P::scrollY, 0) << mode;
    EXPECT_EQ(P::zoom, 1) << mode;
    for (int i = 0; i < 4; i++) {
      // Counts on the key codes of 1 to 4 following one another. Each key is pressed twice, so the
      // layer is visible again for the next mode.
      Press(K::KEY_1 + i);
      EXPECT_FALSE(P::layers[std::size_t(i)].visible) << mode << " " << i;
      Press(K::KEY_1 + i);
      EXPECT_TRUE(P::layers[std::size_t(i)].visible) << mode << " " << i;
    }
    // Pins the flag before G and again after the check, so a true value can only come from G in
    // this very mode. The road mode is the one exception, where G leaves the grid alone.
    P::gridMode_active = false;
    Press(K::KEY_G);
    EXPECT_EQ(P::gridMode_active, mode != P::editMode_Road) << mode;
    P::gridMode_active = false;
  }
}

// In the adjust mode Space neither changes the mode nor leaves the editor. From the first command
// mode it leads to the grid commands, and from there on to the placement mode.
TEST_F(EditorShell, SpaceActsOnlyInTheCommandModes) {
  Press(K::KEY_SPACE);
  EXPECT_EQ(P::editMode, P::editMode_Adjust);
  EXPECT_EQ(Game::levelState, Game::levelState_Editor);
  P::SetEditMode(P::editMode_Commands1);
  Frames();
  Press(K::KEY_SPACE);
  EXPECT_EQ(P::editMode, P::editMode_GridCommands);
  Press(K::KEY_SPACE);
  EXPECT_EQ(P::editMode, P::editMode_Placement);  // nothing sets the mode to return to
}

// Only the sum of the five keys is checked: four switches end on and renderObjects ends off. Which
// key flips which switch is not told apart here.
TEST_F(EditorShell, GridCommandsFlipTheViewSwitches) {
  P::SetEditMode(P::editMode_GridCommands);
  Frames();
  for (int key : {K::KEY_1, K::KEY_2, K::KEY_3, K::KEY_4, K::KEY_5}) Press(key);
  EXPECT_TRUE(P::gridMode_active);
  EXPECT_TRUE(P::gridMode_renderGrid);
  EXPECT_TRUE(P::objectZSortMode);
  EXPECT_TRUE(P::renderMiniMap);
  EXPECT_FALSE(P::renderObjects);
}

TEST_F(EditorShell, ZoomKeepsThePointUnderThePointerWithinItsLimits) {
  MoveTo(200, 100);
  struct Case {
    double zoom;
    // A key2 of 0 means that no second key is held.
    int key1, key2;
    int frames;
    double want;
  } cases[] = {
      {1, K::KEY_MINUS, K::KEY_EQUALS, 3, 1.03},  // both held: in
      {1, K::KEY_MINUS, 0, 2, 0.98},
      {0.015, K::KEY_MINUS, 0, 3, 0.01},
      {9.995, K::KEY_EQUALS, 0, 3, 10},
  };
  for (const Case& c : cases) {
    P::zoom = c.zoom;
    P::scrollX = 40;
    P::scrollY = -70;
    // The world point has to be taken before the keys go down, because both zoom and scroll change
    // under them. At a limit, scroll must follow the clamped zoom: 0.015 - 0.01 would give 0.005,
    // but zoom stops at 0.01.
    double wx = 200 / P::zoom + P::scrollX, wy = 100 / P::zoom + P::scrollY;
    Down(c.key1);
    if (c.key2) Down(c.key2);
    Frames(c.frames);
    Up(c.key1);
    if (c.key2) Up(c.key2);
    // Lets the shell see the release, so that a held key does not run on into the next case.
    Frames();
    EXPECT_NEAR(P::zoom, c.want, 1e-9) << c.zoom;
    EXPECT_NEAR(200 / P::zoom + P::scrollX, wx, 1e-6) << c.zoom;
    EXPECT_NEAR(100 / P::zoom + P::scrollY, wy, 1e-6) << c.zoom;
  }
}

// A step is 32 pixels divided by zoom, so 16 at zoom 2, which keeps the movement on the screen the
// same. Control cuts the step to 4 and Shift suppresses it. With Left and Right both held, Right
// wins. Mode 4 is a command mode and does not scroll at all.
TEST_F(EditorShell, ScrollKeysStepByZoomUnlessShiftAndNotInCommandModes) {
  struct Case {
    std::int32_t mode;
    std::vector<int> held;
    double zoom, dx, dy;
  } cases[] = {
      {5, {K::KEY_RIGHT}, 1, 32, 0},
      {5, {K::KEY_LEFT, K::KEY_RIGHT, K::KEY_UP}, 2, 16, -16},
      {5, {K::KEY_DOWN, K::KEY_CONTROL}, 1, 0, 4},
      {5, {K::KEY_DOWN, K::KEY_SHIFT}, 1, 0, 0},
      {4, {K::KEY_RIGHT}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    P::SetEditMode(c.mode);
    P::zoom = c.zoom;
    P::scrollX = P::scrollY = 0;
    for (int k : c.held) Down(k);
    // One frame gives one step. The frame after the release must add nothing, or the sums below
    // would be off.
    Frames();
    for (int k : c.held) Up(k);
    Frames();
    EXPECT_EQ(P::scrollX, c.dx) << c.mode;
    EXPECT_EQ(P::scrollY, c.dy) << c.mode;
  }
}

TEST_F(EditorShell, MouseAndWheelReachTheCurrentMode) {
  auto spy = Spy(P::editModeObj_Adjust, P::editMode_Adjust);
  Click(47, 133);
  EXPECT_EQ(spy->downs, 1);
  EXPECT_EQ(spy->mx, 47);
  Wheel(50, 50, -1);
  EXPECT_EQ(spy->wheels, 1);
  MoveTo(300, 200);
  // The label sits 10 to the right of the pointer and 10 above it. It follows the pointer even
  // while it is hidden.
  EXPECT_EQ(P::cursorTF->x(), 310);
  EXPECT_EQ(P::cursorTF->y(), 190);
  EXPECT_FALSE(P::cursorTF->visible);
}

// While an entry is open, the shell withholds mode keys, clicks and updates from the current mode.
// Enter passes the text on and Escape drops it, and both close the entry.
TEST_F(EditorShell, TextEntryHoldsTheKeysAndClicksUntilEnterOrEscape) {
  auto spy = Spy(P::editModeObj_Adjust, P::editMode_Adjust);
  struct Case {
    const char* start;
    const char* typed;
    int key;
    // Separates an empty text, which is passed on, from no call at all, which stays nullopt.
    std::optional<std::string> passed;
  } cases[] = {
      {"abc", "xy", K::KEY_ENTER, "xy"},  // the start text is selected, typing replaces it
      {"", nullptr, K::KEY_ENTER, ""},
      {"abc", nullptr, K::KEY_ESCAPE, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got;
    // The callback holds a reference to got, which lives for one turn of the loop, so each entry
    // has to be closed before the turn ends.
    P::AddTextEntry(20, 30, "name", c.start, [&](const std::string& s) { got = s; });
    EXPECT_TRUE(P::isEntering);
    // Taken after the entry has opened, so the counts must stand still from here until it closes.
    int updates = spy->updates, downs = spy->downs;
    Press(K::KEY_F6);
    Click(100, 100);
    if (c.typed) Type(c.typed);
    EXPECT_EQ(P::editMode, P::editMode_Adjust);
    EXPECT_EQ(spy->updates, updates);
    EXPECT_EQ(spy->downs, downs);
    Press(c.key);
    EXPECT_FALSE(P::isEntering);
    EXPECT_EQ(got, c.passed);
    EXPECT_EQ(P::entryMC, nullptr);
    Frames();
  }
  // After the last entry the same F6 that was held back above switches modes again.
  Press(K::KEY_F6);
  EXPECT_EQ(P::editMode, P::editMode_Lines);
}

// Closes the editor first, then presses the key that would reopen it in a debug run. With usedebug
// off the press must do nothing.
TEST_F(EditorShell, TheSingleFrameKeysDoNotOpenTheEditorWithoutTheDebugFlag) {
  Press(K::KEY_F9);
  ASSERT_FALSE(P::IsOpen());
  BuildFlags::usedebug = false;
  Frames(2);
  Press(K::KEY_SPACE);
  EXPECT_FALSE(P::IsOpen());
}

TEST_F(EditorShell, InfoTextsAdvanceByTheirHeightAndRightAlignedEndAHundredPastX) {
  double advance = P::AddInfoText("t", 300, 40, "left text");
  // The text just added is the last child of the HUD. The cast gives null if that child is not a
  // text field, hence the check before use.
  auto* left = dynamic_cast<pf::TextField*>(P::hudMC->children().back().get());
  ASSERT_NE(left, nullptr);
  // The return value is how far down the next line goes: the field's height less 6, so successive
  // lines sit closer than their full heights.
  EXPECT_EQ(advance, left->height() - 6);
  EXPECT_EQ(left->x(), 300);
  P::AddInfoText("r", 300, 60, "right", "right");
  auto* right = dynamic_cast<pf::TextField*>(P::hudMC->children().back().get());
  // Right-aligned text ends at x + 100, here 300 + 100 = 400, however wide it is. The left edge
  // therefore depends on the measured width, which is why a tolerance is given.
  EXPECT_NEAR(right->x() + right->width(), 400, 0.5);
  EXPECT_LT(right->width(), 100);
  ASSERT_EQ(right->filters.size(), 1u);
  auto* shadow = std::get_if<pf::DropShadowFilter>(&right->filters[0]);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->distance, 2);
  EXPECT_EQ(shadow->strength, 3);
  EXPECT_FALSE(right->mouseEnabled);
}

// The outline tracer (9) and the tile-map painter (10), which no key enters,
// run as modes of the shell: a click in mode 10 paints the edited level's
// map where a direct call to the painter would.
TEST_F(EditorShell, TheTracerAndThePainterRunAsModes) {
  Level* level = EditMode_Base::GetCurrentLevel();
  ASSERT_TRUE(level);
  P::SetEditMode(P::editMode_Map);
  Frames();
  EXPECT_EQ(P::currentModeObject.get(), P::editModeObj_Map.get());
  MoveTo(50, 40);
  const auto cell = EditMode_Map::CellAt(*level, 50, 40);
  ASSERT_TRUE(cell);
  // Kept as a value, because the click below overwrites the cell. The test needs the painter's
  // current cell to differ from it, or the click would change nothing that could be seen.
  const std::int32_t before = EditMode_Map::GetCell(*level, *cell);
  Click(50, 40);
  EXPECT_NE(EditMode_Map::GetCell(*level, *cell), before);
  EXPECT_EQ(EditMode_Map::GetCell(*level, *cell), P::editModeObj_Map->tool.mapper_currentCell);

  // The tracer is only entered here, to show that its number leads to its own object and not to a
  // blank mode.
  P::SetEditMode(P::editMode_ObjCol);
  Frames();
  EXPECT_EQ(P::currentModeObject.get(), P::editModeObj_ObjCol.get());
}

// The road and line modes reach the library and the panel through the
// shell's hand-offs: a pick in the library becomes the road mode's stamp,
// and the panel shows the parameters the road mode gives it.
TEST_F(EditorShell, TheLibraryAndThePanelServeTheRoadMode) {
  ASSERT_TRUE(P::editModeObj_Library && P::editModeObj_Road);
  P::SetEditMode(P::editMode_Library);
  Frames();
  const auto& pieces = P::editModeObj_Library->libraryPieces;
  ASSERT_FALSE(pieces.empty());
  // A hand-off is a hook that has to be set before it is called, so each is checked first and the
  // test stops if it is missing.
  ASSERT_TRUE(EditorHandOffs::libraryFirstDefinition);
  EXPECT_EQ(EditorHandOffs::libraryFirstDefinition(), pieces.front()->name);
  ASSERT_TRUE(EditMode_Library::onPiecePicked);
  // Picks the last piece rather than the first, which is what libraryFirstDefinition gives, so
  // with more than one piece a default cannot pass for the pick. Only the name has to reach the
  // road mode.
  EditMode_Library::onPiecePicked(std::make_shared<EdPlacementObj>(pieces.back()->name));
  EXPECT_EQ(P::editModeObj_Road->currentPlacementObject, pieces.back()->name);

  ObjParameters params;
  params.list.push_back({"editor_layer", "1", "1"});
  int changed = 0;
  EditorHandOffs::PanelShow(params, [&changed] { changed++; });
  // The panel keeps the address of the caller's parameters and not a copy. They must outlive the
  // panel, so PanelClose comes before params goes out of scope.
  EXPECT_EQ(EditParams::objParameters, &params);
  EXPECT_TRUE(EditParams::listBoxContainer);
  EditParams::DoChangedCallback();
  EXPECT_EQ(changed, 1);
  EditorHandOffs::PanelClose();
  EXPECT_FALSE(EditParams::listBoxContainer);
}

}  // namespace
