// Touch feedback: a few named vibration patterns and a plain pulse. Every request is recorded, with
// or without hardware, so the test driver and the debug overlay can see what the player would feel.
// On the desktop the rumble of a game controller stands in for the phone's motor; with none
// attached nothing moves, and the record is all there is.
//
// Traps:
//  - Patterns run on unscaled time (pausing the game does not cut a pattern short).
//  - The game's vibration setting is not checked here; callers decide whether to vibrate.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace ef {

enum class HapticType { Selection, Success, Warning, Failure, Pulse };

/// Name for logs and scripts: "selection", "success", "warning", "failure", "pulse".
const char* hapticName(HapticType t);

struct HapticRecord {
  uint64_t seq = 0;
  HapticType type = HapticType::Pulse;
  double time = 0;       ///< unscaled seconds when requested
  int milliseconds = 0;  ///< how long the whole pattern lasts
};

/// Something that can shake: strengths 0..1 for the low (heavy) and high (light) motors.
class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  virtual void rumble(float low, float high, int milliseconds) = 0;
};

/// The first game controller that can rumble, or null when there is none.
std::unique_ptr<HapticsDevice> openControllerRumble();

class Haptics : public System {
 public:
  /// One step of a pattern: `offsetMs` after the start, shake for `durationMs`.
  struct Segment {
    int offsetMs = 0, durationMs = 0;
    float low = 0, high = 0;
  };

  /// With `useDevice`, looks for a controller that can rumble.
  explicit Haptics(bool useDevice = false);
  ~Haptics() override;

  /// A light tick (a choice changed).
  void selection() { play(HapticType::Selection); }
  /// A rising double tap (something went right).
  void success() { play(HapticType::Success); }
  /// Two even knocks (careful).
  void warning() { play(HapticType::Warning); }
  /// Three heavy knocks (something went wrong).
  void failure() { play(HapticType::Failure); }
  /// One buzz of `milliseconds` (clamped to 1..5000) at `strength` 0..1.
  void pulse(int milliseconds, float strength = 1);
  void play(HapticType type);

  /// The segments a pattern is made of (Pulse: a 1 ms placeholder; `pulse()` sets its own).
  static std::vector<Segment> pattern(HapticType type);

  /// Replaces the hardware (null: record only). Tests use this to watch what reaches a motor.
  void setDevice(std::unique_ptr<HapticsDevice> d) { device_ = std::move(d); }
  bool hasDevice() const { return device_ != nullptr; }

  // --- record ----------------------------------------------------------------------------------
  const std::deque<HapticRecord>& records() const { return records_; }
  uint64_t mark() const { return nextSeq_; }
  /// Requests of `type` made at or after `since`.
  int count(HapticType type, uint64_t since = 0) const;
  /// Every request at or after `since`, whatever its type.
  int countAll(uint64_t since = 0) const;
  void clear() { records_.clear(); }

  /// Sends pattern steps that have come due to the device.
  void animate(Engine&) override;

 private:
  void start(HapticType type, std::vector<Segment> segs);
  double now() const;

  struct Due {
    double time;
    Segment seg;
  };
  Engine* engine_ = nullptr;  // whose unscaled clock times the patterns
  std::unique_ptr<HapticsDevice> device_;
  std::deque<HapticRecord> records_;
  std::vector<Due> due_;
  uint64_t nextSeq_ = 0;
};

}  // namespace ef
