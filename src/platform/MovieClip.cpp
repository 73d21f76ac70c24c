#include "platform/MovieClip.h"

#include <algorithm>

#include "platform/ClipClass.h"

namespace pf {
namespace {
const std::string kNoClass;
constexpr int kMaxActionDepth = 8;

// The clips under obj whose timelines move on: playing, with frames to go
// to (showing a frame runs nothing that could start or stop one).
void Collect(DisplayObject& obj, std::vector<std::shared_ptr<MovieClip>>& out) {
  if (!obj.isContainer()) return;
  for (auto& k : static_cast<DisplayObjectContainer&>(obj).children()) {
    if (!k->isContainer()) continue;
    if (auto* mc = dynamic_cast<MovieClip*>(k.get()); mc && mc->isPlaying() && mc->totalFrames() > 1)
      out.push_back(std::static_pointer_cast<MovieClip>(k));
    Collect(*k, out);
  }
}
}  // namespace

MovieClip::MovieClip() = default;

MovieClip::MovieClip(std::shared_ptr<const clip::ClipClass> cls) : cls_(std::move(cls)) {
  if (!cls_) return;
  showFrame(1);
  runAction(1);
}

MovieClip::~MovieClip() = default;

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

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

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
    playing_ = false;
}

void MovieClip::prevFrame() {
  if (frame_ > 1)
    goTo(frame_ - 1, false);
  else
    playing_ = false;
}

void MovieClip::seekFrame(int frame) { showFrame(std::clamp(frame, 1, totalFrames())); }

void MovieClip::goTo(int frame, bool play) {
  frame = std::clamp(frame, 1, totalFrames());
  playing_ = play;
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
    case K::Stop: playing_ = false; break;
    case K::Play: playing_ = true; break;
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

  std::vector<Placed> next;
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
      next.push_back({item.key, old->obj, item.matrix, item.alpha});
      old->obj = nullptr;
      continue;
    }
    std::shared_ptr<DisplayObject> obj = clip::Instantiate(cls_, item);
    if (!obj) continue;
    next.push_back({item.key, obj, item.matrix, item.alpha});
  }
  for (auto& p : placed_)
    if (p.obj && p.obj->parent() == this) removeChild(p.obj.get());
  placed_ = std::move(next);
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
  std::vector<std::shared_ptr<MovieClip>> clips;
  Collect(stage, clips);
  for (auto& mc : clips) {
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
