// The missing brick: a garden wall on the right with one brick missing at its end, and the brick
// lying on the ground below (Level22BrickDrag). The player lifts the brick to the gap, where it
// snaps into the mouth of the hole, then pushes it in sideways, against strong resistance, until it
// sits flush: cleared.
//
// Scenario play: the wall stands at a random height on every visit (`wallMinY`..`wallMaxY`
// reference pixels); everything of the hole moves with it, being its children.
#pragma once

#include "core/level.h"

namespace everyfix {

class Level22 : public Level {
 public:
  EF_COMPONENT(Level22)

  ef::Object* wall = nullptr;  ///< the wall with the gap (an interface object)
  float wallMinY = -100, wallMaxY = 500;  ///< scenario play: range of its anchored y, reference pixels
  float resetDelay = 1;  ///< scenario play: seconds from the clear to the restart

  /// The brick sits flush. Ends the run once: the completion, or a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool placed_ = false;  // the wall's height was chosen on this visit
};

}  // namespace everyfix
