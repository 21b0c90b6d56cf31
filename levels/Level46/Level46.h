// The woolly sheep: the level root. The player drags the electric shaver (Level46Shaver) over the
// sheep; every tuft its head touches (Level46ShaverClip) jumps off and falls away. When the last
// tuft is gone the level is cleared: the completion half a second later in the main sequence, a
// restart two seconds later in scenario play, where every visit shows the next sheep.
//
// Traps:
//  - The ending runs once, whatever the shaver does after it (it can still be dragged).
//  - A design's body and tail are taken index for index: the shorter list bounds the designs.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level46 : public Level {
 public:
  EF_COMPONENT(Level46)

  ef::SpriteRenderer* sheepRend = nullptr;      ///< the sheep's body
  ef::SpriteRenderer* sheepTailRend = nullptr;  ///< its tail
  std::vector<ef::SpriteHandle> allSheeps;      ///< one body per design
  std::vector<ef::SpriteHandle> allSheepTails;  ///< one tail per design, same order
  float completeDelay = 0.5f;  ///< main sequence: seconds from the last tuft to the completion
  float resetDelay = 2.0f;     ///< scenario play: seconds from the last tuft to the restart

  /// Scenario play: shows the next sheep. Returns the design shown (−1 without designs).
  int ChangeSheep();
  /// The sheep is shorn: the completion or the restart, once per run.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
