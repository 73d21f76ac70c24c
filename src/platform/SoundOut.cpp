#include "platform/SoundOut.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/Trace.h"

namespace pf::SoundOut {
namespace {

constexpr int kChunk = 1024;

struct Output {
  std::shared_ptr<Mixer> mixer;
  SDL_AudioDeviceID device = 0;
  std::string deviceError;
  double pendingFrames = 0;  // null device: the fraction of a frame carried over
  std::vector<float> scratch;
  std::vector<float>* sink = nullptr;
  // Alive while the hook installed in a runtime is: the runtime holds it.
  std::weak_ptr<int> hook;
  Runtime* hooked = nullptr;

  ~Output() { close(); }

  void close() {
    if (device) {
      SDL_CloseAudioDevice(device);  // waits for a running callback
      device = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mixer.reset();
    pendingFrames = 0;
  }
};

Output& Out() {
  static Output out;
  return out;
}

void SDLCALL Callback(void* user, Uint8* stream, int len) {
  static_cast<Mixer*>(user)->render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

bool OpenDevice(Output& o) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o.deviceError = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kChunk;
  want.callback = Callback;
  want.userdata = o.mixer.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!o.device) {
    o.deviceError = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(o.device, 0);
  return true;
}

void HookRuntime(Output& o) {
  Runtime* rt = Runtime::Current();
  if (!rt || (rt == o.hooked && !o.hook.expired())) return;
  auto token = std::make_shared<int>(0);
  o.hook = token;
  o.hooked = rt;
  rt->onFrameDone([rt, token](std::int64_t, const BitmapData&) {
    if (Out().hook.lock() != token) return;  // replaced by a later runtime's hook
    double rate = rt->stage().frameRate;
    FrameDone(1000.0 / (rate > 0 ? rate : 30.0));
  });
}

}  // namespace

bool Open(bool useDevice, int voices) {
  Output& o = Out();
  if (!o.mixer) {
    o.mixer = Mixer::Make(voices);
    o.deviceError.clear();
    if (useDevice && !OpenDevice(o)) Warn("sound: no audio device (" + o.deviceError + "), playing silently");
  }
  HookRuntime(o);
  return o.device != 0;
}

void Close() { Out().close(); }

bool IsOpen() { return Out().mixer != nullptr; }

bool IsDevice() { return Out().device != 0; }

const std::string& DeviceError() { return Out().deviceError; }

Mixer* TheMixer() { return Out().mixer.get(); }

void FrameDone(double ms) {
  Output& o = Out();
  if (!o.mixer) return;
  if (!o.device && std::isfinite(ms) && ms > 0) {
    o.pendingFrames += ms * kSampleRate / 1000.0;
    auto frames = std::int64_t(std::floor(o.pendingFrames + 1e-9));
    o.pendingFrames = std::max(0.0, o.pendingFrames - double(frames));
    o.scratch.resize(2 * kChunk);
    while (frames > 0) {
      int n = int(std::min<std::int64_t>(frames, kChunk));
      o.mixer->render(o.scratch.data(), n);
      if (o.sink) o.sink->insert(o.sink->end(), o.scratch.begin(), o.scratch.begin() + 2 * n);
      frames -= n;
    }
  }
  o.mixer->update();
}

void CaptureTo(std::vector<float>* sink) { Out().sink = sink; }

}  // namespace pf::SoundOut
