/*
 * Feeds the mixer a looping sound, resampled block by block. The constructor decodes the whole
 * sound into ba and starts a dynamic output, whose callback runs sampleData; that reads from
 * _position at the current rate and then moves it on. Volume starts at 0, so nothing is heard
 * until a caller raises it.
 */
#include "core/PitchControl.h"

#include <cmath>
#include <cstring>

#include "core/Audio.h"
#include "core/Num.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"

PitchControl::PitchControl(const std::string& name) {
  source_ = pf::SoundLibrary::Get(name);
  if (source_) {
    // The length in frames as the sound's length in milliseconds gives it,
    // never more than the frames there are.
    double frames = std::floor(source_->lengthMs() * 44.1 + 1e-6);
    mp3length = ToInt32(std::min(frames, double(source_->frames())));
    // Two floats a frame and two copies: 44100 frames take 176400 floats.
    ba.resize(std::size_t(4) * std::size_t(mp3length));
    source_->extract(ba.data(), mp3length);
    std::memcpy(ba.data() + 2 * std::size_t(mp3length), ba.data(),
                sizeof(float) * 2 * std::size_t(mp3length));
  }
  volume = 0;
  _position = 0;
  _rate = 1;
  startOutput();
}

PitchControl::~PitchControl() { Stop(); }

void PitchControl::setRate(double r) { _rate = r > 0 ? r : 0; }

void PitchControl::startOutput() {
  pf::Mixer* mixer = pf::SoundOut::TheMixer();
  if (!mixer) return;
  output_ = mixer->playDynamic(
      [this](float* out, int frames) {
        // sampleData writes a whole block whatever was asked for, so a smaller request must get
        // nothing or out would be overrun.
        if (frames < BLOCK_SIZE) return 0;
        sampleData(out);
        return BLOCK_SIZE;
      },
      1, 0);
}

void PitchControl::Stop() {
  if (output_) output_->stop();
  output_.reset();
  active = false;
}

// Does nothing unless a caller has set active, which Stop clears. _position is kept, so play goes
// on from where it was.
void PitchControl::StartAgain() {
  if (!active) return;
  if (output_) output_->stop();
  startOutput();
}

void PitchControl::sampleData(float* out) {
  const double rate = _rate;
  const double S = BLOCK_SIZE * rate;
  const double p = std::floor(_position);
  double read = _position - p;
  const float gain = Audio::IsMuteSFX() ? 0.0f : float(volume);
  const std::int64_t L = mp3length;
  std::int64_t last = -1;
  float left = 0, right = 0;
  // From position 10.5 at rate 1.5, read goes 0.5, 2, 3.5 and takes frames 10, 12 and 13.
  for (int i = 0; i < BLOCK_SIZE - kTail; i++) {
    const double r = std::floor(read);
    const auto idx = std::int64_t(std::isfinite(r) && r < 9.0e15 ? r : 0);
    if (idx != last) {
      last = idx;
      // Reads wrap round the sound, however short it is and however high
      // the rate, so they never leave the buffer.
      if (L > 0) {
        const auto at = std::size_t((std::int64_t(p) + idx) % L);
        left = ba[2 * at];
        right = ba[2 * at + 1];
      }
    }
    out[2 * i] = left * gain;
    out[2 * i + 1] = right * gain;
    read += rate;
  }
  std::memset(out + 2 * (BLOCK_SIZE - kTail), 0, sizeof(float) * 2 * kTail);
  _position += S;
  // Written as a negated test so that a position that is not a number also goes back to 0.
  if (!(_position < double(L))) _position = 0;
}
