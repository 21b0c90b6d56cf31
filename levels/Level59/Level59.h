// Rocket landing. A small rocket stands on the moon at the left, a galaxy turns slowly in the
// sky and a cross marks the landing spot further along the moon. While a finger is held on the
// screen the engine fires: the rocket climbs and pushes towards the side of the screen where the
// finger went down, tilting that way; letting go kills the engine and the rocket drops. Touching
// the cross it settles onto the landing spot, unfolds its legs, plants its flag, and the level is
// cleared.
//
// Simple arrangement: the completion 4.5 s after touchdown. Scenario play: one design, a restart
// 5 s after touchdown.
#pragma once

#include "core/level.h"
#include "engine/scene.h"

namespace everyfix {

class Level59 : public Level {
 public:
  EF_COMPONENT(Level59)

  ef::Object* galaxy = nullptr;  ///< the background that spins
  bool is_dragable = true;       ///< steering allowed; cleared at touchdown
  float galaxyTurn = 90;         ///< degrees per loop
  float galaxyLoopTime = 80;     ///< seconds per loop
  float completeDelay = 4.5f;
  float resetDelay = 5.0f;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Touchdown and the end of each leg: the first call starts the timed ending.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
};

}  // namespace everyfix
