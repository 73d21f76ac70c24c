/*
 * Keeps a tree of display objects: placement, adding and removing with events, hit testing, input
 * delivery and drawing. A parent owns its children through shared pointers, while a child holds a
 * plain pointer back, which the container code keeps in step. Input comes in at the Stage, which
 * picks a target and dispatches to it. Drawing goes down from the Stage through renderTree, each
 * object joining its matrix and colour to its parent's. renderIfChanged stands in front of
 * renderTo and compares what the tree would draw with what it last drew, so code that alters the
 * tree's look must call MarkDrawChanged.
 */
#include "platform/Display.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Bitmap.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/MovieClip.h"
#include "platform/Raster.h"
#include "platform/WorkerPool.h"

namespace pf {
namespace {
constexpr double kPi = 3.14159265358979323846;

std::vector<Stage*>& Stages() {
  static std::vector<Stage*> stages;
  return stages;
}

std::function<void(DisplayObject&)>& OnStageHook() {
  static std::function<void(DisplayObject&)> hook;
  return hook;
}

// Sends a non-bubbling event to obj and everything below it, parents first.
void BroadcastDown(DisplayObject& obj, std::string_view type) {
  auto keep = obj.shared_from_this();
  if (type == EventType::ADDED_TO_STAGE && OnStageHook()) OnStageHook()(obj);
  Event e(type);
  obj.dispatchEvent(e);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj)) {
    auto kids = c->children();
    for (auto& k : kids)
      if (k->parent() == c) BroadcastDown(*k, type);
  }
}
}  // namespace

std::uint64_t NextDrawVersion() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
std::atomic<std::uint64_t> g_drawChanges{0};
}

// Readers only ask whether the count moved: a needless mark costs renderIfChanged one walk of the
// tree, while a missing one lets it return early and leave the old picture standing.
void MarkDrawChanged() { g_drawChanges.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t DrawChanges() { return g_drawChanges.load(std::memory_order_relaxed); }

// Writes the length, then the bytes in words of eight, the last filled up with zeros: 11 bytes
// give 11, one full word and one with 3 bytes and 5 zeros. The length tells the filling from real
// zero bytes.
void DrawState::add(std::string_view text) {
  add(std::uint64_t(text.size()));
  for (std::size_t i = 0; i < text.size(); i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + i, std::min<std::size_t>(8, text.size() - i));
    add(w);
  }
}

// Null is written as 0 and not remembered. Other bitmaps are also kept with their version, so
// bitmapsUnchanged can ask them again later without a walk of the tree.
void DrawState::add(const BitmapData* bitmap) {
  const std::uint64_t v = bitmap ? bitmap->version() : 0;
  add(v);
  if (bitmap) bitmaps_.emplace_back(bitmap, v);
}

bool DrawState::bitmapsUnchanged() const {
  for (const auto& [bitmap, v] : bitmaps_)
    if (bitmap->version() != v) return false;
  return true;
}

// ---------------------------------------------------------------- object

DisplayObject::DisplayObject() : serial_(NextDrawVersion()) {}
DisplayObject::~DisplayObject() = default;

// Children may live on through other shared pointers, so their plain parent_ pointers are cleared
// before they dangle. No REMOVED events go out here.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (const auto& child : children_)
    if (child && child->parent_ == this) child->parent_ = nullptr;
}

// Rebuilds the linear terms from scale and rotation and leaves tx and ty alone. No skew is among
// the inputs, so one brought in by setMatrix is gone after the next scale or rotation setter.
void DisplayObject::recomputeMatrix() {
  double r = rotation_ * kPi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  matrix_.a = scaleX_ * cs;
  matrix_.b = scaleX_ * sn;
  matrix_.c = -scaleY_ * sn;
  matrix_.d = scaleY_ * cs;
  MarkDrawChanged();
}

void DisplayObject::setScaleX(double v) {
  scaleX_ = v;
  recomputeMatrix();
}

void DisplayObject::setScaleY(double v) {
  scaleY_ = v;
  recomputeMatrix();
}

void DisplayObject::setRotation(double degrees) {
  // Kept in -180..180 as a player of authored clips expects.
  double d = std::fmod(degrees, 360.0);
  // fmod keeps the sign and leaves less than a full turn, so one step is enough: 270 becomes -90,
  // -190 becomes 170. A NaN passes both comparisons and is stored as 0.
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  rotation_ = std::isfinite(d) ? d : 0;
  recomputeMatrix();
}

// Stores the matrix as given and works out scale and rotation for later setters to build on. Axis
// lengths carry no sign, so a mirrored matrix (negative determinant) puts it on scaleY_: a = -1, d
// = 1 becomes scaleX_ 1, scaleY_ -1, rotation 180, from which recomputeMatrix gets the same matrix
// back.
void DisplayObject::setMatrix(const Matrix& m) {
  if (!(matrix_ == m)) MarkDrawChanged();
  matrix_ = m;
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
  rotation_ = std::atan2(m.b, m.a) * 180.0 / kPi;
}

double DisplayObject::width() const { return matrix_.transformRect(localBounds(true)).width; }
double DisplayObject::height() const { return matrix_.transformRect(localBounds(true)).height; }

// Scales against the local, unturned width: 50 wide locally and asked for 100 gives scaleX_ 2. An
// object without width stays as it is, since no scale could widen it.
void DisplayObject::setWidth(double w) {
  double lw = localBounds(true).width;
  if (lw > 0) setScaleX(w / lw);
}

void DisplayObject::setHeight(double h) {
  double lh = localBounds(true).height;
  if (lh > 0) setScaleY(h / lh);
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix_;
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->matrix_);
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(Point p) const {
  Matrix m = concatenatedMatrix();
  // A zero scale anywhere up the chain leaves no inverse, and callers then get the origin.
  if (!m.invert()) return {0, 0};
  return m.transformPoint(p);
}

Rectangle DisplayObject::localBounds(bool) const { return {}; }

// Goes up through this object's chain, then down through the inverse of space's. Without a space
// the result is in local coordinates; with one that has no inverse it stays in the root's.
Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
  Matrix m = concatenatedMatrix();
  if (space) {
    Matrix inv = space->concatenatedMatrix();
    if (inv.invert()) m.concat(inv);
  } else {
    m = Matrix{};
  }
  return m.transformRect(localBounds(true));
}

Rectangle DisplayObject::getRect(const DisplayObject* space) const {
  Matrix m{};
  if (space) {
    m = concatenatedMatrix();
    Matrix inv = space->concatenatedMatrix();
    if (inv.invert()) m.concat(inv);
  }
  return m.transformRect(localBounds(false));
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  Matrix inv = concatenatedMatrix();
  if (!inv.invert()) return false;
  Point p = inv.transformPoint({stageX, stageY});
  if (shapeFlag) return hitTestLocal(p.x, p.y);
  return localBounds(true).contains(p.x, p.y);
}

bool DisplayObject::hitTestLocal(double lx, double ly) const { return localBounds(true).contains(lx, ly); }

void DisplayObject::renderTree(RenderContext& rc, const Matrix& parentWorld, const ColorTransform& parentCt) {
  if (!visible || !(alpha > 0)) return;
  Matrix world = matrix_.then(parentWorld);
  ColorTransform own = colorTransform;
  own.alphaMultiplier *= alpha;
  ColorTransform ct = own.then(parentCt);
  // Filters need the finished picture, and a container's blend mode applies to its children as one
  // picture, so both go through a layer. A leaf can blend as it is drawn; rc is shared with its
  // siblings, which is why rc.blend is put back afterwards.
  if (!filters.empty() || (blendMode != BlendMode::Normal && isContainer())) {
    renderLayered(rc, world, ct);
    return;
  }
  BlendMode saved = rc.blend;
  rc.blend = blendMode;
  render(rc, world, ct);
  rc.blend = saved;
}

void DisplayObject::renderLayered(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  const Rectangle box = GrownByFilters(world.transformRect(localBounds(true)), filters);
  // A group's alpha is applied once to the finished picture.
  ColorTransform inner = ct, outer;
  // With Layer, two overlapping children in a group at alpha 0.5 are drawn at full strength inside
  // and the result once at 0.5, so the lower one does not show through the upper. Other modes, or
  // an alpha offset, leave the alpha on the children.
  if (blendMode == BlendMode::Layer && ct.alphaOffset == 0) {
    outer.alphaMultiplier = ct.alphaMultiplier;
    inner.alphaMultiplier = 1;
  }
  raster::ThroughLayer(rc.direct(), box, rc.clip, &outer, blendMode,
                       [&](BitmapData& layer, const Matrix& shift) {
                         RenderContext sub{layer, layer.rect(), rc.smoothing, BlendMode::Normal, rc.cacheArt};
                         // Calls render and not renderTree, which would apply the object's matrix
                         // and alpha a second time and come straight back here. The filters follow
                         // in list order, before the layer is blended onto the target.
                         render(sub, world.then(shift), inner);
                         for (auto& f : filters) ApplyFilter(layer, f);
                       });
}

void DisplayObject::render(RenderContext&, const Matrix&, const ColorTransform&) {}

// Writes what the object's look depends on as a run of words to compare with an earlier run. A new
// property that affects rendering has to be added here, or its changes may go unnoticed.
void DisplayObject::writeDrawState(DrawState& out) const {
  out.add(serial_);
  // renderTree draws nothing else of a hidden object.
  out.add(visible);
  out.add(alpha);
  if (!visible || !(alpha > 0)) return;
  for (double v : {matrix_.a, matrix_.b, matrix_.c, matrix_.d, matrix_.tx, matrix_.ty}) out.add(v);
  const ColorTransform& t = colorTransform;
  for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier, t.redOffset,
                   t.greenOffset, t.blueOffset, t.alphaOffset})
    out.add(v);
  out.add(int(blendMode));
  out.add(std::uint64_t(filters.size()));
  for (const BitmapFilter& f : filters) {
    out.add(std::uint64_t(f.index()));
    if (const auto* d = std::get_if<DropShadowFilter>(&f)) {
      for (double v : {d->distance, d->angle, d->alpha, d->blurX, d->blurY, d->strength}) out.add(v);
      out.add(d->color);
      out.add(d->quality);
    } else if (const auto* c = std::get_if<ColorMatrixFilter>(&f)) {
      for (double v : c->matrix) out.add(v);
    }
  }
  writeContentState(out);
}

// ---------------------------------------------------------------- container

DisplayObject* DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  return addChildAt(std::move(child), numChildren());
}

// The index counts places after the child has been taken out of its old one: with three children,
// moving the first to index 3 finds two left, is clamped to 2 and ends on top. Null, the container
// itself or an ancestor is refused and handed back.
DisplayObject* DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child || child.get() == this) return child.get();
  // A container cannot hold one of its own ancestors.
  if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()))
    if (asContainer->contains(this)) return child.get();
  DisplayObject* raw = child.get();
  MarkDrawChanged();
  if (raw->parent_ == this) {
    auto it = std::find(children_.begin(), children_.end(), child);
    children_.erase(it);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    return raw;
  }
  // The old parent sends its REMOVED events first; their listeners may change this list too, so
  // the index is clamped only afterwards. The child parameter keeps the object alive in between.
  if (raw->parent_) raw->parent_->removeChild(raw);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  raw->parent_ = this;
  Event added(EventType::ADDED, true);
  raw->dispatchEvent(added);
  // An ADDED listener may have moved the child away again, and then the stage event is no longer
  // this call's to send.
  if (raw->parent_ == this && stage()) BroadcastDown(*raw, EventType::ADDED_TO_STAGE);
  return raw;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  std::shared_ptr<DisplayObject> child = children_[index];
  // The events go out while the child is still in place, so listeners can still reach its parent
  // and stage. The local pointer keeps it alive through them and is what the caller receives.
  Event removed(EventType::REMOVED, true);
  child->dispatchEvent(removed);
  if (stage()) BroadcastDown(*child, EventType::REMOVED_FROM_STAGE);
  // Listeners may have moved it already.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    MarkDrawChanged();
  }
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name == name) return c.get();
  return nullptr;
}

// Takes one name per round: "menu.ok" finds menu here, then ok inside it. A name not found, or one
// that is no container though more path follows, gives null.
DisplayObject* DisplayObjectContainer::getChildByPath(std::string_view path) const {
  const DisplayObjectContainer* at = this;
  DisplayObject* found = nullptr;
  while (true) {
    std::size_t dot = path.find('.');
    found = at->getChildByName(path.substr(0, dot));
    if (!found || dot == std::string_view::npos) return found;
    at = dynamic_cast<const DisplayObjectContainer*>(found);
    if (!at) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); i++)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  int i = getChildIndex(child);
  if (i < 0) return;
  auto keep = children_[i];
  MarkDrawChanged();
  children_.erase(children_.begin() + i);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent()) {
    if (o == this) return true;
  }
  return false;
}

// Hidden children count as well. A turned child adds the upright box around its own box, so the
// result can be larger than what is drawn.
Rectangle DisplayObjectContainer::localBounds(bool withStrokes) const {
  Rectangle r = ownBounds(withStrokes);
  for (auto& c : children_) {
    Rectangle cb = c->matrix().transformRect(c->localBounds(withStrokes));
    r = r.unionWith(cb);
  }
  return r;
}

bool DisplayObjectContainer::hitTestLocal(double lx, double ly) const {
  for (auto& c : children_) {
    if (!c->visible) continue;
    Matrix inv = c->matrix();
    if (!inv.invert()) continue;
    Point p = inv.transformPoint({lx, ly});
    if (c->hitTestLocal(p.x, p.y)) return true;
  }
  return ownHit(lx, ly);
}

void DisplayObjectContainer::writeContentState(DrawState& out) const {
  writeOwnState(out);
  out.add(std::uint64_t(children_.size()));
  for (const auto& c : children_) c->writeDrawState(out);
}

void DisplayObjectContainer::render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  renderOwn(rc, world, ct);
  auto kids = children_;  // a child's drawing may not change the list, but be safe
  for (auto& c : kids) c->renderTree(rc, world, ct);
}

// ---------------------------------------------------------------- sprite

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Graphics& Sprite::graphics() {
  if (!graphics_) graphics_ = std::make_unique<Graphics>();
  return *graphics_;
}

Rectangle Sprite::ownBounds(bool withStrokes) const {
  return graphics_ ? graphics_->bounds(withStrokes) : Rectangle{};
}

bool Sprite::ownHit(double lx, double ly) const { return graphics_ && graphics_->hitTest(lx, ly); }

void Sprite::renderOwn(RenderContext& rc, const Matrix& world, const ColorTransform& ct) {
  if (graphics_) graphics_->render(rc, world, ct);
}

void Sprite::writeOwnState(DrawState& out) const {
  out.add(graphics_ != nullptr);
  if (graphics_) graphics_->writeDrawState(out);
}

// ---------------------------------------------------------------- stage

Stage::Stage(int width, int height) : width_(width), height_(height) {
  Stages().push_back(this);
  // Playing clips move on before the enter-frame broadcast; the actions of
  // the frames they reached run after it.
  auto pending = std::make_shared<std::vector<MovieClip::PendingAction>>();
  // The two hooks share one list, which the first fills and the second runs. Added in the
  // constructor, they come ahead of hooks added later.
  addFrameHook(FramePhase::BeforeEnterFrame,
               [this, pending] { MovieClip::AdvanceTimelines(*this, *pending); });
  addFrameHook(FramePhase::AfterEnterFrame, [pending] { MovieClip::RunFrameActions(*pending); });
}

Stage::~Stage() { std::erase(Stages(), this); }

Stage* Stage::Current() { return Stages().empty() ? nullptr : Stages().back(); }

void Stage::SetOnStageHook(std::function<void(DisplayObject&)> hook) { OnStageHook() = std::move(hook); }

DisplayObject* Stage::focus() const { return focus_.lock().get(); }

// Focus on the stage itself is kept as no focus and gets no FOCUS_IN. During FOCUS_OUT focus()
// still returns the old object; FOCUS_IN comes once the new one is stored.
void Stage::setFocus(DisplayObject* obj) {
  DisplayObject* old = focus();
  if (old == obj) return;
  MarkDrawChanged();  // a focused input field shows its selection
  if (old) {
    Event out(EventType::FOCUS_OUT, true);
    old->dispatchEvent(out);
  }
  if (obj && obj != this)
    focus_ = obj->weak_from_this();
  else
    focus_.reset();
  if (obj && obj != this) {
    Event in(EventType::FOCUS_IN, true);
    obj->dispatchEvent(in);
  }
}

// A focused object that has left this stage no longer gets keys; they go to the stage instead.
// deliverText drops the text in that case.
void Stage::deliverKey(bool down, int keyCode, bool shift, bool ctrl) {
  auto target = focus_.lock();
  DisplayObject* t = (target && target->stage() == this) ? target.get() : this;
  KeyboardEvent e(down ? EventType::KEY_DOWN : EventType::KEY_UP, keyCode);
  e.shiftKey = shift;
  e.ctrlKey = ctrl;
  t->dispatchEvent(e);
}

void Stage::deliverText(const std::string& text) {
  auto target = focus_.lock();
  if (!target || target->stage() != this) return;
  TextEvent e(EventType::TEXT_INPUT, text);
  target->dispatchEvent(e);
}

namespace {
// The deepest enabled interactive object under a point of obj's parent
// space, or null when the subtree offers none there.
DisplayObject* Pick(DisplayObject& obj, Point stagePt) {
  if (!obj.visible) return nullptr;
  Matrix inv = obj.concatenatedMatrix();
  if (!inv.invert()) return nullptr;
  Point local = inv.transformPoint(stagePt);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj)) {
    if (c->mouseChildren) {
      auto kids = c->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (DisplayObject* t = Pick(**it, stagePt)) return t;
    }
    // Reached when no child took the point. The container's hit test includes its children, so a
    // press on a child with mouseEnabled off goes to the container, provided that is enabled.
    if (c->mouseEnabled && c->hitTestLocal(local.x, local.y)) return c;
    return nullptr;
  }
  if (obj.isInteractive() && obj.mouseEnabled && obj.hitTestLocal(local.x, local.y)) return &obj;
  return nullptr;
}

void DispatchMouse(DisplayObject* target, std::string_view type, bool bubbles, double x, double y,
                   bool buttonDown, DisplayObject* related = nullptr, int delta = 0) {
  MouseEvent e(type, bubbles, x, y);
  Point local = target->globalToLocal({x, y});
  e.localX = local.x;
  e.localY = local.y;
  e.buttonDown = buttonDown;
  e.relatedObject = related;
  e.delta = delta;
  target->dispatchEvent(e);
}
}  // namespace

DisplayObject* Stage::mouseTarget(double x, double y) {
  auto kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (DisplayObject* t = Pick(**it, {x, y})) return t;
  return this;
}

// Moving from one button to its neighbour in a panel sends MOUSE_OUT and ROLL_OUT to the first,
// then MOUSE_OVER and ROLL_OVER to the second; the panel is in both chains and gets no roll event.
// The chains hold their objects alive, since a listener may remove some of them.
void Stage::updateHover(DisplayObject* target, double x, double y) {
  auto old = hover_.lock();
  if (old.get() == target) return;
  auto keepNew = target->shared_from_this();
  // Chains from each object up to the stage.
  auto chain = [](DisplayObject* o) {
    std::vector<std::shared_ptr<DisplayObject>> v;
    for (; o; o = o->parent()) v.push_back(o->shared_from_this());
    return v;
  };
  auto oldChain = old ? chain(old.get()) : std::vector<std::shared_ptr<DisplayObject>>{};
  auto newChain = chain(target);
  auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& v, DisplayObject* o) {
    return std::any_of(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
  };
  hover_ = keepNew;
  if (old) {
    DispatchMouse(old.get(), EventType::MOUSE_OUT, true, x, y, buttonDown_, target);
    for (auto& o : oldChain)
      if (!inChain(newChain, o.get()))
        DispatchMouse(o.get(), EventType::ROLL_OUT, false, x, y, buttonDown_, target);
  }
  DispatchMouse(target, EventType::MOUSE_OVER, true, x, y, buttonDown_, old.get());
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, it->get()))
      DispatchMouse(it->get(), EventType::ROLL_OVER, false, x, y, buttonDown_, old.get());
}

void Stage::deliverMouseMove(double x, double y) {
  mouseX_ = x;
  mouseY_ = y;
  DisplayObject* t = mouseTarget(x, y);
  auto keep = t->shared_from_this();
  updateHover(t, x, y);
  DispatchMouse(t, EventType::MOUSE_MOVE, true, x, y, buttonDown_);
}

void Stage::deliverMouseButton(bool down, double x, double y) {
  mouseX_ = x;
  mouseY_ = y;
  buttonDown_ = down;
  DisplayObject* t = mouseTarget(x, y);
  auto keep = t->shared_from_this();
  updateHover(t, x, y);
  if (down) {
    pressTarget_ = keep;
    DispatchMouse(t, EventType::MOUSE_DOWN, true, x, y, true);
  } else {
    DispatchMouse(t, EventType::MOUSE_UP, true, x, y, false);
    // A click needs press and release on the same object. pressTarget_ is weak, so one destroyed
    // in between gives null and matches nothing, and the target must still be on this stage after
    // the MOUSE_UP listeners have run.
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    if (pressed.get() == t && t->stage() == this) DispatchMouse(t, EventType::CLICK, true, x, y, false);
  }
}

void Stage::deliverMouseWheel(int delta, double x, double y) {
  DisplayObject* t = mouseTarget(x, y);
  auto keep = t->shared_from_this();
  DispatchMouse(t, EventType::MOUSE_WHEEL, true, x, y, buttonDown_, nullptr, delta);
}

void Stage::addFrameHook(FramePhase phase, Hook hook) { hooks_[size_t(phase)].push_back(std::move(hook)); }

// A hook must not add another to the phase being run: that can reallocate the vector under the
// loop.
void Stage::advanceFrame() {
  for (auto& h : hooks_[size_t(FramePhase::BeforeEnterFrame)]) h();
  EventDispatcher::BroadcastEnterFrame();
  for (auto& h : hooks_[size_t(FramePhase::AfterEnterFrame)]) h();
  EventDispatcher::BroadcastExitFrame();
}

namespace {

// Drawn exactly as its own pixels: shown, not moved, scaled or turned, at
// full strength, untinted, blended normally and unfiltered.
bool DrawnAsIs(const DisplayObject& o) {
  return o.visible && o.alpha == 1 && o.matrix() == Matrix{} && o.colorTransform->isIdentity() &&
         o.blendMode == BlendMode::Normal && o.filters.empty();
}

// The topmost object covering w x h in c's subtree, searched from the top
// of the drawing order down, with the containers down to it.
bool FindCover(const DisplayObjectContainer& c, int w, int h, std::vector<DisplayObject*>& path) {
  const auto& kids = c.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& o = **it;
    if (!DrawnAsIs(o)) continue;
    if (o.isContainer()) {
      if (FindCover(static_cast<const DisplayObjectContainer&>(o), w, h, path)) {
        path.push_back(&o);
        return true;
      }
      continue;
    }
    auto* b = dynamic_cast<const Bitmap*>(&o);
    // The chain down to it is all identity, so its top-left lies on the stage's origin and being
    // at least as large is enough. Whether it is opaque is found out only while copying.
    if (b && b->bitmapData && b->bitmapData->width() >= w && b->bitmapData->height() >= h) {
      path.push_back(&o);
      return true;
    }
  }
  return false;
}

// Copies the top-left of src into dst; false (dst then holds part of it)
// when a copied pixel is not opaque.
bool CopyOpaque(const BitmapData& src, BitmapData& dst) {
  dst.data();
  return raster::CopyOpaqueRows(src, dst, 0, dst.height());
}

}  // namespace

bool Stage::findCover(std::vector<DisplayObject*>& path) {
  path.clear();
  if (!FindCover(*this, width_, height_, path)) return false;
  // FindCover adds the bitmap first and then its containers going up; with the stage added and the
  // order turned, the path runs from the stage to the bitmap.
  path.push_back(this);
  std::reverse(path.begin(), path.end());
  return true;
}

void Stage::renderTo(BitmapData& frame) {
  RenderContext rc{frame, frame.rect(), quality != "low"};
  ColorTransform none;
  if (straightCompose && frame.width() == width_ && frame.height() == height_ && findCover(coverPath_)) {
    // Everything drawn before the cover lies under it; draw what follows,
    // from its later siblings up to the stage's. On several threads the
    // copy and the bitmaps drawn over it are recorded and painted in bands.
    const std::shared_ptr<BitmapData>& cover = static_cast<Bitmap*>(coverPath_.back())->bitmapData;
    DrawList list;
    if (bandedCompose && WorkerPool::Threads() > 1) {
      list.cover(cover);
      rc.list = &list;
    }
    if (rc.list || CopyOpaque(*cover, frame)) {
      // For a path of stage, world, screen the first round draws what stands above screen within
      // world, the second what stands above world on the stage: the usual drawing order. Identity
      // and no tint are the right start, because FindCover accepts only containers drawn as they
      // are.
      for (std::size_t i = coverPath_.size() - 1; i > 0; i--) {
        auto* parent = static_cast<DisplayObjectContainer*>(coverPath_[i - 1]);
        int at = parent->getChildIndex(coverPath_[i]);
        if (at < 0 || at + 1 >= parent->numChildren()) continue;
        std::vector<std::shared_ptr<DisplayObject>> later(parent->children().begin() + at + 1,
                                                          parent->children().end());
        for (auto& c : later) c->renderTree(rc, Matrix{}, none);
      }
      // Whether a recorded cover held is asked only after the drawing. If it did not, the fill
      // below wipes whatever has been painted so far, as it does after a copy that stopped
      // partway.
      rc.direct();
      if (list.coverHeld()) return;
      rc.list = nullptr;  // the cover shows through: the whole tree, straight
    }
  }
  frame.fillRect(frame.rect(), color);
  auto kids = children();
  for (auto& c : kids) c->renderTree(rc, Matrix{}, none);
}

namespace {
// Whether every frame the tree claims unchanged is walked all the same, and
// a change found then stops the program (tests: TW_CHECK_UNCHANGED set).
bool CheckingUnchanged() {
  static const bool on = std::getenv("TW_CHECK_UNCHANGED") != nullptr;
  return on;
}

[[noreturn]] void UnmarkedChange() {
  std::fprintf(stderr, "trundlewick: the tree changed without marking it (MarkDrawChanged)\n");
  std::abort();
}
}  // namespace

bool Stage::renderIfChanged(BitmapData& frame) {
  // Taken before the walk and stored as walkedAt_ after the drawing, so a mark made while drawing
  // leaves the two unequal and the next call walks again.
  const std::uint64_t seen = DrawChanges();
  next_.clear();
  next_.add(width_);
  next_.add(height_);
  next_.add(frame.width());
  next_.add(frame.height());
  next_.add(color);
  next_.add(quality);
  next_.add(straightCompose);
  // The same bitmap at the version left by the last drawing: anything else written into it since
  // makes the old pixels useless as a base.
  const bool sameFrame = drawnInto_ == &frame && drawnVersion_ == frame.version();
  // Nothing anything is drawn from has changed since the last walk: no walk.
  const bool unchanged = sameFrame && piecesValid_ && seen == walkedAt_ && next_ == drawn_ &&
                         drawnPieces_.words.bitmapsUnchanged();
  if (unchanged && !CheckingUnchanged()) return false;
  // The covering bitmap of the last picture drawn on since (the screen
  // bitmap in play) changes the whole stage: no words or pieces to compare.
  // The next picture is then drawn whole too.
  if (straightCompose && frame.width() == width_ && frame.height() == height_ && findCover(coverPath_)) {
    const BitmapData* cover = static_cast<Bitmap*>(coverPath_.back())->bitmapData.get();
    const bool changed = cover == coverDrawn_ && cover->version() != coverDrawnVersion_;
    coverDrawn_ = cover;
    coverDrawnVersion_ = cover->version();
    if (changed) {
      if (unchanged) UnmarkedChange();
      renderTo(frame);
      areas_.assign(1, Rectangle{0, 0, double(frame.width()), double(frame.height())});
      // Without valid pieces the next call cannot return early. Say the cover changes in calls 1
      // and 2 and then rests: those two draw whole without a walk, call 3 walks and draws whole,
      // and call 4 is the first that can report no change.
      drawn_.clear();
      piecesValid_ = false;
      drawnInto_ = &frame;
      drawnVersion_ = frame.version();
      return true;
    }
  } else {
    // Forgotten, so a cover that returns later is not measured against an old version.
    coverDrawn_ = nullptr;
  }
  // The stage's own transform and colour play no part in its drawing; the
  // pieces hold all the rest, so one walk both tests and finds the change.
  nextPieces_.clear();
  ColorTransform none;
  for (const auto& c : children_) collectPieces(*c, Matrix{}, none, nextPieces_);
  const bool sameHeader = next_ == drawn_;
  if (sameFrame && sameHeader && piecesValid_ && SamePieces(drawnPieces_, nextPieces_)) {
    // Marked but looking the same, such as an object moved and moved back: the count is stored so
    // that the next call can skip the walk. areas_ stays as it was.
    walkedAt_ = seen;
    return false;
  }
  if (unchanged) UnmarkedChange();
  // Painting only the changed areas relies on the rest of the old picture, so it needs the same
  // untouched frame, equal settings and valid pieces; changedAreas may still decline, and then
  // everything is drawn.
  areas_.clear();
  if (sameFrame && sameHeader && piecesValid_ && straightCompose && width_ == frame.width() &&
      height_ == frame.height() && changedAreas(drawnPieces_, nextPieces_, areas_)) {
    renderAreas(frame, nextPieces_, areas_);
  } else {
    renderTo(frame);
    areas_.assign(1, Rectangle{0, 0, double(frame.width()), double(frame.height())});
  }
  // Drawing may have brought art in; what was drawn is what the tree held
  // before it, so a change made while drawing shows next time.
  std::swap(drawn_, next_);
  std::swap(drawnPieces_, nextPieces_);
  piecesValid_ = true;
  walkedAt_ = seen;
  drawnInto_ = &frame;
  // Read after the drawing, so its own writes do not pass for someone else's next time.
  drawnVersion_ = frame.version();
  return true;
}

}  // namespace pf
