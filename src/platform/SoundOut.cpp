// The output shared by both devices: the mixer, the device in use, and the
// hook that does the frame work after every frame of the current runtime.
#include "platform/SoundOut.h"

#include "platform/Runtime.h"
#include "platform/SoundDevice.h"
#include "platform/Trace.h"

namespace pf::SoundOut {
namespace {

struct Output {
  std::shared_ptr<Mixer> mixer;
  std::unique_ptr<Device> device;  // set while the mixer is
  std::string deviceError;
  std::vector<float>* sink = nullptr;
  // Alive while the hook installed in a runtime is: the runtime holds it.
  std::weak_ptr<int> hook;
  Runtime* hooked = nullptr;

  ~Output() { close(); }

  void close() {
    device.reset();  // before the mixer it plays
    mixer.reset();
  }
};

Output& Out() {
  static Output out;
  return out;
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
    if (useDevice) {
      o.device = OpenSdlDevice(*o.mixer, o.deviceError);
      // Quiet but for the trace: a machine without sound plays silently.
      if (!o.device) Trace("sound: no audio device (" + o.deviceError + "), playing silently");
    }
    if (!o.device) o.device = MakeNullDevice(*o.mixer, o.sink);
  }
  HookRuntime(o);
  return IsDevice();
}

void Close() { Out().close(); }

bool IsOpen() { return Out().mixer != nullptr; }

bool IsDevice() { return Out().device && Out().device->audible(); }

const std::string& DeviceError() { return Out().deviceError; }

Mixer* TheMixer() { return Out().mixer.get(); }

void FrameDone(double ms) {
  Output& o = Out();
  if (!o.mixer) return;
  o.device->frameDone(ms);
  o.mixer->update();
}

void CaptureTo(std::vector<float>* sink) { Out().sink = sink; }

}  // namespace pf::SoundOut
