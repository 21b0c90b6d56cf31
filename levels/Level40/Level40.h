// The burger chase: a fat man in a park wants the burger on the bench. The player drags the burger
// about and the man runs after it, panting, while a timer runs (Level40Burger). Caught, a cross
// shows and the chase starts over; kept away until the timer is down to half a second, the man has
// had his exercise: a puff of smoke, a relieved sigh, and the level is cleared.
//
// No designs.
#pragma once

#include "core/level.h"

namespace everyfix {

class Level40 : public Level {
 public:
  EF_COMPONENT(Level40)

  ef::Object* manTransform = nullptr;
  float completeDelay = 1;    ///< main sequence: seconds from the win to the completion
  float resetDelay = 1.5f;    ///< scenario play: seconds from the win to the restart

  /// The man has had his exercise: the ending, once a run.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
