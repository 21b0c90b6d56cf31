// Audio clips: rendered sample data shared by sources, the mixer and the clip cache.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ef {

constexpr int kAudioSampleRate = 44100;  ///< every clip and the mixer run at this rate, Hz

/// Immutable sound data: signed 16-bit samples, interleaved when stereo, full scale ±32767.
/// Sixteen bits is all a phone speaker or headphones can use, and it halves what the music loop
/// and the effects hold in memory compared with float. The synthesiser works in float and
/// converts once at the end (`setSamples`); the mixer and the analysis read floats (`sample`).
/// Clips are shared (`ClipRef`) because the mixer thread may still read one after the last source
/// let it go; nothing ever writes to a clip once it is made.
struct AudioClip {
  static constexpr float kFullScale = 32767.0f;  ///< the 16-bit value that stands for 1.0

  std::string name;             ///< file stem of the recipe ("coin"); what the play log records
  int channels = 1;             ///< 1 or 2
  int sampleRate = kAudioSampleRate;
  std::vector<int16_t> samples; ///< frames × channels values (setSamples and readWav never give -32768)
  bool loopable = false;        ///< rendered to loop seamlessly (no end fade, tails wrapped)
  bool placeholder = false;     ///< silence standing in for a missing or broken recipe

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  /// Length in seconds at pitch 1.
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
  /// Sample `i` (an index into the interleaved `samples`) as a float in -1..1.
  float sample(size_t i) const { return samples[i] * (1.0f / kFullScale); }
  /// Largest absolute sample value, -1..1 scale (0 for silence).
  float peak() const;
  /// Root mean square over the whole clip, -1..1 scale.
  float rms() const;
  /// Replaces the samples with `values` (-1..1, interleaved): each rounded to the nearest 16-bit
  /// step, anything beyond full scale clipped, NaN taken as silence.
  void setSamples(std::span<const float> values);
};

using ClipRef = std::shared_ptr<const AudioClip>;

/// A silent clip of `seconds`, flagged as a placeholder.
ClipRef makeSilentClip(std::string name, double seconds = 0.25);

/// Writes a RIFF/WAVE file: 16-bit PCM (what the clip holds, so exact), or 32-bit float when
/// `asFloat` (the format caches of older versions used). False on an I/O error.
bool writeWav(const AudioClip& clip, const std::string& path, bool asFloat = false);
/// Reads a WAVE file of 16-bit PCM or 32-bit float, 1-2 channels (float is converted as by
/// `setSamples`); null on any malformed, truncated or unsupported file. The clip's name is left
/// empty.
std::shared_ptr<AudioClip> readWav(const std::string& path);

}  // namespace ef
