// Audio clips: rendered sample data shared by sources, the mixer and the clip cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ef {

constexpr int kAudioSampleRate = 44100;  ///< every clip and the mixer run at this rate, Hz

/// Immutable sound data: float samples in -1..1, interleaved when stereo.
/// Clips are shared (`ClipRef`) because the mixer thread may still read one after the last source
/// let it go; nothing ever writes to a clip once it is made.
struct AudioClip {
  std::string name;             ///< file stem of the recipe ("coin"); what the play log records
  int channels = 1;             ///< 1 or 2
  int sampleRate = kAudioSampleRate;
  std::vector<float> samples;   ///< frames × channels values
  bool loopable = false;        ///< rendered to loop seamlessly (no end fade, tails wrapped)
  bool placeholder = false;     ///< silence standing in for a missing or broken recipe

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  /// Length in seconds at pitch 1.
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
  /// Largest absolute sample value (0 for silence).
  float peak() const;
  /// Root mean square over the whole clip.
  float rms() const;
  /// Samples converted to signed 16 bit with rounding and clipping.
  std::vector<int16_t> toPcm16() const;
};

using ClipRef = std::shared_ptr<const AudioClip>;

/// A silent clip of `seconds`, flagged as a placeholder.
ClipRef makeSilentClip(std::string name, double seconds = 0.25);

/// Writes a RIFF/WAVE file (16-bit PCM, or 32-bit float when `asFloat`). False on an I/O error.
bool writeWav(const AudioClip& clip, const std::string& path, bool asFloat = false);
/// Reads a WAVE file written by writeWav (16-bit PCM or 32-bit float, 1-2 channels); null on any
/// malformed or unsupported file. The clip's name is left empty.
std::shared_ptr<AudioClip> readWav(const std::string& path);

}  // namespace ef
