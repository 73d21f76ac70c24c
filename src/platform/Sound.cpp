/*
 * Holds stereo samples, measures and saves them, and mixes many playing sounds into one output
 * stream. Each playing sound has a slot in game_, used without a lock by the thread that calls
 * play, stop and update, and a voice of the same index in voices_, shared with render under mu_. A
 * voice begins as Starting, becomes Playing in update, is marked Done when its samples run out,
 * and is freed by the next update, which also calls the completion listener. So update has to be
 * called regularly: it starts sounds, collects ended ones and refills dynamic ones.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Files.h"

namespace pf {
namespace {
// A change of volume or pan glides over this many frames (about 6 ms), so
// per-frame fades do not click.
constexpr int kRamp = 256;
// A dynamic sound keeps about this many frames queued ahead of the output.
constexpr std::int64_t kQueueTarget = 3 * Mixer::kBlock;
// One block more than the queue target. feed adds a block just while fewer than three are queued,
// so the fill stays below four blocks and never overwrites unplayed frames.
constexpr std::int64_t kRingFrames = 4 * Mixer::kBlock;

// Peaks above the knee are bent smoothly under full scale instead of being
// cut flat.
inline float SoftLimit(float x) {
  // The tanh curve leaves the knee with slope 1, so there is no kink where it starts. An input of
  // 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976.
  constexpr float knee = 0.9f;
  if (x > knee) return knee + (1 - knee) * std::tanh((x - knee) / (1 - knee));
  if (x < -knee) return -knee - (1 - knee) * std::tanh((-x - knee) / (1 - knee));
  return x;
}
}  // namespace

// ---------------------------------------------------------------- Sound

Sound::Sound(std::vector<float> interleaved) : pcm_(std::move(interleaved)) {
  // Frames are left and right pairs, so an odd sample at the end is dropped.
  if (pcm_.size() % 2) pcm_.pop_back();
}

// Returns the number of frames copied and leaves the rest of out untouched: asking for 50 from
// frame 80 of 100 copies 20. A start outside the sound gives 0.
std::int64_t Sound::extract(float* out, std::int64_t count, std::int64_t from) const {
  if (from < 0 || from >= frames() || count <= 0) return 0;
  std::int64_t n = std::min(count, frames() - from);
  std::memcpy(out, pcm_.data() + 2 * from, sizeof(float) * 2 * std::size_t(n));
  return n;
}

// Finds the highest sample and the loudest 50 ms stretch as a root mean square. The sum slides
// along: each frame is added as it enters the window and subtracted as it leaves, so the cost does
// not depend on the window's length.
SoundLevels MeasureLevels(const Sound& sound) {
  SoundLevels out;
  const std::int64_t n = sound.frames(), window = kSampleRate / 20;
  const float* p = sound.data();
  double sum = 0;
  for (std::int64_t i = 0; i < n; i++) {
    out.peak = std::max({out.peak, double(std::abs(p[2 * i])), double(std::abs(p[2 * i + 1]))});
    sum += 0.5 * (double(p[2 * i]) * p[2 * i] + double(p[2 * i + 1]) * p[2 * i + 1]);
    if (i >= window) {
      const std::int64_t j = i - window;
      sum -= 0.5 * (double(p[2 * j]) * p[2 * j] + double(p[2 * j + 1]) * p[2 * j + 1]);
    }
    // A sound shorter than the window is measured once, at its last frame, and still divided by
    // the full window. Full-scale samples lasting a quarter of it give sqrt(0.25) = 0.5. The max
    // with 0 guards the root against rounding left over from the subtractions.
    if (i >= window - 1 || i == n - 1)
      out.loudest = std::max(out.loudest, std::sqrt(std::max(sum, 0.0) / double(window)));
  }
  return out;
}

bool WriteWav(const Sound& sound, const std::string& path, std::string* error) {
  std::FILE* f = files::OpenForWriting(path);
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  auto u32 = [&](std::uint32_t v) {
    // WAV numbers are little-endian; writing byte by byte gives that order on any host.
    unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                          std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const auto bytes = std::uint32_t(sound.frames() * 4);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kSampleRate);
  u32(kSampleRate * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (std::int64_t i = 0; i < 2 * sound.frames(); i++) {
    float x = std::clamp(sound.data()[i], -1.0f, 1.0f);
    // Scaling by 32767 maps -1 and 1 to -32767 and 32767, so neither end overflows 16 bits.
    u16(std::uint16_t(std::int16_t(std::lrint(x * 32767.0f))));
  }
  bool ok = std::fclose(f) == 0;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

// ---------------------------------------------------------------- SoundChannel

std::shared_ptr<SoundChannel> SoundChannel::Silent(double volume, double pan) {
  // With no mixer set, the setters just store their values and stop has no voice to release.
  auto c = std::make_shared<SoundChannel>();
  c->volume_ = volume;
  c->pan_ = pan;
  return c;
}

void SoundChannel::setVolume(double v) {
  volume_ = v;
  if (mixer_ && playing_) mixer_->applyGains(voice_, serial_, volume_, pan_);
}

void SoundChannel::setPan(double p) {
  pan_ = p;
  if (mixer_ && playing_) mixer_->applyGains(voice_, serial_, volume_, pan_);
}

// Stopping frees the slot at once, so update no longer finds it and onComplete_ is not called.
void SoundChannel::stop() {
  if (mixer_ && playing_) mixer_->stopVoice(voice_, serial_);
  playing_ = false;
}

// ---------------------------------------------------------------- Mixer

std::shared_ptr<Mixer> Mixer::Make(int voices) {
  // attach uses shared_from_this, which needs the mixer to be owned by a shared_ptr. A negative
  // voice count becomes 0, and play then returns null.
  return std::shared_ptr<Mixer>(new Mixer(std::max(voices, 0)));
}

Mixer::Mixer(int voices) : voices_(std::size_t(voices)), game_(std::size_t(voices)) {
  // Room for one entry per voice, so render can report ended voices without allocating on the
  // audio thread.
  finished_.reserve(std::size_t(voices));
  ended_.reserve(std::size_t(voices));
  scratch_.resize(2 * kBlock);
}

Mixer::~Mixer() = default;

int Mixer::voicesInUse() const {
  return int(std::count_if(game_.begin(), game_.end(), [](const Slot& s) { return s.inUse; }));
}

void Mixer::gainsFor(double volume, double pan, float& l, float& r) {
  // Bad or negative volumes are silent and large ones stop at 8. Pan lowers the far side and never
  // raises the near one: volume 0.8 with pan 0.5 gives 0.4 left and 0.8 right.
  double v = std::isfinite(volume) && volume > 0 ? std::min(volume, 8.0) : 0.0;
  double p = std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0;
  l = float(v * (p > 0 ? 1 - p : 1));
  r = float(v * (p < 0 ? 1 + p : 1));
}

int Mixer::claim() {
  for (std::size_t i = 0; i < game_.size(); i++) {
    Slot& s = game_[i];
    if (s.inUse) continue;
    s.inUse = true;
    // A new serial for each use lets old channels and old end reports be told from the slot's
    // present sound. Zero is skipped when the counter wraps.
    s.serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    s.sound.reset();
    s.source = nullptr;
    return int(i);
  }
  return -1;
}

// Needs mu_ held. Starting keeps render away from the voice until update has run, which leaves
// time to set gains and queue samples. The ring's memory is kept for reuse.
void Mixer::Restart(Voice& v, std::uint32_t serial) {
  v.state = State::Starting;
  v.serial = serial;
  v.pcm = nullptr;
  v.frames = 0;
  v.pos = 0;
  v.timesLeft = 1;
  v.dynamic = false;
  v.ringHead = 0;
  v.ringFill = 0;
  v.ending = false;
  v.rampLeft = 0;
}

std::shared_ptr<SoundChannel> Mixer::attach(int voice, double volume, double pan) {
  auto c = std::make_shared<SoundChannel>();
  // The channel keeps the mixer alive, while the slot holds the channel weakly, so the two do not
  // own each other in a circle. Dropping the channel does not stop the sound.
  c->mixer_ = shared_from_this();
  c->voice_ = voice;
  c->serial_ = game_[std::size_t(voice)].serial;
  c->volume_ = volume;
  c->pan_ = pan;
  c->playing_ = true;
  game_[std::size_t(voice)].owner = c;
  applyGains(voice, c->serial_, volume, pan);
  return c;
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const Sound> sound, std::int64_t times,
                                          double volume, double pan) {
  if (!sound) return nullptr;
  int i = claim();
  if (i < 0) return nullptr;
  Slot& s = game_[std::size_t(i)];
  // The voice gets a raw pointer into these samples, so the slot has to own the sound for as long
  // as the voice may read it.
  s.sound = std::move(sound);
  {
    std::lock_guard lk(mu_);
    Voice& v = voices_[std::size_t(i)];
    Restart(v, s.serial);
    v.pcm = s.sound->data();
    v.frames = s.sound->frames();
    v.timesLeft = times == kLoopForever ? kLoopForever : std::max<std::int64_t>(times, 1);
  }
  return attach(i, volume, pan);
}

std::shared_ptr<SoundChannel> Mixer::playDynamic(SampleSource source, double volume, double pan) {
  if (!source) return nullptr;
  int i = claim();
  if (i < 0) return nullptr;
  Slot& s = game_[std::size_t(i)];
  s.source = std::move(source);
  // Allocated before taking the lock, so render is not held up. A voice that already has a ring of
  // this size keeps it.
  std::vector<float> ring(2 * kRingFrames, 0.0f);
  {
    std::lock_guard lk(mu_);
    Voice& v = voices_[std::size_t(i)];
    Restart(v, s.serial);
    v.dynamic = true;
    if (v.ring.size() != ring.size()) std::swap(v.ring, ring);
  }
  auto c = attach(i, volume, pan);
  // Queues a first block now, so the voice has samples when update sets it playing.
  feed(i, 1);
  return c;
}

void Mixer::applyGains(int voice, std::uint32_t serial, double volume, double pan) {
  float l, r;
  gainsFor(volume, pan, l, r);
  std::lock_guard lk(mu_);
  Voice& v = voices_[std::size_t(voice)];
  // A channel whose voice has since passed to another sound must not change that sound's gains.
  if (v.serial != serial || v.state == State::Free) return;
  v.targetL = l;
  v.targetR = r;
  if (v.state == State::Starting) {
    v.gainL = l;
    v.gainR = r;
    v.rampLeft = 0;
  } else {
    // The glide starts from the gain reached so far, so a change in mid-glide makes no jump. Going
    // from 1 to 0 takes 256 steps of -1/256.
    v.rampLeft = kRamp;
    v.stepL = (l - v.gainL) / kRamp;
    v.stepR = (r - v.gainR) / kRamp;
  }
}

void Mixer::stopAll() {
  for (std::size_t i = 0; i < game_.size(); i++) {
    if (!game_[i].inUse) continue;
    if (auto channel = game_[i].owner.lock())
      channel->stop();  // the channel knows it has stopped
    else
      stopVoice(int(i), game_[i].serial);
  }
}

void Mixer::stopVoice(int voice, std::uint32_t serial) {
  Slot& s = game_[std::size_t(voice)];
  if (!s.inUse || s.serial != serial) return;
  {
    // The voice lets go of its samples under the lock before the slot releases the sound below; in
    // the other order render could read freed memory.
    std::lock_guard lk(mu_);
    Voice& v = voices_[std::size_t(voice)];
    v.state = State::Free;
    v.pcm = nullptr;
    v.ringFill = 0;
  }
  s.inUse = false;
  s.owner.reset();
  s.sound.reset();
  s.source = nullptr;
}

void Mixer::feed(int voice, int maxBlocks) {
  for (int b = 0; b < maxBlocks; b++) {
    Slot& s = game_[std::size_t(voice)];
    if (!s.inUse || !s.source) return;
    // Remembered because the source runs without the lock and may stop this voice or start another
    // in its slot. Both the slot and the voice are checked again before samples are stored.
    std::uint32_t serial = s.serial;
    {
      std::lock_guard lk(mu_);
      const Voice& v = voices_[std::size_t(voice)];
      if (v.serial != serial || v.ending || v.state == State::Free || v.state == State::Done) return;
      if (v.ringFill >= kQueueTarget) return;
    }
    // The source may stop its own channel, so it runs from a copy.
    SampleSource source = s.source;
    int n = std::clamp(source(scratch_.data(), kBlock), 0, kBlock);
    if (!game_[std::size_t(voice)].inUse || game_[std::size_t(voice)].serial != serial) return;
    std::lock_guard lk(mu_);
    Voice& v = voices_[std::size_t(voice)];
    if (v.serial != serial || v.state == State::Free) return;
    std::int64_t cap = std::int64_t(v.ring.size() / 2);
    for (int k = 0; k < n; k++) {
      // Writing goes on after the queued frames and wraps: in a ring of four blocks, with the head
      // at block 3 and two queued, the next goes to block 1.
      std::int64_t at = (v.ringHead + v.ringFill) % cap;
      v.ring[std::size_t(2 * at)] = scratch_[std::size_t(2 * k)];
      v.ring[std::size_t(2 * at + 1)] = scratch_[std::size_t(2 * k + 1)];
      v.ringFill++;
    }
    // A short block means the source has ended. If the ring has already run dry, mixVoice would
    // just see a starved voice, so the end is reported here. A voice still Starting is left to
    // update.
    if (n < kBlock) {
      v.ending = true;
      if (v.ringFill == 0 && v.state == State::Playing) {
        v.state = State::Done;
        finished_.emplace_back(voice, v.serial);
      }
      return;
    }
  }
}

void Mixer::update() {
  ended_.clear();
  {
    std::lock_guard lk(mu_);
    // All voices started since the last update begin under one lock, so they enter the same render
    // call together.
    for (auto& v : voices_) {
      if (v.state != State::Starting) continue;
      v.state = State::Playing;
      v.gainL = v.targetL;
      v.gainR = v.targetR;
      v.rampLeft = 0;
      // A sound of no frames, or a dynamic one that gave none, ends at once.
      if ((!v.dynamic && v.frames == 0) || (v.dynamic && v.ending && v.ringFill == 0)) {
        v.state = State::Done;
        finished_.emplace_back(int(&v - voices_.data()), v.serial);
      }
    }
    for (auto [i, serial] : finished_) {
      Voice& v = voices_[std::size_t(i)];
      // The voice may have been stopped, or reused under a new serial, after its end was reported.
      // Such entries are skipped.
      if (v.state != State::Done || v.serial != serial) continue;
      v.state = State::Free;
      v.pcm = nullptr;
      ended_.emplace_back(i, serial);
    }
    finished_.clear();
  }
  // Notices run outside the lock: a listener may start or stop sounds.
  for (auto [i, serial] : ended_) {
    Slot& s = game_[std::size_t(i)];
    if (!s.inUse || s.serial != serial) continue;
    std::shared_ptr<SoundChannel> owner = s.owner.lock();
    // The slot is released and the listener moved out before the call, so the listener may start a
    // sound in this very slot or set a new one. It must not call update, which would clear ended_
    // during this loop.
    s.inUse = false;
    s.owner.reset();
    s.sound.reset();
    s.source = nullptr;
    if (!owner) continue;
    owner->playing_ = false;
    std::function<void()> fn = std::move(owner->onComplete_);
    owner->onComplete_ = nullptr;
    if (fn) fn();
  }
  for (std::size_t i = 0; i < game_.size(); i++)
    if (game_[i].inUse && game_[i].source) feed(int(i), int(kQueueTarget / kBlock));
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
  int i = 0;
  while (i < frames) {
    const float* src;
    int n;
    std::int64_t cap = 0;
    if (v.dynamic) {
      if (v.ringFill == 0) break;  // starved: silence until more comes
      cap = std::int64_t(v.ring.size() / 2);
      // Takes no more than reaches the ring's physical end, so src is one unbroken run; the loop
      // comes round for the wrapped part.
      n = int(std::min<std::int64_t>({frames - i, v.ringFill, cap - v.ringHead}));
      src = v.ring.data() + 2 * v.ringHead;
    } else {
      // Relies on update having ended sounds of no frames: one looping forever would never leave
      // this loop.
      n = int(std::min<std::int64_t>(frames - i, v.frames - v.pos));
      src = v.pcm + 2 * v.pos;
    }
    float* dst = out + 2 * i;
    int k = 0;
    // A glide may span several runs or render calls; rampLeft carries the remainder over.
    for (; k < n && v.rampLeft > 0; k++, v.rampLeft--) {
      v.gainL += v.stepL;
      v.gainR += v.stepR;
      dst[2 * k] += src[2 * k] * v.gainL;
      dst[2 * k + 1] += src[2 * k + 1] * v.gainR;
    }
    // Landing on the exact target removes the rounding error gathered over the steps, so a fade to
    // 0 becomes true silence.
    if (v.rampLeft == 0) {
      v.gainL = v.targetL;
      v.gainR = v.targetR;
    }
    const float gl = v.gainL, gr = v.gainR;
    // A silent voice skips the mixing but still moves on below, so it keeps its place in time.
    if (gl != 0 || gr != 0) {
      for (; k < n; k++) {
        dst[2 * k] += src[2 * k] * gl;
        dst[2 * k + 1] += src[2 * k + 1] * gr;
      }
    }
    i += n;
    if (v.dynamic) {
      v.ringHead = (v.ringHead + n) % cap;
      v.ringFill -= n;
      if (v.ringFill == 0 && v.ending) {
        v.state = State::Done;
        break;
      }
    } else {
      v.pos += n;
      if (v.pos >= v.frames) {
        // With timesLeft at 2, the first end leaves 1 and starts over within the same block,
        // without a gap; the second leaves 0 and finishes.
        if (v.timesLeft != kLoopForever && --v.timesLeft <= 0) {
          v.state = State::Done;
          break;
        }
        v.pos = 0;
      }
    }
  }
}

void Mixer::render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lk(mu_);
  bool mixed = false;
  for (auto& v : voices_) {
    if (v.state != State::Playing) continue;
    mixVoice(v, out, frames);
    mixed = true;
    // Ends are just noted here, on the audio thread; update calls the listeners later on its own
    // thread.
    if (v.state == State::Done) finished_.emplace_back(int(&v - voices_.data()), v.serial);
  }
  // Silence stays silence.
  if (mixed)
    for (int k = 0; k < 2 * frames; k++) out[k] = SoftLimit(out[k]);
}

}  // namespace pf
