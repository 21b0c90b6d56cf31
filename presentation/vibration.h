// Vibration: five kinds of feedback, each mapped to a haptic pattern, and `MyVibrator`, which
// plays one (or keeps pulsing every `gapTime`) while vibration is switched on.
#pragma once

#include "core/vibration_type.h"
#include "engine/component.h"

namespace everyfix {

class MyVibrator : public ef::Component {
 public:
  EF_COMPONENT(MyVibrator)
  static MyVibrator* instance;

  VibrationType::vibType curVibType = VibrationType::rigid;
  float gapTime = 0.08f;
  bool isVibContinued = false;

  /// Starts a pulse sequence: wait gapTime, pulse once if vibration is on, again while looping.
  void Vibrate(VibrationType::vibType type, bool isLoop);
  void StopVibration();
  /// Safe when the scene has no vibrator.
  static void Play(VibrationType::vibType type, bool isLoop = false);
  static void Stop();

  void awake() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence pulses();
};

/// "rigid", "success", ... (the test driver's names).
const char* vibrationName(VibrationType::vibType t);

}  // namespace everyfix
