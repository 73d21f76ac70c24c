/*
 * Captures a clip, or the characters of a font, into a list of frames and draws from that list by
 * index. The creators replace the whole list, except the one that recaptures a single frame in
 * place. Lookups and most draws go through at(), which turns a bad index into null, and then hand
 * over to the frame. The vector draws work from the kept clip instead and move its playhead, so
 * they share state with the single-frame capture. Disposal lets go of that clip, after which those
 * calls do nothing.
 */
#include "core/DisplayObj.h"

#include <cmath>

#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Filters.h"
#include "platform/Fonts.h"
#include "platform/Library.h"

// Without a clip the list starts empty, ready for CreateFont. The object's name comes from the
// clip's own name, while the name argument is kept as origName and turns up in the missing-label
// message.
DisplayObj::DisplayObj(std::shared_ptr<pf::MovieClip> clip, double scale, std::int32_t flags,
                       FrameCallback frameCallback, std::string name)
    : flags(flags) {
  if (clip) {
    CreateBitmapsFromClip(*clip, flags, frameCallback, scale, name);
    this->name = clip->name;
  }
  // Kept after caching because the vector draws and CreateSingleBitmapdataFrame go back to the
  // live clip.
  origMC = std::move(clip);
  origName = std::move(name);
}

const DisplayObjFrame* DisplayObj::at(std::int32_t f) const {
  if (f < 0 || f >= GetNumFrames()) return nullptr;
  return &frames[std::size_t(f)];
}

// The pointer leads into the frames vector, so it lasts only until a creator clears or refills the
// list.
DisplayObjFrame* DisplayObj::at(std::int32_t f) {
  if (f < 0 || f >= GetNumFrames()) return nullptr;
  return &frames[std::size_t(f)];
}

DisplayObjFrame* DisplayObj::GetFrame(std::int32_t f) { return at(f); }

// Null means either a bad index or a frame that was cached as empty, so callers have to test it
// even for valid indices.
std::shared_ptr<pf::BitmapData> DisplayObj::GetBitmapData(std::int32_t f) const {
  auto* fr = at(f);
  return fr ? fr->bitmapData : nullptr;
}

const pf::Rectangle* DisplayObj::GetSourceRect(std::int32_t f) const {
  auto* fr = at(f);
  return fr && fr->sourceRect ? &*fr->sourceRect : nullptr;
}

// Read from the source rectangle, not the bitmap: an empty frame has a 1 x 1 rectangle and reports
// 1, while a bad index reports 0.
std::int32_t DisplayObj::GetWidth(std::int32_t f) const {
  auto* r = GetSourceRect(f);
  return r ? ToInt32(r->width) : 0;
}

std::int32_t DisplayObj::GetHeight(std::int32_t f) const {
  auto* r = GetSourceRect(f);
  return r ? ToInt32(r->height) : 0;
}

double DisplayObj::GetXOffset(std::int32_t f) const {
  auto* fr = at(f);
  return fr ? fr->xoffset : 0;
}

double DisplayObj::GetYOffset(std::int32_t f) const {
  auto* fr = at(f);
  return fr ? fr->yoffset : 0;
}

std::int32_t DisplayObj::GetRandomFrame() const { return Utils::RandBetweenInt(0, GetNumFrames() - 1); }

std::string DisplayObj::GetLabelAtThisFrame(std::int32_t f) const {
  for (auto& l : labels)
    if (l.frameIndex == f) return l.labelName;
  return "";
}

// A missing label is logged and gives 0, which looks the same as a label on the first frame. Ask
// DoesFrameIndexLabelExist first where the difference matters.
std::int32_t DisplayObj::GetFrameIndexLabel(const std::string& label) const {
  for (auto& l : labels)
    if (l.labelName == label) return l.frameIndex;
  Utils::traceerror("Error finding label " + label + " in dobj " + origName);
  return 0;
}

bool DisplayObj::DoesFrameIndexLabelExist(const std::string& label) const {
  for (auto& l : labels)
    if (l.labelName == label) return true;
  return false;
}

// Clamps to the list: with 10 frames, 12 becomes 9 and -3 becomes 0. With no frames it ends at -1,
// an index at() rejects.
void DisplayObj::SetFrame(std::int32_t f) {
  frame = f;
  if (frame < 0) frame = 0;
  if (frame >= GetNumFrames()) frame = GetNumFrames() - 1;
}

// ---------------------------------------------------------------- drawing

void DisplayObj::RenderAt(std::int32_t f, pf::BitmapData& target, double x, double y) {
  // This and the calls down to HitTestRotScaled pick the frame by f and leave the object's current
  // frame alone.
  if (auto* fr = at(f)) fr->RenderAt(target, x, y);
}

void DisplayObj::RenderAtXFlip(std::int32_t f, pf::BitmapData& target, double x, double y) {
  if (auto* fr = at(f)) fr->RenderAtXFlip(target, x, y);
}

void DisplayObj::RenderAtRotScaled(std::int32_t f, pf::BitmapData& target, double x, double y, double scale,
                                   double rot, const pf::ColorTransform* ct, bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaled(target, x, y, scale, rot, ct, smooth);
}

void DisplayObj::RenderAtRotScaled_Xflip(std::int32_t f, pf::BitmapData& target, double x, double y,
                                         double scale, double rot, const pf::ColorTransform* ct,
                                         bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaled_Xflip(target, x, y, scale, rot, ct, smooth);
}

void DisplayObj::RenderAtRotScaledWithOffset(std::int32_t f, pf::BitmapData& target, double x, double y,
                                             double scale, double rot, const pf::ColorTransform* ct,
                                             bool smooth, double ox, double oy) {
  if (auto* fr = at(f)) fr->RenderAtRotScaledWithOffset(target, x, y, scale, rot, ct, smooth, ox, oy);
}

void DisplayObj::RenderAtRotScaledAdditive(std::int32_t f, pf::BitmapData& target, double x, double y,
                                           double scale, double rot, const pf::ColorTransform* ct,
                                           bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaledAdditive(target, x, y, scale, rot, ct, smooth);
}

void DisplayObj::RenderAtRotScaledLayer(std::int32_t f, pf::BitmapData& target, double x, double y,
                                        double scale, double rot, const pf::ColorTransform* ct, bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaledLayer(target, x, y, scale, rot, ct, smooth);
}

void DisplayObj::RenderAtRotScaledOverlay(std::int32_t f, pf::BitmapData& target, double x, double y,
                                          double scale, double rot, const pf::ColorTransform* ct,
                                          bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaledOverlay(target, x, y, scale, rot, ct, smooth);
}

void DisplayObj::RenderAtRotScaled_Graphics(std::int32_t f, pf::Graphics& surface, double x, double y,
                                            double scale, double rot, const pf::ColorTransform* ct,
                                            bool smooth) {
  if (auto* fr = at(f)) fr->RenderAtRotScaled_Graphics(surface, x, y, scale, rot, ct, smooth);
}

bool DisplayObj::HitTestRotScaled(std::int32_t f, pf::BitmapData& target, double x, double y, double scale,
                                  double rot, const pf::ColorTransform* ct, bool smooth) {
  auto* fr = at(f);
  return fr && fr->HitTestRotScaled(target, x, y, scale, rot, ct, smooth);
}

// Rebuilds the shared matrix, so nothing from the last draw carries over. The steps apply in
// order: mirroring comes first, so it flips the art about its own origin and not the rotation, and
// the move comes last, so x and y are neither scaled nor turned. With xflip, scale 2, no rotation
// and x 100, the point (10, 0) goes to -10, then -20, then 80.
void DisplayObj::BuildMatrix(double x, double y, double scale, double rot, bool xflip) {
  mat.identity();
  if (xflip) mat.scale(-1, 1);
  mat.rotate(rot);
  mat.scale(scale, scale);
  mat.translate(x, y);
}

void DisplayObj::RenderAtRotScaled_Vector(std::int32_t f, pf::BitmapData& target, double x, double y,
                                          double scale, double rot, const pf::ColorTransform* ct, bool smooth,
                                          bool xflip) {
  if (!origMC) return;
  // Clip frames count from 1, cached frames from 0. The clip stays on this frame after the draw.
  origMC->seekFrame(f + 1);
  BuildMatrix(x, y, scale, rot, xflip);
  target.draw(*origMC, &mat, ct, pf::BlendMode::Normal, nullptr, smooth);
}

void DisplayObj::RenderAtRotScaled_VectorSprite(std::int32_t f, pf::BitmapData& target, double x, double y,
                                                double scale, double rot, const pf::ColorTransform*,
                                                bool smooth, bool xflip) {
  if (!origMC) return;
  origMC->seekFrame(f + 1);
  BuildMatrix(x, y, scale, rot, xflip);
  auto bmp = GetBitmapData(frame);
  if (!bmp) return;
  pf::Graphics& g = sprite->graphics();
  // The sprite is reused by every call, so without this the previous call's shape would still be
  // in it.
  g.clear();
  // With no fill matrix the bitmap starts at 0, 0, so a rectangle of its own size shows exactly
  // one copy although repeat is on.
  g.beginBitmapFill(bmp, nullptr, true, false);
  g.drawRect(0, 0, bmp->width(), bmp->height());
  g.endFill();
  target.draw(*sprite, &mat, nullptr, pf::BlendMode::Normal, nullptr, smooth);
}

// ---------------------------------------------------------------- creators

// Puts the clip on each of its frames in turn, as drawn (frame actions do
// not run), calls the frame callback, records the frame's own label, and
// hands the frame's index to each; the clip is left on its last frame.
void DisplayObj::WalkFrames(pf::MovieClip& clip, const FrameCallback& frameCallback,
                            const std::function<void(std::int32_t)>& each) {
  clip.stop();
  clip.seekFrame(1);
  for (std::int32_t i = 0; i < clip.totalFrames(); i++) {
    // Runs before the label is read and before each measures or draws, so what the callback
    // changes on the clip ends up in the capture.
    if (frameCallback) frameCallback(clip);
    std::string label = clip.currentFrameLabel();
    if (!label.empty()) labels.push_back({label, i});
    each(i);
    // Index i is clip frame i + 1, so the next one is i + 2. In a clip of 3 frames the last pass
    // asks for 4, and the clip remains on 3.
    clip.seekFrame(i + 2);
  }
}

// Captures each clip frame at the given scale into its own transparent bitmap. Bounds are scaled
// first and the margin added afterwards, so the margin is 2 pixels at any scale.
void DisplayObj::CreateBitmapsFromClip(pf::MovieClip& clip, std::int32_t flags,
                                       const FrameCallback& frameCallback, double scale, const std::string&) {
  frames.clear();
  frames.reserve(std::size_t(clip.totalFrames()));
  WalkFrames(clip, frameCallback, [&](std::int32_t) {
    pf::Rectangle b = clip.localBounds(true);
    pf::Rectangle r{b.x * scale, b.y * scale, b.width * scale, b.height * scale};
    if (flags != 2) r = {r.x - 2, r.y - 2, r.width + 4, r.height + 4};
    // The same whole numbers shift the drawing and are stored as the offset, so the two cancel out
    // when the frame is placed. Bounds starting at -20 and 40 wide become -22 and 44 with the
    // margin, which puts the registration point at pixel 22.
    std::int32_t left = ToInt32(r.x), top = ToInt32(r.y);
    pf::Matrix capture;
    capture.scale(scale, scale);
    capture.translate(-left, -top);
    DisplayObjFrame fr;
    fr.xoffset = left;
    fr.yoffset = top;
    std::int32_t w = ToInt32(r.width), h = ToInt32(r.height);
    // A frame under one whole pixel (possible without the margin) is cached
    // as an empty frame.
    if (clip.width() != 0 && clip.height() != 0 && w > 0 && h > 0) {
      auto bmp = std::make_shared<pf::BitmapData>(w, h, true, 0);
      bmp->draw(clip, &capture, nullptr, pf::BlendMode::Normal, nullptr, false);
      bmp->prepareForCopy();
      fr.bitmapData = bmp;
      // Keeps the unconverted size, which may have a fraction the bitmap does not.
      fr.sourceRect = pf::Rectangle{0, 0, r.width, r.height};
      fr.MakeVertexBuffer();
    } else {
      // The frame is still added to the list without a bitmap, because skipping it would shift the
      // index of every later frame and its label.
      fr.sourceRect = pf::Rectangle{0, 0, 1, 1};
    }
    fr.point = pf::Point{0, 0};
    // The frames point back at this object, so it has to stay where it is; copying is deleted in
    // the class.
    fr.parentDobj = this;
    frames.push_back(std::move(fr));
  });
  // The frames hold its art now.
  pf::Library::ReleaseDocuments(clip.className());
}

void DisplayObj::CreateFont(const pf::TextFormat& style) {
  frames.clear();
  // Room for all 255 at once matters: frameCached is handed a pointer into this vector, and a
  // regrowth would leave the earlier pointers dangling.
  frames.reserve(255);
  pf::DropShadowFilter shadow;
  shadow.distance = 3;
  shadow.angle = 45;
  shadow.color = 0;
  shadow.alpha = 1;
  shadow.blurX = shadow.blurY = 2;
  shadow.strength = 3;
  shadow.quality = 3;
  // One frame is added for every code, printable or not, so that the character code can serve
  // directly as the frame index.
  for (char32_t c = 0; c < 255; c++) {
    pf::TextField tf;
    tf.setTextColor(0xFFFFFFFFu);
    tf.selectable = false;
    tf.setAutoSize(pf::TextFieldAutoSize::Left);
    tf.setText(pf::utf8::Encode(std::u32string(1, c)));
    tf.setTextFormat(style);
    pf::Rectangle r = tf.localBounds(true);
    DisplayObjFrame fr;
    auto bmp = std::make_shared<pf::BitmapData>(ToInt32(r.width), ToInt32(r.height), true, 0);
    pf::Matrix m;
    // Moves the text's bounds to 0, 0, since they need not start there and the bitmap is only as
    // large as the bounds.
    m.translate(-r.x, -r.y);
    bmp->draw(tf, &m, nullptr, pf::BlendMode::Normal, nullptr, true);
    bmp->applyFilter(*bmp, bmp->rect(), {0, 0}, shadow);
    bmp->prepareForCopy();
    fr.bitmapData = bmp;
    fr.sourceRect = pf::Rectangle{0, 0, double(bmp->width()), double(bmp->height())};
    fr.point = pf::Point{0, 0};
    frames.push_back(std::move(fr));
    if (frameCached) frameCached(&frames.back());
  }
}

// Records labels and offsets but draws nothing, leaving placeholders with no bitmap that
// CreateSingleBitmapdataFrame can fill one at a time. The flags are ignored.
void DisplayObj::CreateBlankBitmapsFromClip(pf::MovieClip& clip, std::int32_t,
                                            const FrameCallback& frameCallback) {
  frames.clear();
  WalkFrames(clip, frameCallback, [&](std::int32_t) {
    pf::Rectangle b = clip.localBounds(false);
    DisplayObjFrame fr;
    fr.xoffset = std::floor(b.x);
    fr.yoffset = std::floor(b.y);
    fr.sourceRect = pf::Rectangle{0, 0, 1, 1};
    fr.point = pf::Point{0, 0};
    frames.push_back(std::move(fr));
  });
}

// Recaptures one existing frame in place from the kept clip, leaving the list length and the
// labels as they are. It draws at scale 1 without a margin, whatever scale the other frames were
// cached at. Nothing happens if the clip is gone or the index is out of range.
void DisplayObj::CreateSingleBitmapdataFrame(std::int32_t f, const FrameCallback& frameCallback) {
  DisplayObjFrame* fr = at(f);
  if (!origMC || !fr) return;
  origMC->seekFrame(f + 1);
  if (frameCallback) frameCallback(*origMC);
  pf::Rectangle b = origMC->localBounds(false);
  // Position is rounded down and size up: bounds from -10.4 and 20.2 wide give offset -11 and a
  // bitmap of 21.
  double x = std::floor(b.x), y = std::floor(b.y);
  std::int32_t w = ToInt32(std::ceil(b.width)), h = ToInt32(std::ceil(b.height));
  fr->xoffset = x;
  fr->yoffset = y;
  if (origMC->width() != 0 && origMC->height() != 0 && w > 0 && h > 0) {
    auto bmp = std::make_shared<pf::BitmapData>(w, h, true, 0);
    pf::Matrix m;
    m.translate(-x, -y);
    bmp->draw(*origMC, &m, nullptr, pf::BlendMode::Normal, nullptr, false);
    bmp->prepareForCopy();
    fr->bitmapData = bmp;
    fr->sourceRect = pf::Rectangle{0, 0, double(w), double(h)};
  } else {
    // Drops any earlier bitmap, so a frame that has become empty does not go on showing its old
    // art.
    fr->bitmapData = nullptr;
    fr->sourceRect = pf::Rectangle{0, 0, 1, 1};
  }
  fr->point = pf::Point{0, 0};
}

// The frames are told to let go but stay in the list, so GetNumFrames is unchanged. Clearing
// origMC is what makes the vector draws and the single-frame capture return early.
void DisplayObj::DisposeOf() {
  for (auto& fr : frames) fr.Remove();
  origMC = nullptr;
}
