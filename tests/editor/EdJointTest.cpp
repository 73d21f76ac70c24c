// Joint records: kinds and their parameters, picking, moving and relinking
// after a duplicate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdObj.h"
#include "game/Levels.h"

namespace {

// Gives each test a single empty level and makes it the current one, because joints find their
// objects by id through the editor's current level. Both the list and the index are static, so
// SetUp sets them afresh.
class EdJointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysEditor::ConnectToGame();
    Levels::list.assign(1, Level());
    PhysEditor::currentLevel = 0;
  }
  void TearDown() override { Levels::list.clear(); }

  static Level& level() { return Levels::list[0]; }
  // The list shares ownership of the object, so the returned reference stays valid when more
  // objects are added and the list grows.
  static EdObj& AddObj(const std::string& id, double x, double y) {
    auto o = std::make_shared<EdObj>();
    o->id = id;
    o->x = x;
    o->y = y;
    level().instances.push_back(o);
    return *o;
  }
  static std::shared_ptr<EdJoint> AddJoint(const std::string& id, std::int32_t kind, const std::string& a,
                                           const std::string& b) {
    auto j = std::make_shared<EdJoint>();
    // The kind comes first, as SetType lays out the joint's parameters afresh.
    j->SetType(kind);
    j->id = j->name = id;
    j->obj0Name = a;
    j->obj1Name = b;
    level().joints.push_back(j);
    return j;
  }
  // The editor's duplicate of a selection: each copy remembers its source,
  // gets a fresh id and joins its list; then copied joints relink.
  static void DuplicateSelection(const std::vector<EditableObjectBase*>& selection) {
    std::vector<EdJoint*> copiedJoints;
    for (EditableObjectBase* src : selection) {
      std::unique_ptr<EditableObjectBase> copy = src->Duplicate();
      // The copy comes without an id. prev_id keeps the source's id, which is how a joint later
      // finds the copy of the object it was linked to.
      copy->prev_id = src->id;
      copy->id = src->id + "_copy";
      copy->MoveBy(32, 32);
      if (copy->classType == "obj") {
        // The casts rely on classType naming the real type. Releasing the unique pointer hands the
        // copy over to the level's list.
        level().instances.push_back(std::shared_ptr<EdObj>(static_cast<EdObj*>(copy.release())));
      } else if (copy->classType == "joint") {
        auto j = std::shared_ptr<EdJoint>(static_cast<EdJoint*>(copy.release()));
        level().joints.push_back(j);
        copiedJoints.push_back(j.get());
      }
    }
    // Relinking waits until all copies are in the level: a joint may come before its object in the
    // selection, and the object's copy would not be found yet.
    for (EdJoint* j : copiedJoints) EXPECT_FALSE(j->UpdateLinkages());
  }
};

TEST_F(EdJointTest, SetTypeLaysOutEachKindsParameters) {
  EdJoint j;
  // A new joint has only this parameter until SetType replaces the whole set.
  EXPECT_EQ(j.objParameters.ToString(), "editor_layer=1");
  EXPECT_EQ(j.classType, "joint");
  struct Case {
    std::int32_t kind;
    const char* params;
  } cases[] = {
      {EdJoint::Type_Rev,
       "rev_enablelimit=false,rev_lowerangle=0,rev_upperangle=0,rev_enablemotor=false,rev_motorspeed=0,"
       "rev_maxmotortorque=0,joint_initfunction=InitGameObjJoint_Null"},
      {EdJoint::Type_Distance, "joint_initfunction=InitGameObjJoint_Null"},
      {EdJoint::Type_Prismatic,
       "prismatic_enablelimit=false,prismatic_lowertranslation=0,prismatic_uppertranslation=0,"
       "prismatic_enablemotor=false,prismatic_motorspeed=0,prismatic_maxmotorforce=0,"
       "joint_initfunction=InitGameObjJoint_Null"},
      {EdJoint::Type_Mouse, ""},
      {EdJoint::Type_Pulley, ""},
      {EdJoint::Type_Switch, ""},
      {EdJoint::Type_Rev,
       "rev_enablelimit=false,rev_lowerangle=0,rev_upperangle=0,rev_enablemotor=false,rev_motorspeed=0,"
       "rev_maxmotortorque=0,joint_initfunction=InitGameObjJoint_Null"},
  };
  for (const Case& c : cases) {
    // Leaves a changed value behind before each switch. The last case returns to the revolute kind
    // and expects 0, so a 45 that survived the switch would show.
    j.objParameters.SetValueString("rev_lowerangle", "45");
    j.SetType(c.kind);
    EXPECT_EQ(j.type, c.kind);
    EXPECT_EQ(j.objParameters.ToString(), c.params) << "kind " << c.kind;
    // The layouts above have no editor_layer, and the layer then reads as 0.
    EXPECT_EQ(j.GetCurrentLayer(), 0);
  }
}

TEST_F(EdJointTest, HitTestPerKind) {
  AddObj("a", 100, 200);
  AddObj("b", 300, 200);
  auto rev = AddJoint("r", EdJoint::Type_Rev, "a", "");
  // The anchor is straight above object a, so the link is the vertical line x = 100 from y = 100
  // to y = 200. An anchor is hit at less than 10 away, so 109 hits and 110 misses; a line is hit
  // at up to and including 2 away.
  rev->rev_pos = {100, 100};
  auto dist = AddJoint("d", EdJoint::Type_Distance, "", "");
  dist->dist_pos0 = {0, 0};
  dist->dist_pos1 = {0, 100};
  auto prism = AddJoint("p", EdJoint::Type_Prismatic, "", "");
  // prism_pos stays at (0, 0), so the axis runs along y = 0 from x = 0 to x = 100.
  prism->prism_pos1 = {100, 0};
  // A switch joint has no points of its own. Its line runs between the two objects, here along y =
  // 200, and it needs both names to lead to an object.
  auto sw = AddJoint("s", EdJoint::Type_Switch, "a", "b");
  auto swHalf = AddJoint("s2", EdJoint::Type_Switch, "a", "");
  auto swGone = AddJoint("s3", EdJoint::Type_Switch, "a", "nothing");
  auto mouse = AddJoint("m", EdJoint::Type_Mouse, "", "");
  struct Case {
    const EdJoint* joint;
    std::int32_t x, y;
    bool hit;
    const char* why;
  } cases[] = {
      {rev.get(), 109, 100, true, "near the anchor"},
      {rev.get(), 110, 100, false, "10 from the anchor"},
      {rev.get(), 102, 150, true, "2 from the link to a"},
      {rev.get(), 103, 150, false, "3 from the link to a"},
      {rev.get(), 100, 203, false, "past the linked object"},
      {dist.get(), 9, 0, true, "near the first anchor"},
      {dist.get(), 0, 109, true, "near the second anchor"},
      {dist.get(), 2, 50, true, "on the line"},
      {dist.get(), 3, 50, false, "off the line"},
      {prism.get(), 50, 2, true, "on the axis"},
      {prism.get(), 50, 3, false, "off the axis"},
      {prism.get(), 101, 0, false, "past the end"},
      {prism.get(), 0, 0, true, "at the anchor"},
      {sw.get(), 200, 202, true, "on the link"},
      {sw.get(), 200, 203, false, "off the link"},
      {swHalf.get(), 100, 200, false, "one name empty"},
      {swGone.get(), 100, 200, false, "a name that names nothing"},
      {mouse.get(), 0, 0, false, "mouse joints are not picked"},
  };
  // The test at (101, 0) misses although it is only 1 from the end of the axis: the nearest point
  // must lie on the line itself, and the tolerance does not lengthen it.
  for (const Case& c : cases) EXPECT_EQ(c.joint->HitTest(c.x, c.y), c.hit) << c.why;
}

// The arguments are the line's two ends, the point and the tolerance. A distance of exactly 2
// still counts. The point must also fall between the ends, so 10.5 misses a line that stops at 10.
// A line of no length has no direction and is never hit, not even at its own position.
TEST_F(EdJointTest, CollideWithLineIncludesItsToleranceAndSkipsAPoint) {
  EXPECT_TRUE(EdJoint::CollideWithLine(0, 0, 10, 0, 5, 2, 2));
  EXPECT_FALSE(EdJoint::CollideWithLine(0, 0, 10, 0, 5, 2.01, 2));
  EXPECT_TRUE(EdJoint::CollideWithLine(0, 0, 10, 0, 10, 0, 2));
  EXPECT_FALSE(EdJoint::CollideWithLine(0, 0, 10, 0, 10.5, 0, 2));
  EXPECT_FALSE(EdJoint::CollideWithLine(5, 5, 5, 5, 5, 5, 2));
}

TEST_F(EdJointTest, HitTestRectanglePerKind) {
  AddObj("a", 100, 100);
  AddObj("b", 500, 500);
  auto rev = AddJoint("r", EdJoint::Type_Rev, "", "a");
  // The joint's own points are put outside both rectangles, so a hit can only come from the linked
  // object or the second point.
  rev->rev_pos = {-50, -50};
  auto dist = AddJoint("d", EdJoint::Type_Distance, "", "");
  dist->dist_pos0 = {-50, -50};
  dist->dist_pos1 = {150, 150};
  auto prism = AddJoint("p", EdJoint::Type_Prismatic, "", "");
  prism->prism_pos = {-50, -50};
  prism->prism_pos1 = {100, 100};
  auto sw = AddJoint("s", EdJoint::Type_Switch, "b", "a");
  auto pulley = AddJoint("u", EdJoint::Type_Pulley, "", "");
  // Both rectangles touch (100, 100) so that the edge rule shows: the left and top edges belong to
  // a rectangle, the right and bottom ones do not.
  const pf::Rectangle left{100, 100, 50, 50};  // (100, 100) on its top-left corner
  const pf::Rectangle right{50, 50, 50, 50};   // (100, 100) on its bottom-right corner
  struct Case {
    const EdJoint* joint;
    bool inLeft, inRight;
  } cases[] = {
      {rev.get(), true, false},    // by its linked object
      {dist.get(), false, false},  // (150, 150) is the far corner of left
      {prism.get(), true, false}, {sw.get(), true, false}, {pulley.get(), false, false},
  };
  // The distance joint's line runs straight through the left rectangle and still gives false: the
  // end points decide, not the line between them. For the switch joint one object inside is
  // enough, as b lies far outside.
  for (const Case& c : cases) {
    EXPECT_EQ(c.joint->HitTestRectangle(left), c.inLeft) << c.joint->GetEditorHoverName();
    EXPECT_EQ(c.joint->HitTestRectangle(right), c.inRight) << c.joint->GetEditorHoverName();
  }
  // One pixel inside the far corner, the same end point now counts.
  dist->dist_pos1 = {149, 149};
  EXPECT_TRUE(dist->HitTestRectangle(left));
}

TEST_F(EdJointTest, HoverNamesAndMovingEveryPoint) {
  const char* names[] = {"JNT: rev", "JNT: dist", "JNT: prims", "JNT: mouse", "JNT: pulley", "JNT: switch"};
  EdJoint j;
  // The kinds are numbered 0 to 5 in the order of the names above, so reordering the kind values
  // breaks this test.
  for (std::int32_t k = 0; k < 6; k++) {
    j.SetType(k);
    EXPECT_EQ(j.GetEditorHoverName(), names[k]);
  }
  // A distance joint moves its revolute and prismatic points too.
  j.SetType(EdJoint::Type_Distance);
  j.rev_pos = {1, 1};
  j.dist_pos1 = {10, 10};
  // All five points move by the same offset whatever the kind is: (1, 1) becomes (6, -4), and
  // points left at the origin become (5, -5).
  j.MoveBy(5, -5);
  struct Want {
    pf::Point got;
    // The points are copied when this table is built, so it has to come after the move.
    double x, y;
  } want[] = {{j.rev_pos, 6, -4},
              {j.dist_pos0, 5, -5},
              {j.dist_pos1, 15, 5},
              {j.prism_pos, 5, -5},
              {j.prism_pos1, 5, -5}};
  for (const Want& w : want) {
    EXPECT_EQ(w.got.x, w.x);
    EXPECT_EQ(w.got.y, w.y);
  }
}

TEST_F(EdJointTest, DuplicateCopiesFieldsAndParametersButNotTheId) {
  EdJoint j;
  j.SetType(EdJoint::Type_Prismatic);
  j.id = "j1";
  j.name = "j1";
  j.prev_id = "old";
  j.obj0Name = "a";
  j.prism_pos1 = {3, 4};
  j.prism_axisangle = 30;
  j.prism_maxMotorForce = 7;
  // Duplicate returns the base type; the cast gets back the joint, and the release passes
  // ownership on so that it is freed once.
  auto copy = std::unique_ptr<EdJoint>(static_cast<EdJoint*>(j.Duplicate().release()));
  // Both ids come back empty, although the source has them set, and the caller must give the copy
  // its own. The name is carried over unchanged.
  EXPECT_EQ(copy->id, "");
  EXPECT_EQ(copy->prev_id, "");
  EXPECT_EQ(copy->name, "j1");
  EXPECT_EQ(copy->type, EdJoint::Type_Prismatic);
  EXPECT_EQ(copy->obj0Name, "a");
  EXPECT_EQ(copy->prism_pos1.y, 4);
  EXPECT_EQ(copy->prism_axisangle, 30);
  EXPECT_EQ(copy->prism_maxMotorForce, 7);
  // The copy has its own set of parameters: changing a value in it leaves the source at "0".
  copy->objParameters.SetValueString("prismatic_motorspeed", "9");
  EXPECT_EQ(j.objParameters.GetValueString("prismatic_motorspeed"), "0");
}

TEST_F(EdJointTest, LinkagesFollowTheCopiesOfADuplicatedSelection) {
  struct Case {
    const char* what;
    std::int32_t kind;
    const char* link1;  // the joint links object a and this
    bool withA, withB;  // which objects the selection holds beside the joint
    const char* want0;
    const char* want1;
  } cases[] = {
      {"joint with both objects", EdJoint::Type_Rev, "b", true, true, "a_copy", "b_copy"},
      {"joint with one object", EdJoint::Type_Switch, "b", true, false, "a_copy", "b"},
      {"joint alone", EdJoint::Type_Distance, "b", false, false, "a", "b"},
      {"link to the fixed world", EdJoint::Type_Prismatic, "", true, false, "a_copy", ""},
      {"mouse joints keep their links", EdJoint::Type_Mouse, "b", true, true, "a", "b"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new level, so copies from the case before cannot be found by their
    // ids.
    Levels::list.assign(1, Level());
    EdObj& a = AddObj("a", 0, 0);
    EdObj& b = AddObj("b", 100, 0);
    auto joint = AddJoint("j", c.kind, "a", c.link1);
    std::vector<EditableObjectBase*> selection;
    // The joint goes between its two objects, so b is copied after the joint that links to it.
    // This is the order that would fail if joints were relinked while copying.
    if (c.withA) selection.push_back(&a);
    selection.push_back(joint.get());
    if (c.withB) selection.push_back(&b);
    DuplicateSelection(selection);
    // The source is joint 0 and its copy joint 1; the assert guards the index below.
    ASSERT_EQ(level().joints.size(), 2u) << c.what;
    const EdJoint& copy = *level().joints[1];
    // A link moves to the copy of its object if that object was in the selection, and otherwise
    // stays on the original. With only a selected, "a" becomes "a_copy" while "b" stays "b". An
    // empty name, the fixed world, stays empty.
    EXPECT_EQ(copy.obj0Name, c.want0) << c.what;
    EXPECT_EQ(copy.obj1Name, c.want1) << c.what;
    EXPECT_EQ(joint->obj0Name, "a") << c.what << ": the source keeps its links";
    // The duplicate is moved by 32, and rev_pos moves with it in each case, whatever the kind.
    EXPECT_EQ(copy.rev_pos.x, 32) << c.what;
  }
}

TEST_F(EdJointTest, LookupsWithoutALevelFindNothing) {
  AddObj("a", 0, 0);
  // The list holds one level, so index 3 is past its end. The lookups must give null there and not
  // read beyond the list.
  PhysEditor::currentLevel = 3;
  EXPECT_EQ(PhysEditor::GetInstanceById("a"), nullptr);
  EXPECT_EQ(PhysEditor::GetAnyObjectById("a"), nullptr);
  PhysEditor::currentLevel = 0;
  // With a valid index the same object is found again, which shows that the nulls above came from
  // the index alone.
  EXPECT_NE(PhysEditor::GetAnyObjectById("a"), nullptr);
}

}  // namespace
