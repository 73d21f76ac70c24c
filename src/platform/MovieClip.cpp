#include "platform/MovieClip.h"

#include <algorithm>
#include <mutex>

#include "platform/ClipClass.h"

namespace pf {
namespace {
const std::string kNoClass;
constexpr int kMaxActionDepth = 8;

// The playing clips with frames to go to, wherever they are: the stage's
// frame looks only at these rather than through the whole tree.
struct Playing {
  std::mutex mu;
  std::vector<MovieClip*> clips;
};
// Kept to the end: clips held by statics are freed at exit after it.
Playing& PlayingClips() {
  static Playing* p = new Playing;
  return *p;
}

// Where obj stands in the tree under root: the child index at each level,
// from the top; false when root does not hold it.
bool TreePath(const DisplayObject& obj, const DisplayObject& root, std::vector<int>& path) {
  path.clear();
  const DisplayObject* o = &obj;
  while (o != &root) {
    DisplayObjectContainer* up = o->parent();
    if (!up) return false;
    path.push_back(up->getChildIndex(o));
    o = up;
  }
  std::reverse(path.begin(), path.end());
  return true;
}
}  // namespace

MovieClip::MovieClip() = default;

void MovieClip::setPlaying(bool playing) {
  const bool listed = playing && totalFrames() > 1;
  if (listed != listed_) {
    Playing& p = PlayingClips();
    std::lock_guard lk(p.mu);
    if (listed)
      p.clips.push_back(this);
    else
      std::erase(p.clips, this);
    listed_ = listed;
  }
  playing_ = playing;
}

MovieClip::MovieClip(std::shared_ptr<const clip::ClipClass> cls) : cls_(std::move(cls)) {
  if (!cls_) return;
  setPlaying(true);
  showFrame(1);
  runAction(1);
}

MovieClip::~MovieClip() { setPlaying(false); }

const std::string& MovieClip::className() const { return cls_ ? cls_->name : kNoClass; }

int MovieClip::totalFrames() const { return cls_ ? cls_->totalFrames : 1; }

std::string MovieClip::currentFrameLabel() const {
  if (!cls_) return "";
  const clip::Group& g = cls_->groups[cls_->groupOfFrame[frame_ - 1]];
  return g.first == frame_ ? g.label : "";
}

std::string MovieClip::currentLabel() const {
  std::string out;
  if (!cls_) return out;
  for (auto& [name, f] : cls_->labels)
    if (f <= frame_) out = name;
  return out;
}

std::vector<FrameLabel> MovieClip::currentLabels() const {
  std::vector<FrameLabel> out;
  if (cls_)
    for (auto& [name, f] : cls_->labels) out.push_back({name, f});
  return out;
}

void MovieClip::play() { setPlaying(true); }
void MovieClip::stop() { setPlaying(false); }

int MovieClip::frameOfLabel(std::string_view label) const {
  if (cls_)
    for (auto& [name, f] : cls_->labels)
      if (name == label) return f;
  return 0;
}

void MovieClip::gotoAndStop(int frame) { goTo(frame, false); }
void MovieClip::gotoAndPlay(int frame) { goTo(frame, true); }

void MovieClip::gotoAndStop(std::string_view label) {
  if (int f = frameOfLabel(label)) goTo(f, false);
}

void MovieClip::gotoAndPlay(std::string_view label) {
  if (int f = frameOfLabel(label)) goTo(f, true);
}

void MovieClip::nextFrame() {
  if (frame_ < totalFrames())
    goTo(frame_ + 1, false);
  else
    setPlaying(false);
}

void MovieClip::prevFrame() {
  if (frame_ > 1)
    goTo(frame_ - 1, false);
  else
    setPlaying(false);
}

void MovieClip::seekFrame(int frame) { showFrame(std::clamp(frame, 1, totalFrames())); }

void MovieClip::goTo(int frame, bool play) {
  frame = std::clamp(frame, 1, totalFrames());
  setPlaying(play);
  bool moved = frame != frame_;
  showFrame(frame);
  if (moved) runAction(frame);
}

void MovieClip::runAction(int f) {
  if (!cls_ || actionDepth_ >= kMaxActionDepth) return;
  const clip::Group& g = cls_->groups[cls_->groupOfFrame[f - 1]];
  if (g.first != f) return;
  auto keep = weak_from_this().lock();  // an action may lead to the clip's removal
  actionDepth_++;
  using K = clip::Action::Kind;
  switch (g.action.kind) {
    case K::Stop: setPlaying(false); break;
    case K::Play: setPlaying(true); break;
    case K::GotoAndStop: goTo(g.action.frame, false); break;
    case K::GotoAndPlay: goTo(g.action.frame, true); break;
    case K::None: break;
  }
  actionDepth_--;
}

void MovieClip::showFrame(int f) {
  frame_ = f;
  if (!cls_) return;
  int g = cls_->groupOfFrame[f - 1];
  if (g == group_) return;
  group_ = g;
  const clip::Group& grp = cls_->groups[g];

  // The list is built in the spare one, so that a frame shown allocates
  // nothing for what it keeps.
  std::vector<Placed> next = std::move(spare_);
  next.clear();
  next.reserve(grp.items.size());
  for (const clip::Item& item : grp.items) {
    auto old = std::find_if(placed_.begin(), placed_.end(), [&](const Placed& p) {
      return p.key == item.key && p.obj && p.obj->parent() == this;
    });
    if (old != placed_.end()) {
      // Still placed: the timeline moves (or fades) it only where its
      // placement changes.
      if (!(old->matrix == item.matrix)) old->obj->setMatrix(clip::PlacementMatrix(item, *old->obj));
      if (old->alpha != item.alpha) old->obj->alpha = item.alpha;
      next.push_back({std::move(old->key), std::move(old->obj), item.matrix, item.alpha});
      old->obj = nullptr;
      continue;
    }
    std::shared_ptr<DisplayObject> obj = clip::Instantiate(cls_, item);
    if (!obj) continue;
    next.push_back({item.key, obj, item.matrix, item.alpha});
  }
  for (auto& p : placed_)
    if (p.obj && p.obj->parent() == this) removeChild(p.obj.get());
  std::swap(placed_, next);
  next.clear();
  spare_ = std::move(next);
  // The timeline's children sit below any that code added, in their order.
  for (std::size_t i = 0; i < placed_.size(); i++) {
    auto& obj = placed_[i].obj;
    if (obj->parent() != this)
      addChildAt(obj, int(i));
    else if (getChildIndex(obj.get()) != int(i))
      setChildIndex(obj.get(), int(i));
  }
}

void MovieClip::AdvanceTimelines(Stage& stage, std::vector<PendingAction>& pending) {
  // The stage's playing clips in drawing order (a clip before what it
  // holds, children in order), as a walk through the tree would meet them.
  std::vector<std::pair<std::vector<int>, std::shared_ptr<MovieClip>>> found;
  {
    Playing& p = PlayingClips();
    std::lock_guard lk(p.mu);
    std::vector<int> path;
    for (MovieClip* mc : p.clips)
      if (TreePath(*mc, stage, path))
        if (auto held = std::static_pointer_cast<MovieClip>(mc->weak_from_this().lock()))
          found.emplace_back(path, held);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [path, mc] : found) {
    if (!mc->playing_ || mc->totalFrames() <= 1 || mc->stage() != &stage) continue;
    int f = mc->frame_ % mc->totalFrames() + 1;
    mc->showFrame(f);
    pending.emplace_back(mc, f);
  }
}

void MovieClip::RunFrameActions(std::vector<PendingAction>& pending) {
  auto list = std::move(pending);
  pending.clear();
  for (auto& [weak, f] : list) {
    auto mc = weak.lock();
    if (mc && mc->frame_ == f) mc->runAction(f);
  }
}

}  // namespace pf
