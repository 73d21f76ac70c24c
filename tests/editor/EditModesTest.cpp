// The object modes on an open editor: adjust, joints, multi-select,
// library and placement.
#include <memory>
#include <string>
#include <vector>

#include "editor/EditMode_Adjust.h"
#include "editor/EditMode_Joints.h"
#include "editor/EditMode_Library.h"
#include "editor/EditMode_Multi.h"
#include "editor/EditMode_Pickers.h"
#include "editor/EditMode_Placement.h"
#include "editor/EditorHarness.h"
#include "game/EdJoint.h"
#include "game/EdObj.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"

namespace {

using K = KeyReader;
using P = PhysEditor;

// Drives the editor's object modes with simulated keys, mouse events, frames and some direct
// calls, then reads the level, the mode objects and the undo list to see what came of it. Set-up
// leaves a level with no instances, joints or lines, an empty undo list and zero scroll, so list
// positions and click points can be plain numbers. Helpers put objects and joints straight into
// the level's lists without a snapshot, so a test counts only the snapshots its own input makes.
// The editor state is static on PhysEditor, and the library fixture further down builds on the
// same set-up.
class EditModes : public EditorHarness {
 protected:
  // The harness set-up has to run first: level() dereferences the current level without a null
  // check, and clearing afterwards removes whatever that level came with.
  void SetUp() override {
    EditorHarness::SetUp();
    level().instances.clear();
    level().joints.clear();
    level().lines.clear();
    P::undoList.clear();
    P::scrollX = P::scrollY = 0;
  }
  // Looked up on each call and not stored, so after an undo a test reads the level as the editor
  // now holds it.
  static Level& level() { return *P::GetCurrentLevel(); }
  static std::string Def(std::int32_t i) { return Game::objectDefs->list[std::size_t(i)].name; }
  // The object is built from definition 0 and shares ownership with the level's list, so a test
  // can change its type or scale afterwards. Ids are not checked for duplicates; the rotation test
  // adds "r" four times.
  static std::shared_ptr<EdObj> AddObj(const std::string& id, double x, double y) {
    auto o = Levels::CreateLevelObjInstanceAt(Def(0), x, y, 0, 1, "", std::nullopt);
    o->id = id;
    level().instances.push_back(o);
    return o;
  }
  // Names are stored as given, with no check that such objects exist; the delete test links "b" to
  // "c" without adding either.
  static std::shared_ptr<EdJoint> AddJoint(std::int32_t kind, const std::string& a, const std::string& b) {
    auto j = std::make_shared<EdJoint>();
    j->SetType(kind);
    j->obj0Name = a;
    j->obj1Name = b;
    level().joints.push_back(j);
    return j;
  }
  // Keeps the key down over the given number of frames, then runs one step more after the release
  // so that the mode has seen the key go up before the test goes on.
  void Hold(int code, int frames) {
    Down(code);
    Frames(frames);
    Up(code);
    Frames();
  }
  // Switches only when another mode is active, so calling it again does not enter the mode a
  // second time.
  EditMode_Adjust& Adjust() {
    if (P::editMode != P::editMode_Adjust) P::SetEditMode(P::editMode_Adjust);
    return *P::editModeObj_Adjust;
  }
  // The object is selected before the sub-mode changes, so the edit keys have a target from the
  // first frame.
  EditMode_Adjust& Editing(const std::shared_ptr<EdObj>& o) {
    EditMode_Adjust& a = Adjust();
    a.SelectEditObject(o);
    a.SetSubMode("edit");
    return a;
  }
};

TEST_F(EditModes, TypeCyclingWrapsAndAnUnknownTypeCountsAsTheFirst) {
  const std::int32_t n = Game::objectDefs->GetNum();
  // With fewer than three definitions, Def(1) and Def(n - 1) would be the same type and a step in
  // the wrong direction would pass unnoticed.
  ASSERT_GE(n, 3);
  struct Case {
    std::string from;
    std::int32_t step;
    std::string to;
  } cases[] = {
      {Def(0), 1, Def(1)},         {Def(n - 1), 1, Def(0)},          {Def(0), -1, Def(n - 1)},
      {"no such type", 1, Def(1)}, {"no such type", -1, Def(n - 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(EditMode_Adjust::CycleType(c.from, c.step), c.to) << c.from << c.step;
}

TEST_F(EditModes, DuplicateLiesTwentyDownRightWithoutIdOrSnapshot) {
  auto o = AddObj("a", 100, 50);
  EditMode_Adjust& a = Editing(o);
  Press(K::KEY_D);
  ASSERT_EQ(level().instances.size(), 2u);
  // The duplicate is appended, so it is the last entry; the size check above makes sure this is
  // not the original.
  const EdObj& copy = *level().instances.back();
  EXPECT_EQ(copy.x, 120);
  EXPECT_EQ(copy.y, 70);
  EXPECT_EQ(copy.id, "");
  // Compared by address: the duplicate has become the current object, so further keys edit the
  // copy and not the source.
  EXPECT_EQ(a.currentAdjustObject.get(), &copy);
  EXPECT_TRUE(P::undoList.empty());
}

TEST_F(EditModes, KeysSixAndSevenTurnByOneOrTenWithCtrl) {
  struct Case {
    int key;
    bool ctrl;
    double rot;
  } cases[] = {{K::KEY_6, false, -1}, {K::KEY_7, false, 1}, {K::KEY_6, true, -10}, {K::KEY_7, true, 10}};
  for (const Case& c : cases) {
    // A fresh object for each case starts unturned, so the turns do not add up from one case to
    // the next.
    auto o = AddObj("r", 0, 0);
    Editing(o);
    if (c.ctrl) Down(K::KEY_CONTROL);
    Press(c.key);
    if (c.ctrl) Up(K::KEY_CONTROL);
    // Lets the Ctrl release take effect before the next case, which may need the key up.
    Frames();
    EXPECT_EQ(o->rot, c.rot) << c.key << c.ctrl;
  }
}

// Of the three joints, two name "a", one at each end, so deleting "a" leaves only the b to c
// joint. Deleting an object with an empty id leaves all three.
TEST_F(EditModes, DeletingDropsTheJointsNamingItsIdOnly) {
  struct Case {
    std::string id;
    std::size_t jointsLeft;
  } cases[] = {{"a", 1}, {"", 3}};
  for (const Case& c : cases) {
    level().instances.clear();
    level().joints.clear();
    auto o = AddObj(c.id, 0, 0);
    AddJoint(EdJoint::Type_Rev, "a", "b");
    AddJoint(EdJoint::Type_Distance, "b", "a");
    AddJoint(EdJoint::Type_Rev, "b", "c");
    Editing(o);
    Press(K::KEY_DELETE);
    EXPECT_TRUE(level().instances.empty());
    EXPECT_EQ(level().joints.size(), c.jointsLeft) << c.id;
    // The mode must let go of the deleted object, or later keys would edit something no longer in
    // the level.
    EXPECT_EQ(P::editModeObj_Adjust->currentAdjustObject, nullptr);
  }
}

TEST_F(EditModes, CtrlTabEmptiesTheInstancesButKeepsTheJoints) {
  AddObj("a", 0, 0);
  AddJoint(EdJoint::Type_Rev, "a", "");
  Adjust();
  Down(K::KEY_CONTROL);
  Press(K::KEY_TAB);
  Up(K::KEY_CONTROL);
  Frames();
  EXPECT_TRUE(level().instances.empty());
  EXPECT_EQ(level().joints.size(), 1u);
  // Undo brings the object back, which shows that the clearing took a snapshot first.
  P::DoUndo();
  EXPECT_EQ(level().instances.size(), 1u);
}

// The stamp is the object about to be placed. A drag in "place_change" picks its type by
// horizontal distance and the release goes back to "place"; with Ctrl held the wheel turns it, two
// steps giving 2 * 45 = 90.
TEST_F(EditModes, StampDragsAndWheel) {
  EditMode_Adjust& a = Adjust();
  a.currentPlacementObject = std::make_shared<EdPlacementObj>(Def(0));
  a.SetSubMode("place_change");
  // Press and move get separate frames, so the drag has its start at x = 100 before the pointer
  // reaches 125.
  Mouse(pf::InputEvent::Kind::MouseDown, 100, 100);
  Frames();
  Mouse(pf::InputEvent::Kind::MouseMove, 125, 100);
  Frames();
  EXPECT_EQ(a.currentPlacementObject->typeName, Def(1));  // 25 px: one step
  Mouse(pf::InputEvent::Kind::MouseUp, 125, 100);
  Frames();
  EXPECT_EQ(a.subMode, "place");

  Down(K::KEY_CONTROL);
  Frames();
  Wheel(100, 100, 2);
  EXPECT_EQ(a.currentPlacementObject->rot, 90);  // 45 degrees a step
  Up(K::KEY_CONTROL);
  Frames();
}

// Both a level object and the stamp have scale 0, so the two frames cover both. The sampled pixel
// is far from the object at (100, 100) and shows only the background.
TEST_F(EditModes, ScaleZeroStampDrawsNothingAndTheViewStillDraws) {
  EditMode_Adjust& a = Adjust();
  auto o = AddObj("z", 100, 100);
  o->scale = 0;
  a.currentPlacementObject = std::make_shared<EdPlacementObj>(Def(0));
  a.currentPlacementObject->scale = 0;
  a.SetSubMode("place");
  Frames(2);
  EXPECT_EQ(ScreenPixel(5, 5), 0x000000u);  // the world background still draws
}

TEST_F(EditModes, JointSequencesTakeTheirPresses) {
  struct Case {
    int key;
    std::int32_t type;
    int presses;
  } cases[] = {{K::KEY_R, EdJoint::Type_Rev, 3},
               {K::KEY_D, EdJoint::Type_Distance, 2},
               {K::KEY_P, EdJoint::Type_Prismatic, 4}};
  P::SetEditMode(P::editMode_Joints);
  EditMode_Joints& j = *P::editModeObj_Joints;
  for (const Case& c : cases) {
    // Emptied for each case so that joints[0] below is the joint this case made.
    level().joints.clear();
    Press(c.key);
    for (int i = 0; i < c.presses; i++) {
      // Checked before each press: the sequence must still be running until its last press, and
      // only that one may end it. A prismatic joint is thus still open at x = 330 and done after
      // it.
      EXPECT_NE(j.subMode, "null") << c.key << " press " << i;
      Click(300 + i * 10, 300);
    }
    EXPECT_EQ(j.subMode, "null") << c.key;
    ASSERT_EQ(level().joints.size(), 1u);
    EXPECT_EQ(level().joints[0]->type, c.type);
    EXPECT_EQ(level().joints[0]->obj0Name, "");  // the background
  }
  // A switch waits for an object, then takes two presses on objects; an
  // object without an id gets one.
  level().joints.clear();
  // The objects' origins lie at y = 240 but the presses land higher, at 200 and 180, because the
  // pictures stand above their origins.
  auto sheep = AddObj("", 200, 240), cow = AddObj("cow", 420, 240);
  sheep->typeName = "obj_sheep";
  cow->typeName = "obj_cow";
  Press(K::KEY_S);
  // A press on empty ground neither ends the sequence nor adds a joint.
  Click(560, 400);
  EXPECT_EQ(j.subMode, "new_switch");
  EXPECT_TRUE(level().joints.empty());
  Click(200, 200);
  Click(420, 180);
  EXPECT_EQ(j.subMode, "null");
  ASSERT_EQ(level().joints.size(), 1u);
  EXPECT_EQ(level().joints[0]->type, EdJoint::Type_Switch);
  EXPECT_EQ(sheep->id.substr(0, 4), "uid_");
  // The joint must hold the id the sheep was just given, not the empty name it had before, which
  // would mean the background.
  EXPECT_EQ(level().joints[0]->obj0Name, sheep->id);
  EXPECT_EQ(level().joints[0]->obj1Name, "cow");
}

// A revolute joint takes three presses but is in the level's list after the first. Starting a
// distance joint then drops the sequence, not the joint, so both are in the list at the end and
// the revolute one comes first.
TEST_F(EditModes, DistanceMidRevoluteLeavesItHalfLinked) {
  P::SetEditMode(P::editMode_Joints);
  Press(K::KEY_R);
  Click(300, 300);
  Press(K::KEY_D);
  Click(320, 320);
  Click(340, 340);
  ASSERT_EQ(level().joints.size(), 2u);
  EXPECT_EQ(level().joints[0]->type, EdJoint::Type_Rev);
  EXPECT_EQ(level().joints[1]->type, EdJoint::Type_Distance);
  EXPECT_EQ(P::editModeObj_Joints->subMode, "null");
}

TEST_F(EditModes, HeldDeleteRemovesTheJointOnceWithOneSnapshot) {
  auto joint = AddJoint(EdJoint::Type_Rev, "", "");
  joint->rev_pos = {200, 200};
  // A second joint well away from the first shows that the held key does not go on to delete
  // another. The level's list keeps it alive after the returned pointer is gone.
  AddJoint(EdJoint::Type_Rev, "", "")->rev_pos = {400, 400};
  P::SetEditMode(P::editMode_Joints);
  Click(200, 200);
  EXPECT_EQ(P::editModeObj_Joints->selectedJoint, joint);
  // Five frames with the key down must count as one press: one joint gone and one snapshot, not
  // one per frame.
  Hold(K::KEY_DELETE, 5);
  EXPECT_EQ(level().joints.size(), 1u);
  EXPECT_EQ(P::undoList.size(), 1u);
}

TEST_F(EditModes, JointDragFollowsThePointerAtAnyZoom) {
  auto joint = AddJoint(EdJoint::Type_Rev, "", "");
  joint->rev_pos = {100, 100};
  P::SetEditMode(P::editMode_Joints);
  // With scroll 0 the joint at world 100 appears at 100 * 2 = 200 in the view, which is where the
  // press lands.
  P::zoom = 2;
  Down(K::KEY_CONTROL);
  Frames();
  Mouse(pf::InputEvent::Kind::MouseDown, 200, 200);
  Frames();
  Mouse(pf::InputEvent::Kind::MouseMove, 220, 200);
  Frames();
  EXPECT_EQ(joint->rev_pos.x, 110);  // 20 px at zoom 2
  Mouse(pf::InputEvent::Kind::MouseUp, 220, 200);
  Up(K::KEY_CONTROL);
  Frames();
}

// The shift goes to the end whose object name matches: "a" is end 0, so (10, 10) moves by (5, -5)
// to (15, 5) and end 1 stays. The revolute joint names "a" as well and must not move. An empty id
// moves nothing; its shift of 100 would be plain to see.
TEST_F(EditModes, ObjectMovedShiftsDistanceEndsOnly) {
  auto dist = AddJoint(EdJoint::Type_Distance, "a", "b");
  dist->dist_pos0 = {10, 10};
  dist->dist_pos1 = {50, 50};
  auto rev = AddJoint(EdJoint::Type_Rev, "a", "b");
  rev->rev_pos = {10, 10};
  // Called without entering the joints mode: the mode object exists and works on the level
  // whichever mode is active.
  P::editModeObj_Joints->UpdateJoints_ObjectMoved("a", 5, -5);
  P::editModeObj_Joints->UpdateJoints_ObjectMoved("", 100, 100);
  EXPECT_EQ(dist->dist_pos0, (pf::Point{15, 5}));
  EXPECT_EQ(dist->dist_pos1, (pf::Point{50, 50}));
  EXPECT_EQ(rev->rev_pos, (pf::Point{10, 10}));
}

TEST_F(EditModes, MultiDuplicateRelinksToTheCopies) {
  auto a = AddObj("a", 0, 0), b = AddObj("b", 100, 0);
  auto joint = AddJoint(EdJoint::Type_Rev, "a", "b");
  auto joint2 = AddJoint(EdJoint::Type_Rev, "", "b");
  P::SetEditMode(P::editMode_Multi);
  EditMode_Multi& m = *P::editModeObj_Multi;
  // A copied joint follows an end only if that object is in the same selection. With a and the
  // joint selected, end 0 goes to a's copy while end 1 keeps "b"; with the joint alone both names
  // stay, and an empty background name stays empty.
  struct Case {
    std::vector<std::shared_ptr<EditableObjectBase>> selection;
    std::string end0, end1;  // "copy:a" names a's copy
  } cases[] = {
      {{a, joint}, "copy:a", "b"},
      {{joint}, "a", "b"},
      {{joint2}, "", "b"},
      {{joint}, "a", "b"},  // again: earlier copies are not named
  };
  for (const Case& c : cases) {
    m.selectedObjects = c.selection;
    // Taken before duplicating: copies are appended, so this count is the index of the first new
    // object.
    const std::size_t objects = level().instances.size();
    m.DuplicateSelectedObjects();
    const EdJoint& copy = *level().joints.back();
    // The index is used only in the "copy:a" branch. In the other cases no object is copied and
    // that position lies past the end of the list.
    auto expect = [&](const std::string& want, const std::string& got) {
      if (want == "copy:a") {
        EXPECT_EQ(got, level().instances[objects]->id);
        EXPECT_NE(got, "a");
      } else {
        EXPECT_EQ(got, want);
      }
    };
    expect(c.end0, copy.obj0Name);
    expect(c.end1, copy.obj1Name);
    EXPECT_EQ(m.selectedObjects.size(), c.selection.size());
  }
  // Index 2 is the copy from the first case, after a and b; it lies 32 to the right of a, which is
  // at 0.
  EXPECT_EQ(level().instances[2]->x, 32);
}

TEST_F(EditModes, BoxSelectsTheSameEitherWayAndShiftAtReleaseLosesIt) {
  AddObj("a", 100, 100);
  AddObj("b", 150, 120);
  AddObj("c", 400, 400);
  P::SetEditMode(P::editMode_Multi);
  EditMode_Multi& m = *P::editModeObj_Multi;
  // Each array is press x, press y, release x, release y. The second runs from the lower right
  // corner to the upper left, so the box has negative width and height until its corners are put
  // in order. Objects a and b lie inside 50 to 200, c does not.
  for (auto [x0, y0, x1, y1] : {std::array{50, 50, 200, 200}, std::array{200, 200, 50, 50}}) {
    Down(K::KEY_SHIFT);
    Frames();
    Mouse(pf::InputEvent::Kind::MouseDown, x0, y0);
    Frames();
    Mouse(pf::InputEvent::Kind::MouseMove, x1, y1);
    Frames();
    // Shift starts the box but has to be up again before the mouse button is, or the selection is
    // lost.
    Up(K::KEY_SHIFT);
    Frames();
    Mouse(pf::InputEvent::Kind::MouseUp, x1, y1);
    Frames(2);
    EXPECT_EQ(m.selectedObjects.size(), 2u) << x0;
  }
  Down(K::KEY_SHIFT);
  Frames();
  Mouse(pf::InputEvent::Kind::MouseDown, 50, 50);
  Mouse(pf::InputEvent::Kind::MouseMove, 200, 200);
  Frames();
  Mouse(pf::InputEvent::Kind::MouseUp, 200, 200);
  Frames(2);
  // The loop left two objects selected, so an empty list means that the earlier selection is gone
  // too.
  EXPECT_TRUE(m.selectedObjects.empty());
  Up(K::KEY_SHIFT);
  Frames();
}

TEST_F(EditModes, SelectionOutlivesAnUndoThatReplacesTheLists) {
  auto a = AddObj("a", 100, 100);
  P::SetEditMode(P::editMode_Multi);
  P::editModeObj_Multi->selectedObjects = {a};
  P::UndoTakeSnapshot();
  // The test gives up its own pointer so that it cannot be what keeps the object alive. Once undo
  // has replaced the level's list, the selection's shared pointer has to do that.
  a.reset();
  P::DoUndo();
  Frames(2);  // draws the old selection, still owned
  EXPECT_EQ(P::editModeObj_Multi->selectedObjects.size(), 1u);
}

// Fills the library with made-up pieces so that page counts and cell positions do not depend on
// the game's data. The library keeps raw pointers into defs_, so that vector must not grow while
// they are in use.
class LibraryPages : public EditModes {
 protected:
  std::vector<PhysObj> defs_ = std::vector<PhysObj>(30);
  // Takes at most 30 pieces, the size of defs_. Every call returns the same library object, put
  // back to its first size and page 0.
  EditMode_Library& Lib(std::int32_t pieces) {
    EditMode_Library& lib = *P::editModeObj_Library;
    // Stepping on from -1 lands on the first size, 4 x 3, and lets the library work out its own
    // box numbers.
    lib.librarySizeIndex = -1;
    lib.NextLibrarySize();
    lib.libraryPieces.clear();
    for (std::int32_t i = 0; i < pieces; i++) {
      defs_[std::size_t(i)].name = "piece" + std::to_string(i);
      lib.libraryPieces.push_back(&defs_[std::size_t(i)]);
    }
    lib.library_page = 0;
    return lib;
  }
};

// At 12 pieces a page, 30 pieces fill two pages and half of a third. A wheel step of -1 goes back
// one page, wrapping from 0 to 2 as PrevPage does.
TEST_F(LibraryPages, ThirtyPiecesMakeThreePagesThatWrap) {
  EditMode_Library& lib = Lib(30);
  EXPECT_EQ(lib.GetNumLibraryPages(), 3);
  lib.PrevPage();
  EXPECT_EQ(lib.library_page, 2);
  lib.NextPage();
  EXPECT_EQ(lib.library_page, 0);
  lib.OnMouseWheel(-1);
  EXPECT_EQ(lib.library_page, 2);
}

TEST_F(LibraryPages, TheCellRule) {
  EditMode_Library& lib = Lib(30);
  // The page starts at 2 * 12 = 24. One column on is 24 + 1 = 25 and one row down is 24 + 4 = 28.
  // The page has cells up to 35, and those past the last piece give piece 29.
  lib.library_page = 2;  // pieces 24 to 29
  struct Case {
    double x, y;
    std::string piece;
  } cases[] = {
      {10, 10, "piece24"},    // the band above the grid is row 0
      {170, 70, "piece25"},   // second column
      {10, 200, "piece28"},   // second row
      {600, 400, "piece29"},  // past the last piece
  };
  for (const Case& c : cases)
    EXPECT_EQ(lib.Library_GetHoverPieceName(c.x, c.y), c.piece) << c.x << "," << c.y;
}

TEST_F(LibraryPages, SizesFiltersAndAnEmptyList) {
  EditMode_Library& lib = Lib(30);
  // Four steps from the first size reach 12 x 10. The box width times 12 columns is 640, and 10
  // rows of 40 make 400.
  for (int i = 0; i < 4; i++) lib.NextLibrarySize();
  EXPECT_EQ(lib.boxNumW * lib.boxNumH, 120);
  EXPECT_NEAR(lib.boxSizeW, 53.33, 0.01);
  EXPECT_EQ(lib.boxSizeH, 40);

  EditMode_Library& empty = Lib(0);
  EXPECT_EQ(empty.GetNumLibraryPages(), 0);
  EXPECT_EQ(empty.ModeLine(), "Library Page 0 / 0     ");
  P::SetEditMode(P::editMode_Library);
  // Cleared again after the mode is entered, so the click meets an empty list whatever entering
  // put there.
  empty.libraryPieces.clear();
  Click(100, 100);
  EXPECT_EQ(P::editMode, P::editMode_Library);  // no piece: the click stays
}

// On the game's own library, which fills three pages at 4 x 3.
TEST_F(LibraryPages, FilterChangeShowsPageZeroSizeChangeKeepsThePageOrTheLast) {
  EditMode_Library& lib = *P::editModeObj_Library;
  lib.librarySizeIndex = -1;
  lib.NextLibrarySize();
  const std::int32_t n = lib.CountLibraryPieces();
  // The later page counts rest on this range: 25 to 36 pieces make three pages of 12, two of 20
  // and one of 120.
  ASSERT_GT(n, 24);
  ASSERT_LE(n, 36);
  lib.library_page = 1;
  lib.NextLibrarySize();  // 5 x 4: two pages, page 1 stays
  EXPECT_EQ(lib.library_page, 1);
  lib.library_page = 1;
  // The next step leads from here to the largest size, where page 1 no longer exists.
  lib.librarySizeIndex = 3;
  lib.NextLibrarySize();  // 12 x 10: one page, the last
  EXPECT_EQ(lib.library_page, 0);
  lib.library_page = 1;
  lib.NextLibraryFilter();
  EXPECT_EQ(lib.library_page, 0);
}

// Shift and Left turn by -10 on each held frame, or by -1 with Ctrl, so ten frames give -100 or
// -10. Unlike a held Delete, each frame takes its own snapshot.
TEST_F(EditModes, PlacementShiftLeftTurnsEveryFrameWithASnapshot) {
  struct Case {
    bool ctrl;
    double rot;
  } cases[] = {{false, -100}, {true, -10}};
  for (const Case& c : cases) {
    P::SetEditMode(P::editMode_Placement);
    P::currentPieceList.assign(1, P::Piece{});
    // Cleared after the mode change and the new piece, so the ten snapshots counted come from the
    // held frames alone.
    P::undoList.clear();
    if (c.ctrl) Down(K::KEY_CONTROL);
    Down(K::KEY_SHIFT);
    Down(K::KEY_LEFT);
    Frames(10);
    Up(K::KEY_LEFT);
    Up(K::KEY_SHIFT);
    if (c.ctrl) Up(K::KEY_CONTROL);
    // All keys are up before this frame; with Left still down it would add an eleventh turn.
    Frames();
    EXPECT_EQ(P::currentPieceList[0].rot, c.rot);
    EXPECT_EQ(P::undoList.size(), 10u);
  }
}

TEST_F(EditModes, PickersHandBackWhatIsPressedAndReturn) {
  auto o = AddObj("", 200, 240);
  o->typeName = "obj_sheep";  // drawn over (200, 200)
  P::SetEditMode(P::editMode_Joints);
  struct Case {
    bool physicsOnly;  // the definition's flag
    bool hit;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    // The definition belongs to the game's shared list, so its flag is changed only around the
    // click and put back right after it.
    auto& def = const_cast<PhysObj&>(*Game::objectDefs->FindByName(o->typeName));
    const bool had = def.hasPhysics;
    def.hasPhysics = c.physicsOnly;
    int calls = 0;
    EdObj* got = nullptr;
    EditMode_PickPieceForLink::Begin(
        [&](EdObj* picked) {
          calls++;
          got = picked;
          // The callback itself leads back to the mode that opened the picker, so the mode is
          // already restored when the click has been handled.
          ReturnToCaller();
        },
        "Pick Object");
    EXPECT_EQ(P::editMode, P::editMode_PickPieceForLink);
    EXPECT_EQ(P::oldEditMode, P::editMode_Joints);
    Frames();
    Click(200, 200);
    def.hasPhysics = had;
    EXPECT_EQ(calls, 1);
    // A press on an object without physics still ends the pick: the callback runs once, with null,
    // so a caller has to accept null.
    EXPECT_EQ(got, c.hit ? o.get() : nullptr);
    EXPECT_EQ(P::editMode, P::editMode_Joints);
  }
  // A mode key leaves the picker: the caller never hears back.
  int calls = 0;
  EditMode_PickLineForLink::Begin([&](EdLine*) { calls++; }, "Pick Line");
  // F5 goes to the adjust mode, so the click that follows is no longer the picker's.
  Press(K::KEY_F5);
  Click(300, 300);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(P::editMode, P::editMode_Adjust);
}

}  // namespace
