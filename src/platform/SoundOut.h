#pragma once
// The sound output: SDL's audio device, or a null device that plays nothing
// but moves sound time on with the frames, so that sounds end, fades run and
// completion notices arrive exactly as they would with a device.
//
// Once open, the output does its frame work after every frame of the runtime
// that is current (the null device renders one frame's worth of sound, then
// the mixer delivers notices and feeds dynamic sounds). Code without a
// runtime calls FrameDone itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace pf::SoundOut {

// Opens the output unless one is open: SDL's device when useDevice is set
// and it opens, else the null device. The mixer gets `voices` voices.
// Returns whether a device plays.
bool Open(bool useDevice, int voices = 64);
void Close();
bool IsOpen();
bool IsDevice();
// Why the device did not open ("" when it did or was not asked for).
const std::string& DeviceError();

// The open output's mixer; null when closed.
Mixer* TheMixer();

// One displayed frame of `ms` milliseconds has passed.
void FrameDone(double ms);

// Null device: appends everything it renders to sink (null: keeps nothing).
void CaptureTo(std::vector<float>* sink);

}  // namespace pf::SoundOut
