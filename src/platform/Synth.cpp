/*
 * Turns a text recipe into a stereo sound. Render first reads all lines into layers, instruments
 * and patterns, then takes one of two paths: a positive tempo makes a loop of notes, anything else
 * a single effect from its layers. Both estimate the work before rendering and end in RenderLayer,
 * which adds one layer's oscillator, filters and envelope to a buffer, so that layers and notes
 * sum. The overall gain and the overflow check come last. Parse errors carry the number of the
 * line they belong to.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace pf::synth {
namespace {

constexpr double kFs = kSampleRate;
constexpr double kPi = 3.141592653589793;

// A recipe is text anyone may edit: the longest sound it may make, every
// time in it, and the work of rendering it (kMaxRenderWork) are bounded, so
// a wrong number is an error rather than a huge allocation or a long wait.
constexpr double kMaxSeconds = 60;
// Instrument tracks rendered at once (each holds the whole loop: a few
// keep a piece of music's rendering within a few of its own size).
constexpr std::size_t kMaxTracksAtOnce = 3;

struct Point {
  double value, time;
};

// A value over time: straight lines between points (geometric for
// frequencies), held flat before the first point and after the last.
struct Curve {
  // Times never decrease, which Parser::curve enforces and at() relies on.
  std::vector<Point> pts;
  bool geometric = false;

  bool constant() const { return pts.size() <= 1; }
  double end() const { return pts.empty() ? 0 : pts.back().time; }
  double at(double t) const {
    if (pts.empty()) return 0;
    if (t <= pts.front().time) return pts.front().value;
    for (std::size_t i = 1; i < pts.size(); i++) {
      const Point &a = pts[i - 1], &b = pts[i];
      if (t > b.time) continue;
      double u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
      // Equal times give equal ratios, so halfway from 100 to 400 is 200, not 250. Pitch glides
      // sound even this way.
      if (geometric && a.value > 0 && b.value > 0) return a.value * std::pow(b.value / a.value, u);
      return a.value + (b.value - a.value) * u;
    }
    return pts.back().value;
  }
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// a, d and r are seconds, s is the level held after the decay.
struct Adsr {
  double a = 0.005, d = 0.05, s = 0.7, r = 0.08;
};

struct Layer {
  Wave wave = Wave::Sine;
  // When unset, an effect uses 1, so its pitch points read as hertz, and the x and o steps of
  // music use 440.
  std::optional<double> base;
  Curve pitch{{{1, 0}}, true};
  bool hasPitch = false;
  Curve env;                 // absolute amplitude points, or
  std::optional<Adsr> adsr;  // attack, decay, sustain, release around a held note
  double dur = 0.2;          // effects: how long an adsr note is held
  double vol = 1, pan = 0, at = 0;
  double vibRate = 0, vibDepth = 0;
  Curve lp{{}, true}, hp{{}, true}, bp{{}, true};
  double q = 0.707;
  double fmRatio = 0, fmIndex = 0;
  double duty = 0.5;
  std::uint32_t seed = 1;
  double echoTime = 0, echoFeedback = 0, echoMix = 0;  // instruments: a ping-pong echo
};

// Zavalishin's state-variable filter; stable while its cutoff moves.
struct Svf {
  // ic1 and ic2 are the filter's memory. set() changes only the coefficients, so the cutoff can
  // move in mid-sound without a break.
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
  void set(double fc, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    fc = std::clamp(fc, 10.0, kFs * 0.45);
    double g = std::tan(kPi * fc / kFs);
    // The floor on q keeps k at 10 or less, also for a q of zero or below.
    k = 1 / std::max(q, 0.1);
    a1 = 1 / (1 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns low, band and high pass outputs in turn.
  void run(double x, double& low, double& band, double& high) {
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

// Correction that rounds off a unit waveform's jump at phase 0 to reduce aliasing. It acts only
// within one step dt of the edge: it runs from -1 at t = 0 up to 0 at t = dt, and from 0 at 1 - dt
// towards 1 just before the wrap. With dt = 0 neither branch is taken, so nothing is divided by
// zero.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double AdsrLevel(const Adsr& e, double held, double t) {
  auto level = [&](double u) {
    if (u < e.a) return e.a > 0 ? u / e.a : 1.0;
    if (u < e.a + e.d) return 1 - (1 - e.s) * (e.d > 0 ? (u - e.a) / e.d : 1.0);
    return e.s;
  };
  // The release starts from the level reached, not from the sustain level: with an attack of 0.1
  // s, a note held for 0.05 s fades from 0.5.
  if (t < held) return level(t);
  double r = t - held;
  // This also catches a release of zero before the division by it.
  if (r >= e.r) return 0;
  return level(held) * (1 - r / e.r);
}

// How long a layer sounds for a note held `held` seconds.
double LayerLength(const Layer& l, double held) { return l.adsr ? held + l.adsr->r : l.env.end(); }
// Kept as a double because Render sums these counts as its measure of work. An envelope of one
// bare value, such as env=1, ends at time 0 and gives no frames.
double LayerFrames(const Layer& l, double held) { return std::ceil(LayerLength(l, held) * kFs); }

// sin(2 pi x) for x in [0, 1), from a table with straight lines between
// entries (error under 1e-7).
struct SineTable {
  static constexpr int kSize = 4096;
  // One entry more than kSize, so that v[i + 1] exists for the last interval.
  float v[kSize + 1];
  SineTable() {
    for (int i = 0; i <= kSize; i++) v[i] = float(std::sin(2 * kPi * i / kSize));
  }
  double operator()(double x) const {
    double f = x * kSize;
    int i = int(f);
    if (i >= kSize) i = kSize - 1;
    if (i < 0) i = 0;
    double u = f - i;
    return v[i] + (v[i + 1] - v[i]) * u;
  }
};
const SineTable& Sin2Pi() {
  // Tracks rendered on several threads may ask for the table at the same moment; a local static is
  // still built just once.
  static const SineTable t;
  return t;
}

// Negative values wrap upwards as well, -0.25 to 0.75, which frequency modulation needs because it
// pushes the phase both ways.
inline double Wrap01(double x) { return x - std::floor(x); }

// Curves and cutoffs are read every kStep frames; the level and the phase
// step move in straight lines between those reads.
constexpr int kStep = 16;

// One oscillator or noise source.
struct Osc {
  // Phases count whole turns from 0 to 1, not radians.
  double phase = 0, modPhase = 0;
  std::uint32_t noise = 1;

  template <Wave W>
  double next(const Layer& l, double dt) {
    double s = 0;
    if constexpr (W == Wave::Sine) {
      const SineTable& sine = Sin2Pi();
      if (l.fmIndex != 0) {
        // fmIndex is in radians and is divided by 2 pi to match the phase. The modulator runs at
        // fmRatio times the carrier's frequency.
        s = sine(Wrap01(phase + l.fmIndex / (2 * kPi) * sine(modPhase)));
        modPhase = Wrap01(modPhase + dt * l.fmRatio);
      } else {
        s = sine(phase);
      }
    } else if constexpr (W == Wave::Triangle) {
      s = 4 * std::abs(phase - 0.5) - 1;
    } else if constexpr (W == Wave::Square) {
      s = phase < l.duty ? 1 : -1;
      // The wave jumps up at phase 0 and down at phase duty. p2 is the phase counted from the
      // downward edge, so the same correction serves both with opposite signs.
      s += PolyBlep(phase, dt);
      double p2 = phase + 1 - l.duty;
      if (p2 >= 1) p2 -= 1;
      s -= PolyBlep(p2, dt);
      s -= 2 * l.duty - 1;  // no offset whatever the duty
    } else if constexpr (W == Wave::Saw) {
      // The saw falls where the phase wraps, hence the minus sign.
      s = 2 * phase - 1 - PolyBlep(phase, dt);
    } else {
      // A xorshift generator: zero would only ever yield zero, so the state must start nonzero.
      // The division maps its 32-bit values to between -1 and 1.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      s = double(noise) / 2147483648.0 - 1;
    }
    phase += dt;
    // One subtraction is enough because the caller keeps dt at 0.45 or less.
    if (phase >= 1) phase -= 1;
    return s;
  }
};

// Renders one layer at base frequency `base`, held `held` seconds, adding
// `gain` times it into out (stereo) from frame `start`, wrapping at `wrap`
// frames when wrap > 0.
template <Wave W>
void RenderLayerAs(const Layer& l, double base, double held, double gain, std::vector<float>& out,
                   std::int64_t start, std::int64_t wrap) {
  const std::int64_t outFrames = std::int64_t(out.size() / 2);
  const auto n = std::int64_t(LayerFrames(l, held));
  // Pan only lowers the far side: 0.5 gives left 0.5 and right 1, and the centre leaves both at
  // full level.
  const float panL = float(l.pan > 0 ? 1 - l.pan : 1), panR = float(l.pan < 0 ? 1 + l.pan : 1);
  Osc osc;
  // The multiplication spreads neighbouring seeds far apart, so layers numbered 1 and 2 do not
  // start from similar states.
  osc.noise = l.seed * 2654435761u + 12345u;
  if (osc.noise == 0) osc.noise = 1;
  Svf lp, hp, bp;
  const bool useLp = !l.lp.pts.empty(), useHp = !l.hp.pts.empty(), useBp = !l.bp.pts.empty();
  // With a fixed pitch and no vibrato the phase step never changes, so stepAt can skip the curve
  // position and the sine.
  const bool steady = l.pitch.constant() && l.vibDepth == 0;
  auto stepAt = [&](double t) {
    double f = steady ? base * l.pitch.at(0)
                      : base * l.pitch.at(t) * (1 + l.vibDepth * std::sin(2 * kPi * l.vibRate * t));
    return f > 0 ? std::min(f / kFs, 0.45) : 0.0;  // NaN too gives 0
  };
  auto ampAt = [&](double t) { return (l.adsr ? AdsrLevel(*l.adsr, held, t) : l.env.at(t)) * l.vol * gain; };
  std::int64_t at = start;
  // In a loop the write position stays below wrap, so a note's tail that runs past the end is
  // added at the start.
  if (wrap > 0) at %= wrap;
  // Each block starts from the values the previous one ended on, so the level and the phase step
  // are continuous across blocks.
  double dt1 = stepAt(0), amp1 = ampAt(0);
  for (std::int64_t i0 = 0; i0 < n; i0 += kStep) {
    // Without wrapping, what falls past the end would not be heard.
    if (wrap == 0 && start + i0 >= outFrames) break;
    // The last block may be shorter: 100 frames make six blocks of 16 and one of 4.
    const int m = int(std::min<std::int64_t>(kStep, n - i0));
    const double t0 = double(i0) / kFs, t1 = double(i0 + m) / kFs;
    // A constant cutoff is set once, on the first block; a moving one is set again every kStep
    // frames.
    if (useLp && (i0 == 0 || !l.lp.constant())) lp.set(l.lp.at(t0), l.q);
    if (useHp && (i0 == 0 || !l.hp.constant())) hp.set(l.hp.at(t0), l.q);
    if (useBp && (i0 == 0 || !l.bp.constant())) bp.set(l.bp.at(t0), l.q);
    const double dt0 = dt1, amp0 = amp1;
    dt1 = stepAt(t1);
    amp1 = ampAt(t1);
    const double ddt = (dt1 - dt0) / m, damp = (amp1 - amp0) / m;
    double dt = dt0, amp = amp0;
    for (int k = 0; k < m; k++, dt += ddt, amp += damp) {
      double s = osc.next<W>(l, dt);
      double lo, ba, hi;
      // The filters run in series, band-pass, low-pass, then high-pass, and each has its own
      // state.
      if (useBp) {
        bp.run(s, lo, ba, hi);
        s = ba;
      }
      if (useLp) {
        lp.run(s, lo, ba, hi);
        s = lo;
      }
      if (useHp) {
        hp.run(s, lo, ba, hi);
        s = hi;
      }
      const float v = float(s * amp);
      if (at >= 0 && at < outFrames) {
        out[std::size_t(2 * at)] += v * panL;
        out[std::size_t(2 * at + 1)] += v * panR;
      }
      // With wrap 0 this does not fire, since at starts at zero or more and has already been
      // increased.
      if (++at == wrap) at = 0;
    }
  }
}

void RenderLayer(const Layer& l, double base, double held, double gain, std::vector<float>& out,
                 std::int64_t start, std::int64_t wrap) {
  // The wave is chosen once per layer, so the loop over frames has no branch on it.
  switch (l.wave) {
    case Wave::Sine: return RenderLayerAs<Wave::Sine>(l, base, held, gain, out, start, wrap);
    case Wave::Triangle: return RenderLayerAs<Wave::Triangle>(l, base, held, gain, out, start, wrap);
    case Wave::Square: return RenderLayerAs<Wave::Square>(l, base, held, gain, out, start, wrap);
    case Wave::Saw: return RenderLayerAs<Wave::Saw>(l, base, held, gain, out, start, wrap);
    case Wave::Noise: return RenderLayerAs<Wave::Noise>(l, base, held, gain, out, start, wrap);
  }
}

// Each pass of an echo carries the repeats once more round the loop; it
// stops when what is still missing is below -60 dB.
int EchoPasses(double feedback) {
  feedback = std::clamp(feedback, 0.0, 0.9);
  // Counts the passes until feedback to that power falls to 0.001: 0.5 needs 10. The cap bounds
  // the work at high feedback, where 0.9 would ask for 66 and gets 40.
  int passes = feedback > 0 ? int(std::ceil(std::log(1e-3) / std::log(feedback))) : 1;
  return std::clamp(passes, 1, 40);
}

// A ping-pong echo over a looping buffer: the repeats of the loop's end
// come round at its start, as they would when it plays on.
void CyclicEcho(std::vector<float>& buf, double time, double feedback, double mix) {
  const std::int64_t L = std::int64_t(buf.size() / 2);
  const auto D = std::int64_t(std::llround(time * kFs));
  // The delay must be shorter than the loop, or the wrapped index below could go negative. Any
  // other delay, or a mix of zero, leaves the buffer dry.
  if (L == 0 || D <= 0 || D >= L || mix == 0) return;
  feedback = std::clamp(feedback, 0.0, 0.9);
  std::vector<float> wet(buf.size(), 0.0f);
  const int passes = EchoPasses(feedback);
  const float fb = float(feedback);
  for (int p = 0; p < passes; p++) {
    for (std::int64_t n = 0; n < L; n++) {
      // Reads D frames back round the loop: with L = 10 and D = 3, frame 1 reads frame 8. Frames
      // from D on use echoes already written in this pass, earlier ones those of the pass before.
      const std::size_t m = std::size_t(2 * (n < D ? n - D + L : n - D)), o = std::size_t(2 * n);
      // Left takes from right and right from left, so each repeat changes sides.
      wet[o] = buf[m + 1] + fb * wet[m + 1];
      wet[o + 1] = buf[m] + fb * wet[m];
    }
  }
  // Added only after the last pass, because every pass needs the dry signal unchanged.
  for (std::size_t i = 0; i < buf.size(); i++) buf[i] += float(mix * wet[i]);
}

// ---------------------------------------------------------------- parsing

struct Parser {
  std::string* error;
  // Render sets this while it reads lines, and sets it back to a pattern's own line when it turns
  // steps into notes.
  int line = 0;

  // Always returns false, so a caller can report and leave in one statement. A null error drops
  // the message.
  bool fail(const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  static std::optional<double> Num(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be one finite number: "1.5x", "inf" and an empty string are all refused.
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  }

  static std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
      std::size_t at = s.find(sep, from);
      // Empty fields are kept, so "1,,2" has three parts and the middle one is reported as a bad
      // number. The parts are views into the text passed in.
      out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
      if (at == std::string_view::npos) return out;
      from = at + 1;
    }
  }

  // Times of a recipe are at most kMaxSeconds.
  bool seconds(std::string_view key, double v) {
    return v <= kMaxSeconds || fail(std::string(key) + ": " + TimesTooLong);
  }
  static inline const std::string TimesTooLong =
      "times are at most " + std::to_string(int(kMaxSeconds)) + " s";

  bool numbers(std::string_view key, std::string_view text, std::size_t count, double* out) {
    auto parts = Split(text, ',');
    // Requires the exact count, so out must have room for that many. A bad number may leave it
    // partly filled, and the callers then give up.
    if (parts.size() != count) return fail(std::string(key) + " needs " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; i++) {
      auto v = Num(parts[i]);
      if (!v) return fail(std::string(key) + ": bad number '" + std::string(parts[i]) + "'");
      out[i] = *v;
    }
    return true;
  }

  // value@time,value@time,... with times not going back; a bare value is
  // a constant.
  bool curve(std::string_view key, std::string_view text, Curve& c) {
    // A repeated key replaces the earlier curve, and pitch loses its default point here.
    c.pts.clear();
    double last = -1;
    for (auto part : Split(text, ',')) {
      auto atSign = part.find('@');
      auto v = Num(part.substr(0, atSign));
      std::optional<double> t =
          atSign == std::string_view::npos ? std::optional<double>(0) : Num(part.substr(atSign + 1));
      if (!v || !t) return fail(std::string(key) + ": bad point '" + std::string(part) + "'");
      if (*t < last) return fail(std::string(key) + ": times go back at '" + std::string(part) + "'");
      if (!seconds(key, *t)) return false;
      // Geometric steps use the ratio of two values, which needs both above zero.
      if (c.geometric && *v <= 0) return fail(std::string(key) + ": frequencies must be above 0");
      last = *t;
      c.pts.push_back({*v, *t});
    }
    return true;
  }

  bool layer(const std::vector<std::string_view>& words, std::size_t from, Layer& l) {
    // Keys are applied in order, starting after the keyword and, for an instrument, its name. A
    // later value for a key replaces an earlier one.
    for (std::size_t i = from; i < words.size(); i++) {
      auto w = words[i];
      auto eq = w.find('=');
      if (eq == std::string_view::npos) return fail("expected key=value, not '" + std::string(w) + "'");
      auto key = w.substr(0, eq), val = w.substr(eq + 1);
      double v[4];
      if (key == "wave") {
        if (val == "sine")
          l.wave = Wave::Sine;
        else if (val == "triangle")
          l.wave = Wave::Triangle;
        else if (val == "square")
          l.wave = Wave::Square;
        else if (val == "saw")
          l.wave = Wave::Saw;
        else if (val == "noise")
          l.wave = Wave::Noise;
        else
          return fail("unknown wave '" + std::string(val) + "'");
      } else if (key == "pitch") {
        if (!curve(key, val, l.pitch)) return false;
        l.hasPitch = true;
      } else if (key == "env") {
        if (!curve(key, val, l.env)) return false;
        // Of env and adsr the later one counts: env removes the adsr here, while an adsr set
        // afterwards is preferred over the curve when rendering.
        l.adsr.reset();
      } else if (key == "adsr") {
        if (!numbers(key, val, 4, v)) return false;
        // The third number is a level, not a time, so it is clamped below rather than checked
        // against the time limit.
        if (!seconds(key, v[0]) || !seconds(key, v[1]) || !seconds(key, v[3])) return false;
        l.adsr =
            Adsr{std::max(v[0], 0.0), std::max(v[1], 0.0), std::clamp(v[2], 0.0, 1.0), std::max(v[3], 0.0)};
      } else if (key == "vib") {
        if (!numbers(key, val, 2, v)) return false;
        l.vibRate = v[0];
        l.vibDepth = v[1];
      } else if (key == "fm") {
        if (!numbers(key, val, 2, v)) return false;
        l.fmRatio = v[0];
        l.fmIndex = v[1];
      } else if (key == "echo") {
        if (!numbers(key, val, 3, v) || !seconds(key, v[0])) return false;
        l.echoTime = v[0];
        l.echoFeedback = v[1];
        l.echoMix = v[2];
      } else if (key == "lp" || key == "hp" || key == "bp") {
        if (!curve(key, val, key == "lp" ? l.lp : key == "hp" ? l.hp : l.bp)) return false;
      } else {
        // Every remaining key takes one number, so the value is checked before the key itself:
        // foo=bar is reported as a bad number, foo=1 as an unknown key. The seed is clamped before
        // its conversion because a double outside the target's range has no defined result.
        if (!numbers(key, val, 1, v)) return false;
        if (key == "base")
          l.base = v[0];
        else if ((key == "dur" || key == "at") && !seconds(key, v[0]))
          return false;
        else if (key == "dur")
          l.dur = std::max(v[0], 0.0);
        else if (key == "vol")
          l.vol = v[0];
        else if (key == "pan")
          l.pan = std::clamp(v[0], -1.0, 1.0);
        else if (key == "at")
          l.at = std::max(v[0], 0.0);
        else if (key == "q")
          l.q = v[0];
        else if (key == "duty")
          l.duty = std::clamp(v[0], 0.01, 0.99);
        else if (key == "seed")
          l.seed = std::uint32_t(std::clamp(v[0], 0.0, 4294967295.0));
        else
          return fail("unknown key '" + std::string(key) + "'");
      }
    }
    if (l.adsr == std::nullopt && l.env.pts.empty()) return fail("a layer needs env= or adsr=");
    return true;
  }
};

// Semitones from C for a note letter.
std::optional<int> NoteNumber(std::string_view t) {
  static const int kFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return std::nullopt;
  int n = kFromC[t[0] - 'A'];
  // An accidental may cross the octave: B#4 is 72, the same as C5, and Cb4 is 59.
  std::size_t i = 1;
  if (t[i] == '#')
    n++, i++;
  else if (t[i] == 'b')
    n--, i++;
  // Just one octave digit may remain. The length is tested first, so "A#" is refused without
  // reading past its end.
  if (i + 1 != t.size() || t[i] < '0' || t[i] > '8') return std::nullopt;
  return (t[i] - '0' + 1) * 12 + n;  // MIDI number: C4 = 60
}

// The steps are views into the recipe text, so a pattern is valid only while that text lives.
struct Pattern {
  std::string instrument;
  std::vector<std::string_view> steps;
  int line;
};

const std::string TooMuchWork = "too much to render: fewer or shorter notes and layers";

}  // namespace

std::shared_ptr<const Sound> Render(std::string_view recipe, std::string* error, double maxWork) {
  // maxWork is compared with the estimated frames summed over layers and notes, plus the frames of
  // echo passes.
  Parser ps{error};
  auto bad = [&](const std::string& why) -> std::shared_ptr<const Sound> {
    ps.fail(why);
    return nullptr;
  };
  std::vector<Layer> layers;                              // an effect's layers
  std::map<std::string, std::vector<Layer>> instruments;  // music
  std::vector<Pattern> patterns;
  std::optional<double> length;
  double gain = 1, tempo = 0;
  int bars = 0, steps = 16;

  std::size_t pos = 0;
  // The last line counts even without a newline; pos then moves past the end, which stops the
  // loop.
  while (pos <= recipe.size()) {
    std::size_t nl = recipe.find('\n', pos);
    std::string_view line =
        recipe.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? recipe.size() + 1 : nl + 1;
    ps.line++;
    // A comment starts at a '#' that begins a word ("F#4" is a note).
    for (std::size_t h = 0; h < line.size(); h++)
      if (line[h] == '#' && (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t')) {
        line = line.substr(0, h);
        break;
      }
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
      if (j > i) words.push_back(line.substr(i, j - i));
      i = j;
    }
    if (words.empty()) continue;
    auto kw = words[0];
    auto one = [&](double& out) {
      if (words.size() != 2) return ps.fail(std::string(kw) + " takes one number");
      auto num = Parser::Num(words[1]);
      if (!num) return ps.fail(std::string(kw) + ": bad number");
      out = *num;
      return true;
    };
    double v = 0;
    if (kw == "layer") {
      Layer l;
      // Numbered seeds make noise layers differ by default. It is set before parsing, so a seed=
      // in the line replaces it.
      l.seed = std::uint32_t(layers.size() + 1);
      if (!ps.layer(words, 1, l)) return nullptr;
      if (l.wave != Wave::Noise && !l.hasPitch) return bad("a tonal layer needs pitch=");
      layers.push_back(l);
    } else if (kw == "instrument") {
      if (words.size() < 2) return bad("instrument needs a name");
      // Repeating an instrument's name adds a further layer to it. The new entry already counts in
      // the size used below, so the very first seed is 17.
      auto& list = instruments[std::string(words[1])];
      Layer l;
      l.seed = std::uint32_t(instruments.size() * 16 + list.size() + 1);
      if (!ps.layer(words, 2, l)) return nullptr;
      list.push_back(l);
    } else if (kw == "pattern") {
      if (words.size() < 3) return bad("pattern needs an instrument and steps");
      Pattern p{std::string(words[1]), {}, ps.line};
      // Bar marks are for the reader only and take no step.
      for (std::size_t i = 2; i < words.size(); i++)
        if (words[i] != "|") p.steps.push_back(words[i]);
      patterns.push_back(std::move(p));
    } else if (kw == "length") {
      if (!one(v)) return nullptr;
      length = v;
    } else if (kw == "gain") {
      if (!one(gain)) return nullptr;
    } else if (kw == "tempo") {
      if (!one(tempo)) return nullptr;
    } else if (kw == "bars" || kw == "steps") {
      if (!one(v)) return nullptr;
      // Tested before the conversion to int, so a fraction or a huge value never reaches it.
      if (v < 1 || v > 256 || v != std::floor(v))
        return bad(std::string(kw) + " must be a whole number 1..256");
      (kw == "bars" ? bars : steps) = int(v);
    } else {
      return bad("unknown line '" + std::string(kw) + "'");
    }
  }

  std::vector<float> out;
  if (tempo > 0) {
    if (bars == 0) return bad("music needs bars");
    if (!layers.empty()) return bad("music takes instruments, not layers");
    // Each step a whole number of frames, so the loop is exact.
    const int total = bars * steps;
    // 240 / tempo is the length in seconds of a bar of four beats. At tempo 120 with 16 steps, a
    // step is 5512.5 frames and is rounded to 5513 below.
    const double step = kFs * 240.0 / (tempo * steps);
    // The length is limited before the buffer is allocated.
    if (step * total > kMaxSeconds * kFs)
      return bad("the loop is longer than " + std::to_string(int(kMaxSeconds)) + " s");
    // From half a frame upwards the rounding gives at least one frame, so the loop cannot be
    // empty.
    if (step < 0.5) return bad("the tempo is too fast: a step is shorter than a frame");
    const auto stepFrames = std::int64_t(std::llround(step));
    const std::int64_t L = stepFrames * total;
    const double stepSec = double(stepFrames) / kFs;
    out.assign(std::size_t(2 * L), 0.0f);
    // Read every pattern into notes first, so that errors name their line.
    struct Note {
      double freq, held, gain;
      std::int64_t start;
    };
    std::map<std::string, std::vector<Note>> notes;
    double work = 0;
    for (auto& p : patterns) {
      ps.line = p.line;
      auto inst = instruments.find(p.instrument);
      if (inst == instruments.end()) return bad("no instrument '" + p.instrument + "'");
      const int n = int(p.steps.size());
      // A short pattern repeats to fill the loop, which works out only if it fits a whole number
      // of times: 16 steps play four times in 64.
      if (n == 0 || total % n != 0)
        return bad("pattern of " + std::to_string(n) + " steps does not divide " + std::to_string(total));
      // Several patterns for one instrument share a list, so they sound together in one track and
      // go through its echo once.
      auto& list = notes[p.instrument];
      for (int s = 0; s < total; s++) {
        auto tok = p.steps[std::size_t(s % n)];
        // A dot is a rest. A dash is skipped because the note before it has already counted it
        // into its length.
        if (tok == "-" || tok == ".") continue;
        Note note{0, 0, 1, std::int64_t(s) * stepFrames};
        if (tok == "x" || tok == "o") {
          note.gain = tok == "o" ? 0.5 : 1;
          note.freq = -1;  // the layer's own base
        } else if (auto m = NoteNumber(tok)) {
          note.freq = 440.0 * std::pow(2.0, (*m - 69) / 12.0);
        } else {
          return bad("bad step '" + std::string(tok) + "'");
        }
        // Each dash that follows adds a step: "C4 - - ." holds for 3. The count runs on into the
        // pattern's next repeat, but stops after n steps and at the end of the loop.
        int held = 1;
        while (held < n && p.steps[std::size_t((s + held) % n)] == "-" && s + held < total) held++;
        note.held = held * stepSec;
        list.push_back(note);
        for (const Layer& l : inst->second) work += LayerFrames(l, note.held);
      }
      // Checked after each pattern, so an excessive recipe stops before all its notes are
      // collected.
      if (work > maxWork) return bad(TooMuchWork);
    }
    for (auto& [name, list] : notes) {
      const Layer& first = instruments[name].front();
      if (first.echoMix != 0) work += double(EchoPasses(first.echoFeedback)) * double(L);
    }
    if (work > maxWork) return bad(TooMuchWork);
    // Each instrument's track on a thread of its own, a few at a time.
    std::vector<std::future<std::vector<float>>> tracks;
    auto addTracks = [&] {
      // get() waits for its thread. Summing here, in the order of the tracks, keeps out on one
      // thread and gives the same rounding on each run.
      for (auto& t : tracks) {
        std::vector<float> track = t.get();
        for (std::size_t i = 0; i < out.size(); i++) out[i] += track[i];
      }
      tracks.clear();
    };
    for (auto& [name, list] : notes) {
      if (tracks.size() == kMaxTracksAtOnce) addTracks();
      // The threads read the layers and notes through these pointers. Map elements stay in place,
      // and neither map is changed while tracks are running.
      const std::vector<Layer>* inst = &instruments[name];
      const std::vector<Note>* todo = &list;
      tracks.push_back(std::async(std::launch::async, [inst, todo, L] {
        std::vector<float> track(std::size_t(2 * L), 0.0f);
        for (const Note& note : *todo)
          for (const Layer& l : *inst)
            RenderLayer(l, note.freq > 0 ? note.freq : l.base.value_or(440.0), note.held, note.gain, track,
                        note.start, L);
        // The first layer's echo settings serve the whole instrument. The echo runs after all
        // notes are in the track, because the start of the loop also hears its end.
        const Layer& first = inst->front();
        CyclicEcho(track, first.echoTime, first.echoFeedback, first.echoMix);
        return track;
      }));
    }
    // Collects the tracks still running, so the gain below is applied to the full sum.
    addTracks();
  } else {
    if (layers.empty()) return bad("no layers");
    double end = 0;
    for (auto& l : layers) end = std::max(end, l.at + LayerLength(l, l.dur));
    // An explicit length may cut the layers short or add silence after them.
    const double seconds = length.value_or(end);
    if (seconds > kMaxSeconds)
      return bad("the sound is longer than " + std::to_string(int(kMaxSeconds)) + " s");
    const auto frames = std::int64_t(std::ceil(seconds * kFs));
    if (frames <= 0) return bad("the sound has no length");
    double work = 0;
    // A layer is counted at most up to the end of the sound, since rendering stops there.
    for (auto& l : layers) work += std::min(LayerFrames(l, l.dur), double(frames));
    if (work > maxWork) return bad(TooMuchWork);
    out.assign(std::size_t(2 * frames), 0.0f);
    for (auto& l : layers)
      RenderLayer(l, l.base.value_or(1.0), l.dur, 1, out, std::int64_t(std::llround(l.at * kFs)), 0);
    // A few milliseconds of fade at the very end, so a cut-off tail cannot click.
    const std::int64_t fade = std::min<std::int64_t>(frames, 128);
    // Counts back from the last frame, which becomes 0, up to 127/128 for a fade of 128 frames.
    // Music gets no fade, as it would leave a dip at each turn of the loop.
    for (std::int64_t k = 0; k < fade; k++) {
      float g = float(k) / float(fade);
      out[std::size_t(2 * (frames - 1 - k))] *= g;
      out[std::size_t(2 * (frames - 1 - k) + 1)] *= g;
    }
  }
  const std::string overflow = "the sound overflows: a level is too high";
  // A double beyond the range of float has no defined conversion, so a gain such as 1e39 is
  // refused first.
  if (!(std::abs(gain) <= std::numeric_limits<float>::max())) return bad(overflow);
  const float g = float(gain);
  for (auto& s : out) {
    s *= g;
    // This also catches infinities and NaN that arose while layers were summed. Finite samples
    // above 1 pass unchanged.
    if (!std::isfinite(s)) return bad(overflow);
  }
  return std::make_shared<Sound>(std::move(out));
}

}  // namespace pf::synth
