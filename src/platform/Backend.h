#pragma once
// What the runtime needs of a window system: input, showing a frame, pacing
// frames, a clock and the clipboard. Two backends serve it: SDL2 (a real
// window) and headless (frames stepped by code, input from a script).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geom.h"

namespace pf {

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, MouseWheel, Quit };
  Kind kind = Kind::Quit;
  int keyCode = 0;  // browser-style key code 0..255
  bool shift = false;
  bool ctrl = false;
  double x = 0, y = 0;  // stage coordinates (a wheel event uses the pointer's)
  int delta = 0;        // wheel steps
  std::string text;     // typed text (UTF-8)
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool headless() const = 0;
  // The input that arrived before the given frame (1 = the first frame).
  virtual void collectInput(std::int64_t frame, std::vector<InputEvent>& out) = 0;
  // Shows the composed stage picture (the caller keeps it).
  virtual void present(const BitmapData& frame) = 0;
  // The same, when only these areas of it (stage pixels) differ from the
  // picture shown last; a backend may send just those. The whole by default.
  virtual void presentAreas(const BitmapData& frame, const std::vector<Rectangle>& areas) {
    (void)areas;
    present(frame);
  }
  // Whether the last picture must be shown again though the stage did not
  // change (the window was uncovered or resized); asking clears it.
  virtual bool takeRepaint() { return false; }
  // Waits for the start of the next frame at this rate. A frame that is
  // late is not made up: the next one is timed from now.
  virtual void waitNextFrame(double frameRate) = 0;
  // Milliseconds since the backend started.
  virtual double now() = 0;

  virtual bool setClipboardText(const std::string& text) = 0;
  virtual bool openUrl(const std::string& url) = 0;
  // Shows or hides the system mouse pointer over the window.
  virtual void showCursor(bool shown) = 0;
};

// Opens the window; null with a reason when SDL video cannot start.
std::unique_ptr<Backend> MakeSdlBackend(const std::string& title, int width, int height, std::string* error);

// Frames run as fast as the program steps them; the clock advances by one
// frame interval per frame. Input comes from the events given per frame.
class HeadlessBackend : public Backend {
 public:
  // An event for a frame: counted from the run's first frame, or with at
  // set from the first frame on which that screen shows. The events of one
  // section (one "at" of a script) wait until those of the sections before
  // have all been given; at section 0 stands for none.
  struct Scheduled {
    std::int64_t frame;
    InputEvent event;
    std::string at = "";
    int section = 0;
  };
  explicit HeadlessBackend(std::vector<Scheduled> script = {});
  // Names the screen that shows now (a script's "at" sections wait on it).
  void setScreenProbe(std::function<std::string()> probe) { screenProbe_ = std::move(probe); }

  bool headless() const override { return true; }
  void collectInput(std::int64_t frame, std::vector<InputEvent>& out) override;
  void present(const BitmapData& frame) override;
  void waitNextFrame(double frameRate) override;
  double now() override { return time_; }
  bool setClipboardText(const std::string& text) override;
  bool openUrl(const std::string& url) override;
  void showCursor(bool shown) override { cursorShown_ = shown; }

  // Queues an event for a frame (tests inject input this way).
  void inject(std::int64_t frame, InputEvent e) { script_.push_back({frame, std::move(e)}); }
  // The picture last presented, by reference rather than a copy: the
  // runtime's frame bitmap, which the next frame's compose overwrites and
  // which lives as long as the runtime. Null before the first frame.
  const BitmapData* lastFrame() const { return last_; }
  const std::string& clipboard() const { return clipboard_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  // Whether the pointer was last shown or hidden; unset until either.
  const std::optional<bool>& cursorShown() const { return cursorShown_; }

 private:
  std::vector<Scheduled> script_;
  std::function<std::string()> screenProbe_;
  int section_ = 1;                 // the "at" section waiting or running
  std::int64_t sectionStart_ = -1;  // the frame it counts from; -1 while it waits
  double time_ = 0;
  const BitmapData* last_ = nullptr;
  std::string clipboard_;
  std::vector<std::string> urls_;
  std::optional<bool> cursorShown_;
};

}  // namespace pf
