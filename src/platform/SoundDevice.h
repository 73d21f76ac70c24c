#pragma once
// The devices behind SoundOut: SDL's audio device, which pulls the mixer's
// sound on its own thread, and the null device, which renders on the frame
// what the time that passed would have played.
#include <memory>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace pf::SoundOut {

class Device {
 public:
  virtual ~Device() = default;
  // Whether the sound reaches a real device.
  virtual bool audible() const = 0;
  // One displayed frame of `ms` milliseconds has passed.
  virtual void frameDone(double ms) = 0;
};

// SDL's device playing the mixer, which must outlive it; null with the reason
// when it does not open.
std::unique_ptr<Device> OpenSdlDevice(Mixer& mixer, std::string& error);

// Renders the mixer's sound as the frames pass, appending it to the vector
// `sink` points at when there is one (the slot may change while the device
// lives).
std::unique_ptr<Device> MakeNullDevice(Mixer& mixer, std::vector<float>* const& sink);

}  // namespace pf::SoundOut
