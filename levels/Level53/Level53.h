// The hairy rug: the level root. The player rolls the lint roller (Level53RollerHandle) over the
// rug; every hair its sticky drum (Level53Roller) passes over sticks to it with a chance of one
// half, but none while the drum is over the cat (Level53Cat), who jumps off to her basket when
// tapped. 41 hairs with the drum off the cat clear the level: at once in the main sequence, with
// a restart 1.5 s later in scenario play, where every visit shows the next rug (`allCows`).
//
// The win is checked whenever it may have come true: on every drag step of the roller, when a
// hair is taken, and when the drum leaves the cat. (A hair taken in the physics step after the
// finger's last drag step, or the drum leaving the cat by itself, wins at once.)
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level53RollerHandle;

class Level53 : public Level {
 public:
  EF_COMPONENT(Level53)
  static constexpr int kHairsToClear = 41;

  int totalHairs = 0;                       ///< hairs collected
  bool onCat = false;                       ///< the drum is over the cat
  ef::SpriteRenderer* cowRender = nullptr;  ///< the rug
  std::vector<ef::SpriteHandle> allCows;    ///< one rug per design
  Level53RollerHandle* rollerHandle = nullptr;
  float resetDelay = 1.5f;  ///< scenario play: seconds from the win to the restart

  /// Scenario play: shows the next rug. Returns the design shown (−1 without designs).
  int ChangeCow();
  /// 41 hairs and the drum off the cat: the roller stops and the level is cleared. True when
  /// the level is (now or already) cleared.
  bool CheckCleared();
  /// The completion (main sequence) or the restart (scenario play), once per run.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
