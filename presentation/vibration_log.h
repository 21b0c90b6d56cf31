// What the game asked to feel, by vibration type: every MyVibrator::Vibrate call, whether or not
// vibration is switched on (the haptics record shows what actually pulsed). The test driver reads
// it with `vibration TYPE [count N]`; `clear logs` empties it.
#pragma once

#include <array>

#include "presentation/vibration.h"

namespace everyfix {

struct VibrationLog {
  static void record(VibrationType::vibType t);
  /// Calls of type `t` since the last clear.
  static int count(VibrationType::vibType t);
  static void clear();
  /// "rigid" ... "warning" to the type; false for any other word.
  static bool parse(const std::string& word, VibrationType::vibType& out);
};

}  // namespace everyfix
