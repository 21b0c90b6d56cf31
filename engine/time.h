// Game time. Game time is scaled by the game speed (0 freezes everything that runs in game time:
// sequences, delayed calls, tweens, physics, animators, particles); unscaled time keeps running for
// the interface's own clock. Times are kept as doubles so long runs keep exact moments.
//
// "Now" is the moment at which the code that is running happens. During ordinary updates it is the
// frame's time; when a wait, tween or delayed call ends mid-frame, its continuation runs with now at
// that exact end, so whatever it starts (the next wait, a tween) is measured from the end and the
// leftover of the frame flows on.
#pragma once

#include <cstdint>

namespace ef {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  ///< physics step, seconds of game time (50 Hz)

  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  /// Seconds of game time this frame (the physics step inside fixedUpdate).
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  /// Game speed, clamped to be non-negative.
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  double now() const { return hasMoment_ ? moment_ : time_; }
  double nowUnscaled() const { return hasUnscaledMoment_ ? unscaledMoment_ : unscaledTime_; }

  /// Starts a frame of `unscaledDt` seconds of wall time.
  void beginFrame(double unscaledDt);
  /// Number of physics steps due this frame (consumes them from the accumulator).
  int takeFixedSteps();
  void setInFixedStep(bool b) { inFixedStep_ = b; }
  bool inFixedStep() const { return inFixedStep_; }
  /// Time of the physics world (advanced in whole steps).
  double fixedTime() const { return fixedTime_; }

  /// Runs a block of code "at" a given moment of game time; restores the previous moment.
  class MomentScope {
   public:
    MomentScope(Clock& c, double moment, bool unscaled = false);
    ~MomentScope();
    MomentScope(const MomentScope&) = delete;
    MomentScope& operator=(const MomentScope&) = delete;

   private:
    Clock& c_;
    bool unscaled_;
    bool had_;
    double prev_;
  };

 private:
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  double fixedAccumulator_ = 0, fixedTime_ = 0;
  bool inFixedStep_ = false;
  bool hasMoment_ = false, hasUnscaledMoment_ = false;
  double moment_ = 0, unscaledMoment_ = 0;
};

/// Static view of the running engine's clock, for game code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float s);
  static float fixedDeltaTime() { return Clock::kFixedDeltaTime; }
  static uint64_t frameCount();
};

}  // namespace ef
