#pragma once
// A library sound looped for ever at a variable rate (2 plays it twice as
// fast), generated block by block with nearest-sample stepping.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class Sound;
class SoundChannel;
}  // namespace pf

class PitchControl {
 public:
  static constexpr int BLOCK_SIZE = 2048;
  // Frames at the end of each block left silent.
  static constexpr int kTail = 32;

  // Decodes the sound and starts the output at once; a name the library
  // lacks gives a sound of no frames, which plays silence.
  explicit PitchControl(const std::string& name);
  ~PitchControl();
  PitchControl(const PitchControl&) = delete;
  PitchControl& operator=(const PitchControl&) = delete;

  double rate() const { return _rate; }
  // A negative rate (or not a number) is taken as 0; there is no upper bound.
  void setRate(double r);

  void Stop();
  void StartAgain();
  // Writes one block of BLOCK_SIZE stereo frames into out.
  void sampleData(float* out);

  double volume = 0;
  bool active = false;

  // The decoded frames twice in a row, left and right floats.
  std::vector<float> ba;
  std::int32_t mp3length = 0;
  double _position = 0;
  double _rate = 1;

 private:
  void startOutput();

  std::shared_ptr<const pf::Sound> source_;
  std::shared_ptr<pf::SoundChannel> output_;
};
