// Tomato picking: the level root. A tomato plant, some of its tomatoes behind leaves, and a glass
// jar below. The player pulls the leaves away, plucks the tomatoes off their stems and drops or
// drags them into the jar; the fourteenth tomato in the jar ends the run (0.5 s later in the main
// sequence; scenario play restarts 1 s later). A hand shows the move if no tomato is in the jar
// after 3 s; any tomato in the jar puts it away.
//
// Traps:
//  - The ending runs once: `levelCleared()` after the first call does nothing, and a tomato counts
//    once however often it bounces out of the jar and in again.
#pragma once

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level51 : public Level {
 public:
  EF_COMPONENT(Level51)
  int tomatoesCount = 0;                  ///< tomatoes in the jar
  ef::Object* FallenTomatoes = nullptr;   ///< the parent of every tomato in the jar
  ef::AudioSource* fruitPluckSound = nullptr;
  ef::AudioSource* leafPluckSound = nullptr;
  ef::AudioSource* stretchedSound = nullptr;
  ef::AudioSource* jarSound = nullptr;
  float dragSpeed = 0.2f;                 ///< fraction of the gap a dropped tomato closes per frame
  ef::Object* jerryForAnimation = nullptr;  ///< the hint hand, its animator off at first
  int tomatoesToWin = 14;
  float hintDelay = 3.0f;       ///< seconds
  float completeDelay = 0.5f;   ///< seconds from the last tomato to the completion (main sequence)
  float resetDelay = 1.0f;      ///< seconds from the last tomato to the restart (scenario play)

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// A tomato landed in the jar for the first time; the fourteenth ends the run.
  void tomatoIn();
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  /// Stops the hint and hides its hand (a stopped animator would leave it frozen on show).
  void stopHint();
  bool hinting() const;

 private:
  ef::Sequence FirstTimeAnimation();
};

}  // namespace everyfix
