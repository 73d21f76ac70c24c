#include <SDL2/SDL.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/FramePacer.h"
#include "platform/Keys.h"
#include "platform/Trace.h"

namespace pf {
namespace {

bool IsSet(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// SDL's own log lines go to the trace channel, not to the player.
void SDLCALL TraceSdlLog(void*, int, SDL_LogPriority, const char* message) {
  Trace(std::string("SDL: ") + (message ? message : ""));
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(const std::string& title, int w, int h, std::string* error) {
    SDL_LogSetOutputFunction(TraceSdlLog, nullptr);
    // Without a display there is nothing to try; and an X display alone is
    // not worth a Wayland attempt, whose library prints its own complaints.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
      if (error) *error = "no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)";
      return false;
    }
    if (!IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(error);
    // No vsync: frames are paced by our own timer at the stage's rate.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(error);
    // Letterboxed, aspect kept; SDL maps mouse positions back to these units.
    SDL_RenderSetLogicalSize(renderer_, w, h);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return fail(error);
    start_ = SDL_GetPerformanceCounter();
    pacer_.emplace(FramePacer::Clock::now());
    return true;
  }

  bool headless() const override { return false; }

  void collectInput(std::int64_t, std::vector<InputEvent>& out) override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      InputEvent e;
      using K = InputEvent::Kind;
      switch (ev.type) {
        case SDL_QUIT: e.kind = K::Quit; break;
        case SDL_WINDOWEVENT:
          // What the window showed may be gone; the stage may not change.
          if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED)
            repaint_ = true;
          continue;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          e.keyCode = KeyCodeFromSdl(ev.key.keysym.scancode, ev.key.keysym.sym);
          if (e.keyCode < 0 || e.keyCode > 255) continue;
          e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
          e.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
          e.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
          break;
        }
        case SDL_TEXTINPUT:
          e.kind = K::Text;
          e.text = ev.text.text;
          break;
        case SDL_MOUSEMOTION:
          e.kind = K::MouseMove;
          e.x = ev.motion.x;
          e.y = ev.motion.y;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button != SDL_BUTTON_LEFT) continue;
          e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
          e.x = ev.button.x;
          e.y = ev.button.y;
          break;
        case SDL_MOUSEWHEEL:
          e.kind = K::MouseWheel;
          e.delta = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
          break;
        default: continue;
      }
      out.push_back(std::move(e));
    }
  }

  void present(const BitmapData& frame) override {
    // The stage picture is opaque, so its premultiplied pixels are plain ARGB.
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool takeRepaint() override {
    bool r = repaint_;
    repaint_ = false;
    return r;
  }

  void waitNextFrame(double frameRate) override { pacer_->wait(frameRate); }

  double now() override {
    return double(SDL_GetPerformanceCounter() - start_) * 1000.0 / double(SDL_GetPerformanceFrequency());
  }

  bool setClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }

  bool openUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
  void showCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

 private:
  static bool fail(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint64 start_ = 0;
  std::optional<FramePacer> pacer_;
  bool repaint_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const std::string& title, int width, int height, std::string* error) {
  auto b = std::make_unique<SdlBackend>();
  if (!b->open(title, width, height, error)) return nullptr;
  return b;
}

}  // namespace pf
