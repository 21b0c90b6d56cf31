// Ball sorting: a wooden bowl heaped with green and red balls, and two glass jars on the floor, a
// green one and a red one. The player drags the balls (dynamic bodies that otherwise fall and
// roll) into the jar of their colour. Six green balls in the green jar and six red in the red at
// the same moment end the run: at once in the main sequence, a restart `resetDelay` later in
// scenario play. From then on no ball takes a drag.
//
// The counts are live: each jar's trigger counts the balls of its own colour inside it, and a ball
// taken out again lowers its count (see Level54Balls).
//
// Traps:
//  - The ending runs once; the win test runs every frame in every ball, so it is latched by the
//    base's `isLevelCleared` (set by markCleared) and `allowDraging`.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level54Balls;

class Level54 : public Level {
 public:
  EF_COMPONENT(Level54)
  int greenBallCount = 0;   ///< green balls now inside the green jar
  int redBallCount = 0;     ///< red balls now inside the red jar
  float ballSpeed = 0.3f;   ///< fraction of the gap to the finger a held ball closes per frame
  ef::AudioSource* ballPickSound = nullptr;
  ef::AudioSource* ballDropSound = nullptr;
  bool allowDraging = true;  ///< cleared at the win
  int ballsToWin = 6;        ///< balls of each colour that must lie in their jar together
  float resetDelay = 1.5f;   ///< scenario play: seconds from the win to the restart
  std::vector<Level54Balls*> balls;  ///< every ball: the win lets go of the one held

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The win test (every ball runs it every frame): both counts at `ballsToWin` ends the run once.
  /// True when this call ended it.
  bool CheckWin();
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  void PlayPickSound() { playSound(ballPickSound); }
  void PlayDropSound() { playSound(ballDropSound); }
};

}  // namespace everyfix
