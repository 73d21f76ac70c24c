#pragma once
// Sounds, the channels they play on and the mixer that sums the channels.
//
// Every sound is stereo 32-bit float at 44.1 kHz, left then right per frame.
// The mixer is used from two threads: the game thread starts, changes and
// stops channels and calls update() once per frame; the output device calls
// render() from its own thread. Completion notices and the sample callbacks
// of dynamic sounds run on the game thread only, inside update().
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pf {

inline constexpr int kSampleRate = 44100;
// A repeat count for "until stopped".
inline constexpr std::int64_t kLoopForever = -1;

class Sound {
 public:
  Sound() = default;
  // Frames as left, right pairs; an odd trailing value is dropped.
  explicit Sound(std::vector<float> interleaved);

  std::int64_t frames() const { return std::int64_t(pcm_.size() / 2); }
  double lengthMs() const { return double(frames()) * 1000.0 / kSampleRate; }
  const float* data() const { return pcm_.data(); }

  // Copies up to count frames starting at frame `from` into out (2 floats a
  // frame); returns the frames copied.
  std::int64_t extract(float* out, std::int64_t count, std::int64_t from = 0) const;

 private:
  std::vector<float> pcm_;
};

// How loud a sound is: its highest sample and its loudest 50 ms (RMS).
struct SoundLevels {
  double peak = 0;
  double loudest = 0;
};
SoundLevels MeasureLevels(const Sound& sound);

// Writes the sound as a 16-bit stereo WAV file.
bool WriteWav(const Sound& sound, const std::string& path, std::string* error = nullptr);

class Mixer;

// One playing sound. Volume 0..1 (more amplifies), pan -1 left .. 1 right;
// both may change while it plays. Dropping the handle does not stop it.
class SoundChannel {
 public:
  // A channel that plays nothing and only carries a volume and a pan.
  static std::shared_ptr<SoundChannel> Silent(double volume, double pan);

  double volume() const { return volume_; }
  double pan() const { return pan_; }
  void setVolume(double v);
  void setPan(double p);
  // Ends playback at once; no completion notice follows.
  void stop();
  // Started and neither stopped nor finished.
  bool playing() const { return playing_; }
  // Runs on the game thread when the sound has played to its end; an empty
  // function drops the subscription.
  void onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

 private:
  friend class Mixer;
  std::shared_ptr<Mixer> mixer_;
  int voice_ = -1;
  std::uint32_t serial_ = 0;
  double volume_ = 1;
  double pan_ = 0;
  bool playing_ = false;
  std::function<void()> onComplete_;
};

class Mixer : public std::enable_shared_from_this<Mixer> {
 public:
  // Frames a dynamic sound's source writes per call.
  static constexpr int kBlock = 2048;
  // Writes up to `frames` frames into out and returns how many it wrote;
  // fewer than kBlock ends the sound once they have played.
  using SampleSource = std::function<int(float* out, int frames)>;

  // At most `voices` sounds play at once.
  static std::shared_ptr<Mixer> Make(int voices = 64);
  ~Mixer();

  // ---- game thread
  // Plays the sound from its start `times` times in a row (0 and 1: once;
  // kLoopForever: until stopped). Null when no voice is free or there is no
  // sound. A new channel is heard from the next update() on, with whatever
  // volume and pan it has by then.
  // Every voice stopped and freed (no completion events).
  void stopAll();
  std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, std::int64_t times, double volume,
                                     double pan);
  // A sound whose frames come from the source, asked for a first block now
  // and for more in each update() while fewer than a few blocks are queued.
  std::shared_ptr<SoundChannel> playDynamic(SampleSource source, double volume, double pan);
  // Starts the new channels, feeds the dynamic sounds and delivers the
  // completion notices of the sounds that have ended.
  void update();
  int capacity() const { return int(game_.size()); }
  int voicesInUse() const;

  // ---- output thread
  // Mixes `frames` frames of every playing channel into out (overwritten).
  void render(float* out, int frames);

 private:
  friend class SoundChannel;
  explicit Mixer(int voices);

  enum class State : std::uint8_t { Free, Starting, Playing, Done };
  // What the output thread reads; guarded by mu_.
  struct Voice {
    State state = State::Free;
    std::uint32_t serial = 0;
    const float* pcm = nullptr;
    std::int64_t frames = 0;
    std::int64_t pos = 0;
    std::int64_t timesLeft = 0;  // kLoopForever: endless
    bool dynamic = false;
    std::vector<float> ring;  // dynamic: queued frames
    std::int64_t ringHead = 0, ringFill = 0;
    bool ending = false;  // dynamic: the source has given its last frames
    float targetL = 0, targetR = 0, gainL = 0, gainR = 0;
    float stepL = 0, stepR = 0;  // per frame while a change of gain ramps
    int rampLeft = 0;
  };
  // What the game thread keeps per voice.
  struct Slot {
    bool inUse = false;
    std::uint32_t serial = 0;
    std::weak_ptr<SoundChannel> owner;
    std::shared_ptr<const Sound> sound;
    SampleSource source;
  };

  // Takes a free voice for a new sound (a new serial); -1 when none.
  int claim();
  static void Restart(Voice& v, std::uint32_t serial);
  std::shared_ptr<SoundChannel> attach(int voice, double volume, double pan);
  void applyGains(int voice, std::uint32_t serial, double volume, double pan);
  void stopVoice(int voice, std::uint32_t serial);
  void feed(int voice, int maxBlocks);
  static void gainsFor(double volume, double pan, float& l, float& r);
  void mixVoice(Voice& v, float* out, int frames);

  mutable std::mutex mu_;
  std::vector<Voice> voices_;  // guarded by mu_
  // Guarded by mu_: voices that reached Done, with their serials; room for
  // every voice is reserved, so the output thread never allocates.
  std::vector<std::pair<int, std::uint32_t>> finished_;
  std::vector<Slot> game_;  // game thread only
  std::uint32_t nextSerial_ = 1;
  std::vector<float> scratch_;                        // game thread: one block of a dynamic sound
  std::vector<std::pair<int, std::uint32_t>> ended_;  // game thread: update()'s copy
};

}  // namespace pf
