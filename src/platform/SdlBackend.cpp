#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    width_ = w;
    height_ = h;
    // The window's own pixels take just the changed areas of a frame;
    // a renderer (and its streaming texture) is the fallback, or chosen with
    // TW_PRESENT=renderer to compare the two.
    const char* how = std::getenv("TW_PRESENT");
    // Straight to the window system: SDL would otherwise put a GL texture
    // behind the window's pixels, and send all of them each time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!(how && std::string(how) == "renderer") && SDL_GetWindowSurface(window_)) {
      surfaceMode_ = true;
    } else if (!openRenderer(w, h, error)) {
      return false;
    }
    start_ = SDL_GetPerformanceCounter();
    pacer_.emplace(FramePacer::Clock::now());
    return true;
  }

  bool openRenderer(int w, int h, std::string* error) {
    // No vsync: frames are paced by our own timer at the stage's rate.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(error);
    // Letterboxed, aspect kept; SDL maps mouse positions back to these units.
    SDL_RenderSetLogicalSize(renderer_, w, h);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return fail(error);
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
          toStage(ev.motion.x, ev.motion.y, e);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button != SDL_BUTTON_LEFT) continue;
          e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
          toStage(ev.button.x, ev.button.y, e);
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
    const std::vector<Rectangle> whole{{0, 0, double(frame.width()), double(frame.height())}};
    presentAreas(frame, whole);
  }

  void presentAreas(const BitmapData& frame, const std::vector<Rectangle>& areas) override {
    rects_.clear();
    for (const Rectangle& a : areas) {
      int x0 = std::clamp(int(a.x), 0, frame.width()), y0 = std::clamp(int(a.y), 0, frame.height());
      int x1 = std::clamp(int(a.x + a.width), 0, frame.width());
      int y1 = std::clamp(int(a.y + a.height), 0, frame.height());
      if (x1 > x0 && y1 > y0) rects_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (rects_.empty()) return;
    if (surfaceMode_) {
      presentToSurface(frame);
      return;
    }
    // The stage picture is opaque, so its premultiplied pixels are plain ARGB.
    for (const SDL_Rect& r : rects_)
      SDL_UpdateTexture(texture_, &r, frame.data() + std::size_t(r.y) * frame.width() + r.x,
                        frame.width() * 4);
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

  // Where the stage picture lies in the window's pixels: scaled to fit,
  // aspect kept, centred.
  SDL_Rect placement(int windowW, int windowH) const {
    if (windowW == width_ && windowH == height_) return {0, 0, width_, height_};
    double scale = std::min(double(windowW) / width_, double(windowH) / height_);
    int w = std::max(1, int(width_ * scale + 0.5)), h = std::max(1, int(height_ * scale + 0.5));
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
  }

  // A window position in stage units.
  void toStage(int x, int y, InputEvent& e) const {
    if (!surfaceMode_) {
      e.x = x;
      e.y = y;
      return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect at = placement(ww, wh);
    e.x = double(x - at.x) * width_ / at.w;
    e.y = double(y - at.y) * height_ / at.h;
  }

  void presentToSurface(const BitmapData& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const Uint32 format = surface->format->format;
    // Opaque premultiplied ARGB is the window's own 32-bit layout.
    const bool plain = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    // A new or resized surface holds nothing yet: all of it is sent.
    const bool fresh = surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_;
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    SDL_LockSurface(surface);
    if (surface->w == frame.width() && surface->h == frame.height() && !fresh) {
      for (const SDL_Rect& r : rects_) copyArea(frame, surface, r, plain);
      SDL_UnlockSurface(surface);
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
      return;
    }
    if (surface->w == frame.width() && surface->h == frame.height()) {
      copyArea(frame, surface, {0, 0, frame.width(), frame.height()}, plain);
      SDL_UnlockSurface(surface);
      SDL_UpdateWindowSurface(window_);
      return;
    }
    SDL_UnlockSurface(surface);
    // Another size: the whole picture, scaled, on black.
    SDL_Rect at = placement(surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame.data()), frame.width(), frame.height(), 32, frame.width() * 4,
        plain ? format : Uint32(SDL_PIXELFORMAT_ARGB8888));
    if (picture) {
      if (!plain || SDL_SoftStretchLinear(picture, nullptr, surface, &at) != 0)
        SDL_BlitScaled(picture, nullptr, surface, &at);
      SDL_FreeSurface(picture);
    }
    SDL_UpdateWindowSurface(window_);
  }

  static void copyArea(const BitmapData& frame, SDL_Surface* surface, const SDL_Rect& r, bool plain) {
    const std::uint32_t* from = frame.data() + std::size_t(r.y) * frame.width() + r.x;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(r.y) * surface->pitch +
               std::size_t(r.x) * surface->format->BytesPerPixel;
    if (plain) {
      for (int y = 0; y < r.h; y++)
        std::memcpy(to + std::size_t(y) * surface->pitch, from + std::size_t(y) * frame.width(),
                    std::size_t(r.w) * 4);
      return;
    }
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, frame.width() * 4, surface->format->format,
                      to, surface->pitch);
  }

  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
  bool surfaceMode_ = false;
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  std::vector<SDL_Rect> rects_;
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
