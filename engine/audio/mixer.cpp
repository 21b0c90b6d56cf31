#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace ef::detail {

namespace {

constexpr double kFreshStart = 0.05;  // seconds

// Leaves ordinary levels alone and rounds off peaks when many sounds pile up, instead of clipping.
float softLimit(float x) {
  constexpr float kKnee = 0.8f, kRoom = 1.0f - kKnee;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  return std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), x);
}

}  // namespace

Mixer::Mixer(int deviceRate, int channels)
    : rate_(deviceRate > 0 ? deviceRate : kAudioSampleRate),
      channels_(channels == 1 ? 1 : 2),
      rampStep_(1.0f / (0.004f * static_cast<float>(rate_))) {}

void Mixer::submit(std::vector<VoiceCmd> voices) {
  std::lock_guard lock(mutex_);
  pending_ = std::move(voices);
  hasPending_ = true;
}

void Mixer::takePending() {
  std::vector<VoiceCmd> next;
  {
    std::lock_guard lock(mutex_);
    if (!hasPending_) return;
    next.swap(pending_);
    hasPending_ = false;
  }
  std::vector<bool> matched(next.size(), false);
  const size_t known = voices_.size();
  for (size_t v = 0; v < known; ++v) {
    Voice& voice = voices_[v];
    if (voice.leaving) continue;
    voice.leaving = true;
    for (size_t i = 0; i < next.size(); ++i) {
      if (matched[i] || next[i].id != voice.cmd.id || next[i].generation != voice.cmd.generation) continue;
      matched[i] = true;
      voice.cmd.gain = next[i].gain;
      voice.cmd.rate = next[i].rate;
      voice.cmd.loop = next[i].loop;
      voice.cmd.paused = next[i].paused;
      voice.leaving = false;
      break;
    }
  }
  for (size_t i = 0; i < next.size(); ++i) {
    if (matched[i] || !next[i].clip || next[i].clip->frames() == 0) continue;
    Voice nv;
    nv.cmd = std::move(next[i]);
    // A sound the game started within the last frame or so is played from its very start: its
    // attack matters more than being a few milliseconds late. One joined further in (a loop that
    // was already running) takes up its place and ramps in, as the clip's own fade is long past.
    const bool fresh = nv.cmd.startSeconds < kFreshStart;
    nv.pos = fresh ? 0.0 : nv.cmd.startSeconds * nv.cmd.clip->sampleRate;
    nv.gain = (fresh && !nv.cmd.paused) ? nv.cmd.gain : 0.0f;
    voices_.push_back(std::move(nv));
  }
}

void Mixer::mix(float* out, int frames) {
  takePending();
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
  for (Voice& v : voices_) {
    const AudioClip& c = *v.cmd.clip;
    const int64_t len = c.frames();
    const double step = v.cmd.rate * c.sampleRate / rate_;
    if (v.ended) continue;
    const float target = (v.leaving || v.cmd.paused) ? 0.0f : v.cmd.gain;
    for (int f = 0; f < frames; ++f) {
      if (v.gain < target) v.gain = std::min(target, v.gain + rampStep_);
      else if (v.gain > target) v.gain = std::max(target, v.gain - rampStep_);
      if (v.gain == 0.0f && target == 0.0f) break;  // silent and staying so: hold the place
      if (v.pos >= len) {
        if (!v.cmd.loop) { v.ended = true; v.gain = 0; break; }
        v.pos = std::fmod(v.pos, static_cast<double>(len));
      }
      const int64_t i0 = static_cast<int64_t>(v.pos);
      const int64_t i1 = i0 + 1 < len ? i0 + 1 : (v.cmd.loop ? 0 : i0);
      const float k = static_cast<float>(v.pos - i0);
      // Interpolated in 16-bit units; the scale to -1..1 rides on the gain, one multiply a frame.
      const int16_t* s = c.samples.data();
      auto between = [&](int64_t a, int64_t b) { return s[a] + (s[b] - s[a]) * k; };
      float l, r;
      if (c.channels == 1) {
        l = r = between(i0, i1);
      } else {
        l = between(2 * i0, 2 * i1);
        r = between(2 * i0 + 1, 2 * i1 + 1);
      }
      const float g = v.gain * (1.0f / AudioClip::kFullScale);
      if (channels_ == 1) {
        out[f] += 0.5f * (l + r) * g;
      } else {
        out[2 * f] += l * g;
        out[2 * f + 1] += r * g;
      }
      v.pos += step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.leaving && v.gain == 0.0f; });
  int sounding = 0;
  for (const Voice& v : voices_) sounding += v.ended ? 0 : 1;
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i) out[i] = softLimit(out[i]);
  active_.store(sounding);
}

}  // namespace ef::detail
