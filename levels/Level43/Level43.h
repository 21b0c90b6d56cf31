// The leaning tower: a tall building leans to one side on a quiet street while clouds drift past
// behind it. The player holds a finger on it and slides it left or right of the screen's middle:
// the further out, the faster the building turns that way (Level43Building). A soft beep marks
// the moment it passes upright; let go while it stands upright and it locks straight, a flag goes
// up on its roof and the level is cleared.
//
// Scenario play: every visit shows the next building design (`buildings`); the third one, once
// straightened, switches on a little picture of its own (its second child's Image).
#pragma once

#include <vector>

#include "core/level.h"

namespace everyfix {

class Level43 : public Level {
 public:
  EF_COMPONENT(Level43)

  std::vector<ef::Object*> buildings;  ///< one building design each
  int n = 0;                           ///< the design shown
  float completeDelay = 1;             ///< main sequence: seconds from the lock to the completion
  float resetDelay = 1.5f;             ///< scenario play: seconds from the lock to the restart

  /// Scenario play: hides every building and shows the next design. Returns it (-1 without any).
  int ChangeBuilding();
  /// The building locked straight: the ending, once a run.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool changed_ = false;  // the design of this visit has been chosen
};

}  // namespace everyfix
