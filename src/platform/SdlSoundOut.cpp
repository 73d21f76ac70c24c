#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include "platform/SoundDevice.h"

namespace pf::SoundOut {
namespace {

constexpr int kChunk = 1024;

void SDLCALL Callback(void* user, Uint8* stream, int len) {
  static_cast<Mixer*>(user)->render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

class SdlDevice : public Device {
 public:
  explicit SdlDevice(SDL_AudioDeviceID id) : id_(id) {}
  ~SdlDevice() override {
    SDL_CloseAudioDevice(id_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool audible() const override { return true; }
  void frameDone(double) override {}  // the callback keeps its own time

 private:
  SDL_AudioDeviceID id_;
};

// ALSA prints its own lines for every card it looks for and does not find;
// SDL's error says what failed, so they are dropped.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(Mixer& mixer, std::string& error) {
  snd_lib_error_set_handler(QuietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kChunk;
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!id) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(id, 0);
  return std::make_unique<SdlDevice>(id);
}

}  // namespace pf::SoundOut
