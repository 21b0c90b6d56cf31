// Frog and flies: flies buzz along curved paths above a frog on a lily pad; the player taps and
// the frog shoots its tongue towards the tap. A fly touched by the tongue is eaten, one per shot,
// and the fifth eaten fly clears the level.
//
// The level object keeps the count and the sounds; the frog takes the taps and drives the tongue
// (Level57FrogController), the tongue reports what it touches (Level57Tongue) and every fly flies
// its own route (Level57Bugs).
#pragma once

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level57 : public Level {
 public:
  EF_COMPONENT(Level57)

  /// Flies eaten so far.
  int flyCounter = 0;
  /// Flies touched by the shot that is out; back to 0 once the tongue is home.
  int col = 0;
  /// Flies eaten to clear the level.
  int fliesToWin = 5;
  /// Seconds from the last fly to the completion (simple) or to the restart (scenario).
  float completeDelay = 0.5f;
  float resetDelay = 1.0f;

  ef::AudioSource* FliesSound = nullptr;      ///< the buzzing, a loop from the start to the win
  ef::AudioSource* FlyHitSound = nullptr;     ///< a fly is caught
  ef::AudioSource* FlyDigestSound = nullptr;  ///< while the tongue comes back
  ef::AudioSource* tongueSound = nullptr;     ///< while the tongue goes out

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The tongue touched a fly. Returns false when the shot has already caught one (the fly
  /// keeps flying). Flies eaten after the fifth only count.
  bool catchFly(ef::Object* fly);
  /// The fifth fly: the ending of the arrangement, after its delay.
  void levelCleared();
  void ResetLevel();
  void ShowLevelCompleteDialogue() override;
};

}  // namespace everyfix
