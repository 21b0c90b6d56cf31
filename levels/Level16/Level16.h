// The lawn and its little mower: the level root. Every blade the mower's cutter touches is thrown
// up and away, spinning; at the 260th blade every blade still standing flies off at once, the
// mower stops taking the finger, and the run ends. Scenario play drives the mower back to where
// it started (1 s) before the level restarts.
//
// Traps:
//  - The win runs once: blades entering the cutter in the same physics step as the 260th, or
//    any later call, change nothing.
//  - A thrown blade is done with once it lands below the screen: it is hidden and its spin
//    stopped, so three hundred endless spins do not go on out of sight.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/scene.h"

namespace everyfix {

class Level16 : public Level {
 public:
  EF_COMPONENT(Level16)
  static constexpr int kBladesToWin = 260;

  ef::Object* HarvestMachine = nullptr;   ///< carries Level16HarvestDrag
  std::vector<ef::Object*> grassLeaves;   ///< every blade: tag "grass", a box collider
  int counter = 0;                        ///< blades cut
  float resetDelay = 1;                   ///< scenario play: seconds from the win to the drive back

  void fields(ef::FieldVisitor& v) override;

  /// One more blade cut by the mower; the 260th wins.
  void GrassLeaveCutted();
  /// Throws every blade still standing.
  void AutoCompleteGrass();
  void levelCleared();
  /// Drives the mower back to its start (facing right again), then restarts.
  void ResetLevel();
  /// A blade goes: its collider off, then a 3 s hop up 7 units and down to y −8 with a random
  /// sideways drift of up to 6 units, spinning by a random turn every half second.
  void throwBlade(ef::Object& blade);
  bool won() const { return won_; }

 private:
  bool won_ = false;
};

}  // namespace everyfix
