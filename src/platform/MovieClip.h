#pragma once
// An authored clip: a timeline of frames counted from 1, some labelled, each
// showing its vector art and its placed children. A placed child keeps
// living while the frames it stands in follow each other, so code may hold
// it and wire it. A playing clip on the stage moves on one frame per
// displayed frame and loops; a frame's action (stop, play, go to) runs when
// the clip reaches the frame, whether by playing or by a go-to.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Display.h"

namespace pf {

namespace clip {
struct ClipClass;
}

struct FrameLabel {
  std::string name;
  int frame;
};

class MovieClip : public Sprite {
 public:
  // An empty clip of one frame (code may draw into it and add children).
  MovieClip();
  explicit MovieClip(std::shared_ptr<const clip::ClipClass> cls);
  ~MovieClip() override;

  // The library class it was made from ("" for an empty clip).
  const std::string& className() const;

  int currentFrame() const { return frame_; }
  int totalFrames() const;
  // The label on exactly the current frame, or "".
  std::string currentFrameLabel() const;
  // The latest label at or before the current frame, or "".
  std::string currentLabel() const;
  std::vector<FrameLabel> currentLabels() const;
  bool isPlaying() const { return playing_; }

  void play();
  void stop();
  // Frames outside 1..totalFrames are held at the nearest end; a label the
  // clip lacks leaves it where it is.
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  // One frame on (back), stopped; nothing at the last (first) frame.
  void nextFrame();
  void prevFrame();
  // Shows a frame as drawn, without running its action or changing whether
  // the clip plays: for capturing a clip's frames one by one.
  void seekFrame(int frame);

  // The stage's frame: every playing clip on it moves on one frame, then
  // (after the enter-frame broadcast) the actions of the frames reached run.
  using PendingAction = std::pair<std::weak_ptr<MovieClip>, int>;
  static void AdvanceTimelines(Stage& stage, std::vector<PendingAction>& pending);
  static void RunFrameActions(std::vector<PendingAction>& pending);

 private:
  int frameOfLabel(std::string_view label) const;
  void goTo(int frame, bool play);
  // Shows frame f: the children it places replace those of the old frame.
  void showFrame(int f);
  void runAction(int f);
  // Sets whether it plays, keeping the list of playing clips the stage's
  // frame moves on.
  void setPlaying(bool playing);

  std::shared_ptr<const clip::ClipClass> cls_;
  int frame_ = 1;
  int group_ = -1;
  bool playing_ = true;
  bool listed_ = false;  // among the playing clips with frames to go to
  int actionDepth_ = 0;
  struct Placed {
    std::string key;
    std::shared_ptr<DisplayObject> obj;
    Matrix matrix;  // as the timeline last placed it
    double alpha = 1;
  };
  std::vector<Placed> placed_, spare_;
};

}  // namespace pf
