// Where a sound is in its clip at a given moment: the timing shared by audio sources and the music
// channel. Everything is worked out from unscaled "now" instead of being stepped per frame, so a sound
// started mid-frame ends at its exact moment and asking twice in one frame gives one answer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/clip.h"

namespace ef::detail {

class Playback {
 public:
  /// Starts the clip from its beginning `delay` seconds after `now` (one-shots are kept).
  void start(ClipRef clip, double now, double delay = 0);
  /// Stops the clip and every one-shot.
  void stop();
  /// Adds a one-shot that plays the whole of `clip` once at the current pitch.
  void addOneShot(ClipRef clip, float volumeScale, double now, uint64_t id);

  /// Holds or releases the timeline (a paused source, or the global pause). Delays wait too.
  void setFrozen(bool frozen, double now);
  bool frozen() const { return frozen_; }
  /// Playback speed and pitch; 1 is normal. Takes effect from `now`.
  void setPitch(float pitch, double now);
  float pitch() const { return pitch_; }
  /// Switching the loop off lets the current pass finish.
  void setLoop(bool loop, double now);
  bool loop() const { return loop_; }

  /// The main clip has been started and has not ended (true during a delay and while frozen).
  bool active(double now) const;
  /// The main clip's delay is over (it is audible unless frozen).
  bool started(double now) const { return running_ && local(now) >= startLocal_; }
  /// Seconds into the clip at pitch 1 (0 during a delay; wraps for loops).
  double position(double now) const;
  /// Unscaled moment at which the main clip began (or will begin, ignoring future freezes).
  double startMoment(double now) const { return now - (local(now) - startLocal_); }
  const ClipRef& clip() const { return clip_; }
  /// The timeline's own clock (seconds; stands still while frozen).
  double local(double now) const { return frozen_ ? localAt_ : localAt_ + (now - nowAt_); }
  /// Bumped at every start, so the mixer knows a voice was restarted rather than continued.
  uint32_t generation() const { return generation_; }

  struct OneShot {
    ClipRef clip;
    float volumeScale = 1;
    double startLocal = 0;
    float pitch = 1;
    uint64_t id = 0;
  };
  /// One-shots still sounding at `now` (finished ones are dropped on the way).
  const std::vector<OneShot>& oneShots(double now);
  bool anyOneShot(double now) { return !oneShots(now).empty(); }
  /// Drops a main clip that has played out, so `active` stays cheap. Returns true when it just ended.
  bool reap(double now);

 private:
  void rebase(double now);  // folds elapsed time into the anchors (before pitch or loop changes)
  double rawPosition(double now) const;

  ClipRef clip_;
  bool running_ = false;
  bool loop_ = false;
  bool frozen_ = false;
  float pitch_ = 1;
  uint32_t generation_ = 0;
  // The source's own timeline: it runs with unscaled time and stands still while frozen.
  double nowAt_ = 0, localAt_ = 0;
  // Main clip: at timeline moment startLocal_ it was at posAtStart_ seconds into the clip.
  double startLocal_ = 0, posAtStart_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace ef::detail
