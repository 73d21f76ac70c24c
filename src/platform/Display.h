#pragma once
// The display tree: objects with a transform, containers with ordered
// children, and the stage at the root. Objects are shared: a container holds
// its children, and anyone may hold an object that is off the tree.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Events.h"
#include "platform/Filters.h"
#include "platform/Geom.h"

namespace pf {

class BitmapData;
class DisplayObjectContainer;
class Graphics;
class Stage;

enum class BlendMode { Normal, Add, Layer, Overlay, Multiply, Screen, Erase, Alpha };

// A new value on every call, shared by everything that counts versions of
// what it draws (bitmap pixels, vector drawings), so that no two contents
// ever carry the same version.
std::uint64_t NextDrawVersion();
// Counts the changes to what the tree is drawn from: every drawn property
// marks its change, bitmap pixels aside, which carry versions.
void MarkDrawChanged();
std::uint64_t DrawChanges();

// A drawn property: giving it a new value marks the change.
template <class T>
class Drawn {
 public:
  Drawn() = default;
  Drawn(const T& v) : v_(v) {}
  Drawn(const Drawn&) = default;
  Drawn& operator=(const Drawn& o) { return *this = o.v_; }
  Drawn& operator=(const T& v) {
    if (!(v_ == v)) {
      v_ = v;
      MarkDrawChanged();
    }
    return *this;
  }
  operator const T&() const { return v_; }
  const T& get() const { return v_; }
  const T* operator->() const { return &v_; }
  explicit operator int() const requires std::is_enum_v<T> { return int(v_); }
  // A list reads as the list.
  auto begin() const requires requires(const T& t) { t.begin(); }
  { return v_.begin(); }
  auto end() const requires requires(const T& t) { t.end(); }
  { return v_.end(); }
  bool empty() const requires requires(const T& t) { t.empty(); }
  { return v_.empty(); }
  std::size_t size() const requires requires(const T& t) { t.size(); }
  { return v_.size(); }
  decltype(auto) operator[](std::size_t i) const requires requires(const T& t) { t[i]; }
  { return v_[i]; }
  void clear() requires requires(T& t) { t.clear(); }
  {
    if (v_.empty()) return;
    v_.clear();
    MarkDrawChanged();
  }
  // For changing a part of it in place.
  T& edit() {
    MarkDrawChanged();
    return v_;
  }

 private:
  T v_{};
};

// The same for a shared object, reached through it as through the pointer.
template <class T>
class DrawnPtr {
 public:
  DrawnPtr() = default;
  DrawnPtr(std::shared_ptr<T> p) : p_(std::move(p)) {}
  DrawnPtr(std::nullptr_t) {}
  DrawnPtr(const DrawnPtr&) = default;
  DrawnPtr& operator=(const DrawnPtr& o) { return *this = o.p_; }
  DrawnPtr& operator=(std::shared_ptr<T> p) {
    if (p != p_) {
      p_ = std::move(p);
      MarkDrawChanged();
    }
    return *this;
  }
  DrawnPtr& operator=(std::nullptr_t) { return *this = std::shared_ptr<T>(); }
  operator const std::shared_ptr<T>&() const { return p_; }
  T* get() const { return p_.get(); }
  T* operator->() const { return p_.get(); }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return bool(p_); }
  bool operator==(const std::shared_ptr<T>& o) const { return p_ == o; }

 private:
  std::shared_ptr<T> p_;
};

// Everything a frame of the tree is drawn from, written as words: two
// frames with the same words draw the same picture.
class DrawState {
 public:
  void clear() {
    words_.clear();
    bitmaps_.clear();
  }
  void add(std::uint64_t v) { words_.push_back(v); }
  // Bit for bit, so that a NaN compares with itself.
  void add(double v) { words_.push_back(std::bit_cast<std::uint64_t>(v)); }
  void add(bool v) { words_.push_back(v ? 1 : 0); }
  void add(int v) { words_.push_back(std::uint64_t(std::int64_t(v))); }
  void add(std::uint32_t v) { words_.push_back(v); }
  void add(std::string_view text);
  // A bitmap's version (0 for none), and the bitmap kept with it: while no
  // change is marked, the bitmaps it was written from are still there.
  void add(const BitmapData* bitmap);
  bool operator==(const DrawState& o) const { return words_ == o.words_; }
  std::size_t size() const { return words_.size(); }
  const std::vector<std::uint64_t>& words() const { return words_; }
  // Whether every bitmap added holds the version it had then.
  bool bitmapsUnchanged() const;

 private:
  std::vector<std::uint64_t> words_;
  std::vector<std::pair<const BitmapData*, std::uint64_t>> bitmaps_;
};

// Where a frame of the tree is drawn.
class DrawList;

struct RenderContext {
  BitmapData& target;
  Rectangle clip;                       // in target pixels
  bool smoothing = true;                // the stage's quality
  BlendMode blend = BlendMode::Normal;  // how a leaf's pixels meet the target
  // Vector art may keep rasters between frames (the stage's drawing); a
  // one-off draw into a bitmap rasterises afresh.
  bool cacheArt = true;
  // Where bitmap draws are recorded while the stage composes in bands (the
  // clip is then the whole target); null draws straight into the target.
  DrawList* list = nullptr;

  // Draws a bitmap into the target within the clip, or records the draw.
  void draw(const std::shared_ptr<BitmapData>& src, const Matrix& m, const ColorTransform* ct,
            BlendMode blend, bool smoothing);
  // The target, for drawing straight into it: what was recorded is painted
  // first.
  BitmapData& direct();
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  std::string name;
  Drawn<bool> visible = true;
  Drawn<double> alpha = 1;  // multiplies colorTransform's alpha multiplier
  Drawn<ColorTransform> colorTransform;
  Drawn<BlendMode> blendMode = BlendMode::Normal;
  bool mouseEnabled = true;  // for interactive objects
  // Applied in order to the object's drawn picture.
  Drawn<std::vector<BitmapFilter>> filters;

  double x() const { return matrix_.tx; }
  double y() const { return matrix_.ty; }
  void setX(double v) {
    if (matrix_.tx == v) return;
    matrix_.tx = v;
    MarkDrawChanged();
  }
  void setY(double v) {
    if (matrix_.ty == v) return;
    matrix_.ty = v;
    MarkDrawChanged();
  }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }  // degrees
  void setScaleX(double v);
  void setScaleY(double v);
  void setRotation(double degrees);
  // Keeps x, y and the decomposed scale and rotation in step with m.
  const Matrix& matrix() const { return matrix_; }
  void setMatrix(const Matrix& m);

  // Size of the object's bounds in its parent's space; setting one scales.
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  DisplayObjectContainer* parent() const { return parent_; }
  Stage* stage() const;
  EventDispatcher* eventParent() const override;

  // Transform from this object's space to the stage's.
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // Bounds of the object's content in its own space; with strokes or
  // without (the geometric outline).
  virtual Rectangle localBounds(bool withStrokes) const;
  // Bounds in another object's space (null: this object's own).
  Rectangle getBounds(const DisplayObject* space) const;
  Rectangle getRect(const DisplayObject* space) const;

  // Whether a stage point falls on the object: its bounds, or with shapeFlag
  // its painted content.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  // The painted-content test in the object's own space.
  virtual bool hitTestLocal(double lx, double ly) const;
  // Whether drawing it through world, plainly, paints every pixel of area
  // (whole pixels) opaque; false where that is not known.
  virtual bool opaqueOver(const Matrix& /*world*/, const Rectangle& /*area*/, bool /*cacheArt*/) const {
    return false;
  }

  virtual bool isInteractive() const { return false; }
  virtual bool isContainer() const { return false; }

  // Draws the object and what it holds unless hidden; world is the
  // transform of the parent's space into the target, ct the parent's colour.
  void renderTree(RenderContext& rc, const Matrix& parentWorld, const ColorTransform& parentCt);
  // Draws the object's own content with its full transform and colour.
  virtual void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct);

  // Writes what renderTree draws from: the object's identity and drawn
  // properties, its own content and, for a container, its children's.
  void writeDrawState(DrawState& out) const;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  void recomputeMatrix();
  // What the object's own content is drawn from beyond the properties every
  // object has (a bitmap's pixels, a drawing, a text); a subclass that draws
  // writes it all.
  virtual void writeContentState(DrawState&) const {}
  // Draws through a layer of its own (filters, or a blend over a group).
  void renderLayered(RenderContext& rc, const Matrix& world, const ColorTransform& ct);

  Matrix matrix_;
  double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  DisplayObjectContainer* parent_ = nullptr;
  // Never shared by two objects, even one made where a freed one lay.
  std::uint64_t serial_;
};

class DisplayObjectContainer : public DisplayObject {
 public:
  // Children that outlive the container are left without a parent.
  ~DisplayObjectContainer() override;

  bool mouseChildren = true;

  bool isInteractive() const override { return true; }
  bool isContainer() const override { return true; }

  int numChildren() const { return int(children_.size()); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // Adding a child that is already here moves it to the top; a child of
  // another container leaves that one first. Returns the child.
  DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
  DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
  // Null when the object is not a child here.
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  void removeChildren();

  DisplayObject* getChildAt(int index) const;
  DisplayObject* getChildByName(std::string_view name) const;
  // A descendant by its names joined with dots ("inner.buttonName").
  DisplayObject* getChildByPath(std::string_view path) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when absent
  void setChildIndex(DisplayObject* child, int index);
  // True for the object itself and anything below it.
  bool contains(const DisplayObject* obj) const;

  Rectangle localBounds(bool withStrokes) const override;
  bool hitTestLocal(double lx, double ly) const override;
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override;

 protected:
  // A container's own painted content (a vector surface, say), drawn below
  // the children; none by default.
  virtual Rectangle ownBounds(bool /*withStrokes*/) const { return {}; }
  virtual bool ownHit(double /*lx*/, double /*ly*/) const { return false; }
  virtual void renderOwn(RenderContext&, const Matrix&, const ColorTransform&) {}
  // What the container draws itself is drawn from (renderOwn).
  virtual void writeOwnState(DrawState&) const {}
  // The children, after what the container draws itself.
  void writeContentState(DrawState& out) const override;

 private:
  friend class Stage;
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A container that may act as a button, with its own vector drawing below
// its children.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite();
  ~Sprite() override;

  bool buttonMode = false;
  bool useHandCursor = true;

  Graphics& graphics();

 protected:
  Rectangle ownBounds(bool withStrokes) const override;
  bool ownHit(double lx, double ly) const override;
  void renderOwn(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override;
  void writeOwnState(DrawState& out) const override;

 private:
  std::unique_ptr<Graphics> graphics_;
};

enum class FramePhase { BeforeEnterFrame, AfterEnterFrame, Count };

class Stage : public DisplayObjectContainer {
 public:
  Stage(int width = 640, int height = 480);
  ~Stage() override;

  // The newest stage alive (the program has one; tests make their own).
  static Stage* Current();

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  double frameRate = 30;
  std::string quality = "high";
  std::uint32_t color = 0xFF000000;

  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }

  // Key events go to the focus (the stage when none) and bubble up.
  DisplayObject* focus() const;
  void setFocus(DisplayObject* obj);

  // Input from the backend, between frames.
  void deliverKey(bool down, int keyCode, bool shift = false, bool ctrl = false);
  void deliverText(const std::string& text);
  void deliverMouseMove(double x, double y);
  void deliverMouseButton(bool down, double x, double y);
  void deliverMouseWheel(int delta, double x, double y);

  // The object a mouse event at this stage point goes to.
  DisplayObject* mouseTarget(double x, double y);

  // One displayed frame: the before-hooks (timelines advance), the
  // enter-frame broadcast, the after-hooks (frame actions), then the
  // exit-frame broadcast.
  void advanceFrame();
  // Composites the tree into the frame bitmap (the stage's size). When an
  // opaque bitmap covers the whole stage, drawn as it is, the frame starts as
  // a copy of it and only what lies above it is drawn, in bands of rows on
  // the worker pool (bitmaps recorded, other drawing painted as it comes).
  void renderTo(BitmapData& frame);
  // The same, unless nothing it draws from has changed since this frame
  // bitmap last got a picture from here: then the frame is left as it is.
  // True when it drew. Only the areas where something changed are drawn
  // again (each object's old and new bounds), with the pixels a whole
  // compose would give there.
  bool renderIfChanged(BitmapData& frame);
  // The areas of the frame the last renderIfChanged that drew went over,
  // in stage pixels; the whole stage when it composed all of it.
  const std::vector<Rectangle>& drawnAreas() const { return areas_; }
  // Off: every frame is cleared and the whole tree drawn (tests compare).
  bool straightCompose = true;
  // Off: the straight compose draws on the calling thread alone (tests
  // and benchmarks compare).
  bool bandedCompose = true;

  using Hook = std::function<void()>;
  void addFrameHook(FramePhase phase, Hook hook);

  // Called with each display object that enters the stage.
  static void SetOnStageHook(std::function<void(DisplayObject&)> hook);

 private:
  void updateHover(DisplayObject* target, double x, double y);
  // The topmost bitmap covering the stage and the containers down to it
  // (the stage first); false when none.
  bool findCover(std::vector<DisplayObject*>& path);

  int width_, height_;
  double mouseX_ = 0, mouseY_ = 0;
  bool buttonDown_ = false;
  std::weak_ptr<DisplayObject> focus_;
  std::weak_ptr<DisplayObject> hover_;
  std::weak_ptr<DisplayObject> pressTarget_;
  std::array<std::vector<Hook>, size_t(FramePhase::Count)> hooks_;
  std::vector<DisplayObject*> coverPath_;
  // The stage's size, colour and quality and the frame's size the last
  // picture renderIfChanged drew had, and the frame bitmap it went into as
  // it was left.
  DrawState drawn_, next_;
  const BitmapData* drawnInto_ = nullptr;
  std::uint64_t drawnVersion_ = 0;
  // The covering bitmap the last picture was drawn from, and its version.
  const BitmapData* coverDrawn_ = nullptr;
  std::uint64_t coverDrawnVersion_ = 0;

  // One piece of what a picture was drawn from: an object's own drawing, or
  // an object drawn through a layer with all it holds, with its words (its
  // transform and colour on the stage and its content) and its pixel box.
  struct Piece {
    enum class Kind { Own, Leaf, Layered };
    std::uint64_t key;
    int x0, y0, x1, y1;
    std::size_t begin, size;  // in the words
    Kind kind;
    // What draws it, as renderTree would, while the tree is as collected.
    DisplayObject* object;
    Matrix world;
    ColorTransform ct;
  };
  struct Pieces {
    DrawState words;
    std::vector<Piece> list;
    void clear() {
      words.clear();
      list.clear();
    }
  };
  void collectPieces(DisplayObject& o, const Matrix& parentWorld, const ColorTransform& parentCt,
                     Pieces& out) const;
  void addPiece(Piece piece, const Rectangle& box, Pieces& out) const;
  // The areas to draw again between the last picture's pieces and these;
  // false when the whole stage is.
  bool changedAreas(const Pieces& before, const Pieces& now, std::vector<Rectangle>& areas);
  // Whether two pictures have the same pieces, word for word, in one order.
  static bool SamePieces(const Pieces& a, const Pieces& b);
  // Draws the pieces that reach into each area, clipped to it.
  void renderAreas(BitmapData& frame, const Pieces& pieces, const std::vector<Rectangle>& areas);
  Pieces drawnPieces_, nextPieces_;
  // changedAreas' lists, kept from frame to frame.
  struct AreaScratch {
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    std::vector<char> kept;
  } areaScratch_;
  bool piecesValid_ = false;
  // DrawChanges() when the tree was last walked.
  std::uint64_t walkedAt_ = 0;
  std::vector<Rectangle> areas_;
};

}  // namespace pf
