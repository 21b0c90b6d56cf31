// Recipe → samples. Phases and filter states are doubles so long music loops keep their tuning;
// the mix itself is float, and turns into 16-bit samples once, at the very end.
#include <algorithm>
#include <cmath>

#include "engine/audio/synth.h"

namespace ef::synth {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kSr = kAudioSampleRate;

float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Band-limited step correction: removes most aliasing from the jumps of square and saw waves,
// which is the difference between a soft toy buzz and a harsh one.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void set(FilterKind kind, double hz, double q) {
    hz = std::clamp(hz, 10.0, kSr * 0.45);
    const double w = kTau * hz / kSr, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double n0, n1, n2;
    switch (kind) {
      case FilterKind::LowPass: n0 = (1 - cw) / 2; n1 = 1 - cw; n2 = n0; break;
      case FilterKind::HighPass: n0 = (1 + cw) / 2; n1 = -(1 + cw); n2 = n0; break;
      default: n0 = alpha; n1 = 0; n2 = -alpha; break;  // band-pass, 0 dB peak
    }
    const double a0 = 1 + alpha;
    b0 = n0 / a0; b1 = n1 / a0; b2 = n2 / a0;
    a1 = -2 * cw / a0; a2 = (1 - alpha) / a0;
  }
  double run(double x) {  // transposed direct form II
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

struct Noise {
  uint32_t s;
  float next() {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// Envelope level at `t` seconds into a note held for `hold` seconds. Decay and release fall on a
// squared curve, closer to how struck and plucked things die away than a straight line.
float envelopeAt(const Envelope& e, double t, double hold) {
  auto held = [&](double u) -> double {
    if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
    u -= e.attack;
    if (u < e.decay) {
      double k = 1.0 - u / e.decay;
      return e.sustain + (1.0 - e.sustain) * k * k;
    }
    return e.sustain;
  };
  if (t < hold) return static_cast<float>(held(t));
  const double from = held(hold), u = t - hold;
  if (u >= e.release) return 0.0f;
  const double k = 1.0 - u / e.release;
  return static_cast<float>(from * k * k);
}

// sin(2π·phase) for phase in [0, 1) from a table with linear steps: errors stay below 1e-7, far
// under what 16-bit output can carry, and music renders several times faster than with std::sin.
double sine(double phase) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(kTau * i / kSize);
    return t;
  }();
  const double x = phase * kSize;
  const int i = static_cast<int>(x);
  return table[i] + (table[i + 1] - table[i]) * (x - i);
}

double oscillator(Wave w, double phase, double dt, float duty) {
  switch (w) {
    case Wave::Sine: return sine(phase);
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += polyBlep(phase, dt);
      v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
      return v - (2.0 * duty - 1.0);  // a narrow pulse sits off centre: keep it around zero
    }
    default: return 0.0;
  }
}

int64_t noteStartFrame(const Note& n, double spb) { return static_cast<int64_t>(std::llround(n.start * spb * kSr)); }
// Frames a note sounds for: held, then released.
int64_t noteFrames(const Layer& L, const Note& n, double spb) {
  return static_cast<int64_t>((n.length * spb + L.env.release) * kSr) + 1;
}
// Frames a layer fills, up to the end of its last release.
size_t layerFrames(const Layer& L, double spb) {
  int64_t end = 0;
  for (const Note& n : L.notes) end = std::max(end, noteStartFrame(n, spb) + noteFrames(L, n, spb));
  return static_cast<size_t>(end);
}

// Adds one note of `L` into `out` (mono, starting at frame `at`).
void renderNote(const Layer& L, const Note& n, double spb, int64_t at, std::vector<float>& out, Noise& noise) {
  const double hold = n.length * spb;
  const int64_t frames = noteFrames(L, n, spb);
  if (at + frames > static_cast<int64_t>(out.size())) out.resize(at + frames, 0.0f);

  std::vector<Biquad> filters(L.filters.size());
  const double span = std::max(hold + L.env.release, 1e-3);
  std::vector<Partial> partials = L.partials;
  if (partials.empty()) partials.push_back({1, 1});
  float ampSum = 0;
  for (auto& p : partials) ampSum += p.amp;
  if (ampSum <= 0) ampSum = 1;
  std::vector<double> phase(partials.size(), 0.0), phase2(partials.size(), 0.25);
  const double detune = std::pow(2.0, L.detuneCents / 1200.0);
  const float gain = L.gain * n.velocity / (L.detuneCents != 0 ? 1.6f : 1.0f);

  for (int64_t i = 0; i < frames; ++i) {
    const double t = i / kSr;
    if ((i & 15) == 0) {  // cutoff sweeps are updated every 16 samples: smooth enough, cheap
      const double k = std::min(t / span, 1.0);
      for (size_t f = 0; f < filters.size(); ++f) {
        const Filter& d = L.filters[f];
        filters[f].set(d.kind, d.from * std::pow(d.to / d.from, k), d.q);
      }
    }
    double semis = 0;
    if (L.slideSeconds > 0) {
      double k = std::min(t / L.slideSeconds, 1.0);
      semis += L.slideSemitones * (1.0 - (1.0 - k) * (1.0 - k));  // eases out: lands softly
    }
    if (L.vibratoHz > 0 && t > L.vibratoDelay) {
      double fadeIn = std::min((t - L.vibratoDelay) / 0.15, 1.0);
      const double cycles = L.vibratoHz * (t - L.vibratoDelay);
      semis += L.vibratoSemitones * fadeIn * sine(cycles - std::floor(cycles));
    }
    const double hz = semis == 0 ? n.freq : n.freq * std::exp2(semis / 12.0);
    double v = 0;
    if (L.wave == Wave::Noise) {
      v = noise.next();
    } else {
      for (size_t p = 0; p < partials.size(); ++p) {
        const double f1 = hz * partials[p].ratio;
        if (f1 >= kSr * 0.45) continue;  // above what we can play without folding back
        const double dt = f1 / kSr;
        double s = oscillator(L.wave, phase[p], dt, L.duty);
        phase[p] += dt;
        if (phase[p] >= 1.0) phase[p] -= 1.0;
        if (L.detuneCents != 0) {
          const double dt2 = dt * detune;
          s += 0.6 * oscillator(L.wave, phase2[p], dt2, L.duty);
          phase2[p] += dt2;
          if (phase2[p] >= 1.0) phase2[p] -= 1.0;
        }
        v += s * partials[p].amp;
      }
      v /= ampSum;
    }
    for (auto& f : filters) v = f.run(v);
    out[at + i] += static_cast<float>(v * envelopeAt(L.env, t, hold) * gain);
  }
}

// Short-term loudness: RMS of the loudest 100 ms window, in linear units. A clip shorter than the
// window counts as padded with silence: a 20 ms tick is heard as quieter than a 20 ms slice of a
// held note, and levelling it as if it were held would make every tick blare.
float loudestWindowRms(const std::vector<float>& s, int channels) {
  const size_t win = static_cast<size_t>(0.1 * kSr) * channels;
  if (s.empty()) return 0;
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    if (i >= win) sum -= static_cast<double>(s[i - win]) * s[i - win];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(best / win));
}

}  // namespace

AudioClip render(const Recipe& r) {
  const double spb = r.secondsPerBeat();
  const int ch = r.channels;
  Noise noise{r.seed ? r.seed : 1};
  const bool echo = r.echo.delay > 0 && r.echo.feedback > 0;
  const size_t echoDelay = echo ? static_cast<size_t>(r.echo.delay * kSr) * ch : 0;
  // Room for the repeats to fall below -60 dB.
  const int repeats = echo ? static_cast<int>(std::ceil(std::log(0.001) / std::log(r.echo.feedback))) : 0;
  // Buffers are sized once, up front: growing the music loop's mix step by step would hold the
  // old and the new copy at once, which is what sets the peak memory of a first start.
  size_t dryFrames = 0;
  for (const Layer& L : r.layers) dryFrames = std::max(dryFrames, layerFrames(L, spb));
  std::vector<float> mix;  // interleaved
  mix.reserve(dryFrames * ch + echoDelay * repeats);
  for (const Layer& L : r.layers) {
    std::vector<float> mono;
    mono.reserve(layerFrames(L, spb));
    for (const Note& n : L.notes) renderNote(L, n, spb, noteStartFrame(n, spb), mono, noise);
    if (mix.size() < mono.size() * ch) mix.resize(mono.size() * ch, 0.0f);
    if (ch == 1) {
      for (size_t i = 0; i < mono.size(); ++i) mix[i] += mono[i];
    } else {  // constant-power pan
      const double a = (L.pan + 1.0) * kTau / 8.0;
      const float gl = static_cast<float>(std::cos(a) * std::sqrt(2.0)), gr = static_cast<float>(std::sin(a) * std::sqrt(2.0));
      for (size_t i = 0; i < mono.size(); ++i) {
        mix[2 * i] += mono[i] * gl;
        mix[2 * i + 1] += mono[i] * gr;
      }
    }
  }

  if (echo) {
    const size_t d = echoDelay;
    // wet[i] = dry[i - d] + wet[i - d] * feedback, worked in place: two rings of one delay hold
    // the dry and wet values from d samples back, so the music loop needs no second full buffer.
    const size_t dry = mix.size();
    if (d > 0) {
      mix.resize(dry + d * repeats, 0.0f);
      std::vector<float> dryRing(d, 0.0f), wetRing(d, 0.0f);
      for (size_t i = 0, k = 0; i < mix.size(); ++i, k = k + 1 == d ? 0 : k + 1) {  // k = i % d
        const float x = i < dry ? mix[i] : 0.0f;
        const float w = i >= d ? dryRing[k] + wetRing[k] * r.echo.feedback : 0.0f;
        dryRing[k] = x;
        wetRing[k] = w;
        mix[i] = x + w * r.echo.mix;
      }
    }
  }

  AudioClip clip;
  clip.name = r.name;
  clip.channels = ch;
  clip.loopable = r.loop;
  const size_t lengthFrames = static_cast<size_t>(std::llround(r.length * spb * kSr));
  if (r.loop) {
    // Fold everything past the loop point back onto the start: what rings over the seam in the
    // game is exactly what is heard at the start of the next pass. In place: index i % n < n <= i
    // is never one still to be read.
    const size_t n = lengthFrames * ch;
    if (mix.size() < n) mix.resize(n, 0.0f);
    for (size_t i = n; n > 0 && i < mix.size(); ++i) mix[i % n] += mix[i];
    mix.resize(n);
  } else {
    if (lengthFrames > 0) mix.resize(lengthFrames * ch, 0.0f);
    // Drop the inaudible tail of echoes and releases (below -80 dB of the peak).
    float pk = 0;
    for (float s : mix) pk = std::max(pk, std::fabs(s));
    size_t end = mix.size();
    while (end > 0 && std::fabs(mix[end - 1]) < pk * 1e-4f) --end;
    end = std::min(mix.size(), (end / ch + 1) * ch);
    if (lengthFrames == 0) mix.resize(end);
  }

  float pk = 0;
  for (float s : mix) pk = std::max(pk, std::fabs(s));
  const float loud = loudestWindowRms(mix, ch);
  if (pk > 0 && loud > 0) {
    const float g = std::min(dbToGain(r.peakDb) / pk, dbToGain(r.levelDb) / loud);
    for (float& s : mix) s *= g;
  }
  if (!r.loop) {
    // Short fades at both ends: a clip never starts or stops on a step.
    const int64_t n = static_cast<int64_t>(mix.size()) / ch;
    const int64_t in = std::min<int64_t>(n / 2, static_cast<int64_t>(0.002 * kSr));
    const int64_t out = std::min<int64_t>(n / 2, static_cast<int64_t>(0.008 * kSr));
    for (int64_t i = 0; i < in; ++i)
      for (int c = 0; c < ch; ++c) mix[i * ch + c] *= static_cast<float>(i) / in;
    for (int64_t i = 0; i < out; ++i)
      for (int c = 0; c < ch; ++c) mix[(n - 1 - i) * ch + c] *= static_cast<float>(i) / out;
  }
  clip.setSamples(mix);
  return clip;
}

}  // namespace ef::synth
