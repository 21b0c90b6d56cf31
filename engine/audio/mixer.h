// The mixer: sums the sounding voices into the device buffer on the audio thread.
//
// The game thread never touches a voice directly. Once a frame it hands over the whole set of
// voices that should sound (`submit`); the audio thread picks that set up at its next buffer, keeps
// the play position of voices it already knows (same id and generation) and starts the others.
// Every gain change is a short ramp, so switching a volume 0/1, pausing or stopping never clicks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/clip.h"

namespace ef::detail {

struct VoiceCmd {
  uint64_t id = 0;          ///< stable while the same sound keeps playing
  uint32_t generation = 0;  ///< a new value restarts the voice at `startSeconds`
  ClipRef clip;
  double startSeconds = 0;  ///< where a (re)started voice begins in its clip
  float gain = 1;           ///< linear, everything included (volume, mute, listener, music)
  float rate = 1;           ///< pitch
  bool loop = false;
  bool paused = false;      ///< keeps its place, silent
};

class Mixer {
 public:
  explicit Mixer(int deviceRate = kAudioSampleRate, int channels = 2);

  /// Game thread: the complete set of voices that should sound from now on.
  void submit(std::vector<VoiceCmd> voices);
  /// Audio thread (or a test): fills `frames` interleaved frames of the device's channel count.
  void mix(float* out, int frames);
  /// Voices the audio thread is still mixing (fading ones included).
  int activeVoices() const { return active_.load(); }
  int channels() const { return channels_; }

 private:
  struct Voice {
    VoiceCmd cmd;
    double pos = 0;  // frames into the clip
    float gain = 0;  // current, ramping toward the target
    bool leaving = false;  // not in the latest set: fades out, then goes
    bool ended = false;    // played to its end; kept silent while the game still lists it
  };
  void takePending();

  int rate_, channels_;
  float rampStep_;  // gain change per output frame (a full swing takes a few milliseconds)
  std::mutex mutex_;
  std::vector<VoiceCmd> pending_;
  bool hasPending_ = false;
  std::vector<Voice> voices_;  // audio thread only
  std::atomic<int> active_{0};
};

}  // namespace ef::detail
