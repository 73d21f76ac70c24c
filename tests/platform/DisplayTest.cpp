// The display tree: child order, stage events, dispatch while listeners
// change, the enter-frame broadcast, and mouse targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Display.h"

namespace {

using pf::DisplayObject;
using pf::Sprite;
using pf::Stage;
namespace ET = pf::EventType;

std::shared_ptr<Sprite> Named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Names run from the bottom child to the top one, the order in which children() holds them.
std::vector<std::string> Names(const pf::DisplayObjectContainer& c) {
  std::vector<std::string> out;
  for (auto& k : c.children()) out.push_back(k->name);
  return out;
}

TEST(Container, ChildOrderAndReAdding) {
  auto root = Named("root");
  auto a = Named("a"), b = Named("b"), c = Named("c");
  root->addChild(a);
  root->addChild(b);
  root->addChild(c);
  root->addChild(a);  // re-adding moves to the top
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"b", "c", "a"}));
  // Index 0 is the bottom. Here "a" is already a child, so it is moved rather than added twice: b,
  // c, a becomes a, b, c.
  root->addChildAt(a, 0);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"a", "b", "c"}));
  // Moving "c" from index 2 to 0 shifts the other two up by one, which is why "a" is found at
  // index 1 below.
  root->setChildIndex(c.get(), 0);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(root->getChildByName("b"), b.get());
  EXPECT_EQ(root->getChildByName("zz"), nullptr);
  EXPECT_EQ(root->getChildIndex(a.get()), 1);

  // A child of another container leaves it.
  auto other = Named("other");
  // No removeChild comes first: adding to the new container has to take "b" out of the old one, or
  // it would be listed in both.
  other->addChild(b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(b->parent(), other.get());
  EXPECT_EQ(root->removeChild(b.get()), nullptr) << "not a child any more";

  // A container cannot take its own ancestor.
  a->addChild(other);
  // By now "other" sits in "a", which sits in "root". Taking "root" in would close a loop of
  // parents, and a walk up the tree would not end; the call must leave the tree as it was.
  other->addChild(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_TRUE(root->contains(b.get()));
  EXPECT_FALSE(b->parent()->contains(root.get()));
}

TEST(Container, AChildOutlivingItsContainerHasNoParent) {
  auto child = Named("child");
  {
    // The block holds the only owner of the box, so the box is destroyed at the closing brace
    // while the child lives on. Its parent pointer has to be cleared then, because the next
    // addChild looks at the old parent.
    auto box = Named("box");
    box->addChild(child);
    ASSERT_EQ(child->parent(), box.get());
  }
  EXPECT_EQ(child->parent(), nullptr);
  auto next = Named("next");
  next->addChild(child);  // no reach into the container that is gone
  EXPECT_EQ(Names(*next), (std::vector<std::string>{"child"}));
}

TEST(Container, StageEventsReachTheWholeSubtree) {
  auto stage = std::make_shared<Stage>();
  auto parent = Named("p"), child = Named("c");
  parent->addChild(child);
  std::vector<std::string> log;
  // Both objects write to one log, so it shows the order between them as well as the events: the
  // parent hears of the stage before its child, on the way in and on the way out.
  for (auto* o : {static_cast<DisplayObject*>(parent.get()), static_cast<DisplayObject*>(child.get())}) {
    o->addEventListener(ET::ADDED_TO_STAGE, [&log, o](pf::Event&) { log.push_back("+" + o->name); });
    o->addEventListener(ET::REMOVED_FROM_STAGE, [&log, o](pf::Event&) { log.push_back("-" + o->name); });
  }
  stage->addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"+p", "+c"}));
  EXPECT_EQ(child->stage(), stage.get());
  // Only the parent is removed, yet the child loses its stage too, since it belongs to the stage
  // through its parent.
  stage->removeChild(parent.get());
  EXPECT_EQ(log, (std::vector<std::string>{"+p", "+c", "-p", "-c"}));
  EXPECT_EQ(child->stage(), nullptr);
}

TEST(Container, ListenerMayDetachDuringAddedToStage) {
  auto stage = std::make_shared<Stage>();
  auto parent = Named("p"), a = Named("a"), b = Named("b");
  parent->addChild(a);
  parent->addChild(b);
  int bSeen = 0;
  // The parent's subtree is told in child order, so "a" hears first and takes "b" out before its
  // turn. A walk over the live child list must cope with that list shrinking under it.
  a->addEventListener(ET::ADDED_TO_STAGE, [&](pf::Event&) { parent->removeChild(b.get()); });
  b->addEventListener(ET::ADDED_TO_STAGE, [&](pf::Event&) { bSeen++; });
  stage->addChild(parent);
  EXPECT_EQ(bSeen, 0) << "a child detached before its turn is not on the stage";
  EXPECT_EQ(Names(*parent), std::vector<std::string>{"a"});
}

TEST(Dispatch, ListenersChangingDuringDispatch) {
  auto obj = Named("o");
  std::vector<std::string> log;
  // Declared ahead of the first listener, which captures it by reference. The id is filled in only
  // after that listener is registered, and is read when the event is dispatched.
  pf::ListenerId second = 0;
  obj->addEventListener("ping", [&](pf::Event&) {
    log.push_back("first");
    obj->removeEventListener(second);                                          // removed: not called
    obj->addEventListener("ping", [&](pf::Event&) { log.push_back("new"); });  // next time
  });
  second = obj->addEventListener("ping", [&](pf::Event&) { log.push_back("second"); });
  pf::Event e("ping");
  obj->dispatchEvent(e);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  log.clear();
  pf::Event again("ping");
  // The first listener runs again and registers one more "new", which again has to wait. That is
  // why the log holds a single "new" although two are registered by the end.
  obj->dispatchEvent(again);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "new"}));
}

TEST(Dispatch, ListenerMayDropTheLastReference) {
  // The inner pointer is the sprite's only owner, and the listener shares the holder around it.
  // Resetting it from inside the listener therefore drops the sprite while its own dispatch is
  // still running.
  auto holder = std::make_shared<std::shared_ptr<Sprite>>(Named("gone"));
  int after = 0;
  (*holder)->addEventListener("bye", [holder](pf::Event&) { holder->reset(); });
  (*holder)->addEventListener("bye", [&after](pf::Event&) { after++; });
  // A weak pointer watches the sprite without keeping it alive, so it can tell whether the
  // dispatch left an owner behind.
  std::weak_ptr<Sprite> weak = *holder;
  pf::Event e("bye");
  (*holder)->dispatchEvent(e);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(after, 0) << "nothing runs on a destroyed object";
}

TEST(Dispatch, BubblingAndStopping) {
  auto top = Named("top"), mid = Named("mid"), leaf = Named("leaf");
  top->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> log;
  // The event climbs from the leaf through "mid" towards "top". Stopping it at "mid" still lets
  // "mid" log itself, but "top" hears nothing.
  for (auto* o : {top.get(), mid.get(), leaf.get()})
    o->addEventListener("tap", [&log, o](pf::Event& e) {
      log.push_back(o->name);
      if (o->name == "mid") e.stopPropagation();
    });
  pf::Event bubbling("tap", true);
  leaf->dispatchEvent(bubbling);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid"}));
  log.clear();
  // Without the bubbling flag the event stays on its target, so "mid" is not asked at all.
  pf::Event flat("tap", false);
  leaf->dispatchEvent(flat);
  EXPECT_EQ(log, std::vector<std::string>{"leaf"});
}

TEST(EnterFrame, BroadcastToEveryListenerOnStageOrNot) {
  auto stage = std::make_shared<Stage>();
  // Only "on" is put on the stage. The other two have no parent, so the broadcast has to find its
  // listeners in some other way than by walking the tree.
  auto onStage = Named("on"), offStage = Named("off"), late = Named("late");
  stage->addChild(onStage);
  std::vector<std::string> log;
  bool added = false;
  onStage->addEventListener(ET::ENTER_FRAME, [&](pf::Event&) {
    log.push_back("on");
    // The flag keeps the second frame from registering another "late" listener, which would put
    // "late" in the log more than once in later frames.
    if (!added) late->addEventListener(ET::ENTER_FRAME, [&](pf::Event&) { log.push_back("late"); });
    added = true;
  });
  pf::ListenerId offId =
      offStage->addEventListener(ET::ENTER_FRAME, [&](pf::Event&) { log.push_back("off"); });
  stage->advanceFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off"})) << "one added now waits for the next frame";
  log.clear();
  offStage->removeEventListener(offId);
  stage->advanceFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"on", "late"}));
  log.clear();
  // This is the sprite's last owner. The broadcast must not hold on to its listener, which would
  // otherwise still be called in the next frame.
  late.reset();  // a destroyed listener drops out
  onStage->removeEventListeners(ET::ENTER_FRAME);
  stage->advanceFrame();
  EXPECT_TRUE(log.empty());
}

TEST(EnterFrame, HooksRunAroundTheBroadcast) {
  auto stage = std::make_shared<Stage>();
  std::vector<std::string> log;
  // The hooks are added in the reverse of the order they should run in, so the log shows that the
  // phase decides and not the order of adding.
  stage->addFrameHook(pf::FramePhase::AfterEnterFrame, [&] { log.push_back("after"); });
  stage->addFrameHook(pf::FramePhase::BeforeEnterFrame, [&] { log.push_back("before"); });
  stage->addEventListener(ET::ENTER_FRAME, [&](pf::Event&) { log.push_back("frame"); });
  stage->advanceFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "frame", "after"}));
}

// A square of bitmap at (x, y) inside a sprite.
std::shared_ptr<Sprite> Square(const std::string& name, double x, double y, int size = 10) {
  // The bitmap fills the sprite from its own origin and is opaque throughout, so each point of the
  // square can be hit. The bitmap is what lies under the mouse, but the sprite around it is the
  // target reported.
  auto s = Named(name);
  s->addChild(std::make_shared<pf::Bitmap>(std::make_shared<pf::BitmapData>(size, size, true, 0xFFFFFFFF)));
  s->setX(x);
  s->setY(y);
  return s;
}

TEST(Mouse, TargetsTheTopmostEnabledObject) {
  auto stage = std::make_shared<Stage>();
  // "under" covers 0 to 20 both ways and "over" covers 5 to 15. So (7, 7) lies in both and (2, 2)
  // only in the lower one; where no square lies, the stage itself is the target.
  auto under = Square("under", 0, 0, 20), over = Square("over", 5, 5);
  stage->addChild(under);
  stage->addChild(over);
  EXPECT_EQ(stage->mouseTarget(7, 7), over.get());
  EXPECT_EQ(stage->mouseTarget(2, 2), under.get());
  EXPECT_EQ(stage->mouseTarget(100, 100), stage.get());
  // Both flags go off: one rules out the sprite as a target, the other rules out what is inside
  // it.
  over->mouseEnabled = false;
  over->mouseChildren = false;
  EXPECT_EQ(stage->mouseTarget(7, 7), under.get()) << "a disabled overlay lets clicks through";
  over->mouseEnabled = true;
  over->visible = false;
  EXPECT_EQ(stage->mouseTarget(7, 7), under.get());
  // Scaled and rotated: the hit test runs in the object's own space.
  under->setScaleX(2);
  // Doubled in x, the square reaches 40, and 35 maps back to 17.5 in its own space, inside its 20.
  EXPECT_EQ(stage->mouseTarget(35, 2), under.get());
  under->setRotation(90);
  // A quarter turn sends a local (x, y) to (-y, 2x) here. The point (-2, 5) therefore comes from
  // (2.5, 2), which is inside.
  EXPECT_EQ(stage->mouseTarget(-2, 5), under.get());
}

TEST(Mouse, ClickNeedsPressAndReleaseOnTheSameObject) {
  auto stage = std::make_shared<Stage>();
  auto a = Square("a", 0, 0), b = Square("b", 50, 0);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> log;
  for (auto* o : {a.get(), b.get()}) {
    o->addEventListener(ET::CLICK, [&log, o](pf::Event&) { log.push_back("click " + o->name); });
    o->addEventListener(ET::ROLL_OVER, [&log, o](pf::Event&) { log.push_back("over " + o->name); });
    o->addEventListener(ET::ROLL_OUT, [&log, o](pf::Event&) { log.push_back("out " + o->name); });
  }
  int stageDowns = 0;
  stage->addEventListener(ET::MOUSE_DOWN, [&](pf::Event&) { stageDowns++; });
  // Pressed on "a" and let go on "b", the first pair yields only the rolls. The second pair starts
  // and ends on "b", one pixel apart, and that makes the click.
  stage->deliverMouseButton(true, 5, 5);
  stage->deliverMouseButton(false, 55, 5);
  stage->deliverMouseButton(true, 55, 5);
  stage->deliverMouseButton(false, 56, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"over a", "out a", "over b", "click b"}));
  EXPECT_EQ(stageDowns, 2) << "presses bubble to the stage";
  // Added after the first two presses, so the count stays at 2 when the third one lands on "b".
  b->addEventListener(ET::MOUSE_DOWN, [](pf::Event& e) { e.stopPropagation(); });
  stage->deliverMouseButton(true, 55, 5);
  EXPECT_EQ(stageDowns, 2) << "a button that stops the press keeps it from the stage";
}

TEST(Mouse, KeysGoToTheFocus) {
  auto stage = std::make_shared<Stage>();
  auto field = Named("field");
  stage->addChild(field);
  int fieldKeys = 0, stageKeys = 0;
  field->addEventListener(ET::KEY_DOWN, [&](pf::Event&) { fieldKeys++; });
  stage->addEventListener(ET::KEY_DOWN, [&](pf::Event&) { stageKeys++; });
  // With no focus set, the key goes to the stage itself. The next one goes to the field and
  // bubbles, so the stage has counted two and the field one.
  stage->deliverKey(true, 65);
  stage->setFocus(field.get());
  stage->deliverKey(true, 65);
  EXPECT_EQ(fieldKeys, 1);
  EXPECT_EQ(stageKeys, 2) << "key events bubble from the focus to the stage";
  stage->removeChild(field.get());
  stage->deliverKey(true, 65);
  EXPECT_EQ(fieldKeys, 1) << "a focus that left the stage gets no keys";
}

TEST(Transform, MatrixFollowsTheProperties) {
  auto s = Square("s", 10, 20);
  s->setScaleX(2);
  s->setRotation(90);
  // The local point is scaled, turned, then moved: (1, 0) becomes (2, 0), then (0, 2), then (10,
  // 22). globalToLocal has to undo these steps in reverse.
  pf::Point p = s->localToGlobal({1, 0});
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 22, 1e-9);
  pf::Point back = s->globalToLocal(p);
  EXPECT_NEAR(back.x, 1, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  EXPECT_NEAR(s->width(), 10, 1e-9) << "turned a quarter: the scaled side stands upright";
  EXPECT_NEAR(s->height(), 20, 1e-9);
  // Angles are brought back into one turn: 450 - 360 = 90.
  s->setRotation(450);
  EXPECT_DOUBLE_EQ(s->rotation(), 90);
  pf::Matrix m;
  // A mirror in x equals a half turn with a mirror in y. The matrix is read back in that second
  // form, so scaleX comes out positive and the minus sign moves to scaleY.
  m.scale(-1, 3);
  s->setMatrix(m);
  EXPECT_DOUBLE_EQ(s->scaleX(), 1);
  EXPECT_DOUBLE_EQ(s->scaleY(), -3);
}

}  // namespace
