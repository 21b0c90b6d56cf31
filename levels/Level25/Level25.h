// Spring handle ball. A ball rests on the sloped cup of a spring-loaded handle at the left end of
// a table. The player pulls the ball down with the handle and lets go: the spring snaps the handle
// back up and its slope throws the ball across the table towards the pocket with its net at the
// far end. After the throw the ball can still be pushed about along the table by hand. The level
// is cleared when the ball enters the pocket.
//
// One design; scenario play reports it and, once the ball is in, restarts the level after
// `resetDelay` (the main sequence runs its completion instead).
#pragma once

#include "core/level.h"

namespace everyfix {

class Level25 : public Level {
 public:
  EF_COMPONENT(Level25)

  float resetDelay = 1.5f;  ///< scenario play: seconds from the ball going in to the restart

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The ball went in: the completion in the main sequence, a restart in scenario play. Once.
  void levelCleared();
  void ResetLevel();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
};

}  // namespace everyfix
