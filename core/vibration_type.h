// The five kinds of touch feedback the game asks for. Levels ask through Level::vibrate, the
// flow through the game host; the vibrator of presentation/ maps each to a haptic pattern.
#pragma once

namespace everyfix {

struct VibrationType {
  enum vibType { rigid, success, selection, failure, warning };
};

}  // namespace everyfix
