// The hairy leg: the level root. The player shaves the leg with the razor (Level13Razor, an
// interface drag); each hair the blade meets comes off half of the time (Level13RazorTrigger).
// At the 74th hair every hair still on the leg falls at once and the level is solved.
//
// Scenario play: every visit shows the next leg picture (`allLegs`), and a solved leg restarts
// 1.5 s later.
//
// Traps:
//  - The ending runs once: LevelCleared() after the end of a run changes nothing.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level13 : public Level {
 public:
  EF_COMPONENT(Level13)

  ef::Object* razor = nullptr;              ///< carries Level13Razor
  ef::Image* legRend = nullptr;             ///< the leg picture
  std::vector<ef::SpriteHandle> allLegs;    ///< one leg picture per design
  float resetDelay = 1.5f;                  ///< scenario play: seconds from the win to the restart

  /// Scenario play: shows the next leg. Returns the design shown (−1 without designs).
  int ChangeLegs();
  /// The leg is shaved: the razor stops taking the finger, then the completion (main sequence)
  /// or, `resetDelay` later, the restart (scenario play). Once per run.
  void LevelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
