// Pen balancing: a pen stands upright on a fingertip. The player slides the hand to keep it up;
// the first touch starts a round clock, and the level is cleared when the pen still stands as
// the clock's dial fills (5 s). At 35° the pen falls and, 1.5 s later, the level resets itself
// for another try (a fall opens no fail dialogue).
//
// 1. Press on the hand: the clock appears, its dial fills and its needle turns once (linear).
// 2. The needle's turn ends while the pen stands: won. Simple arrangement: the completion
//    sequence; scenario play: a restart 2 s later.
// 3. The pen reaches the limit (Level20_Hand): the clock goes, the pen drops under gravity, and
//    ResetLevel runs 1.5 s later.
//
// Every ending stops the warning vibration and the clock's ticking.
//
// Traps:
//  - ResetLevel resets in place only while the restart-pacing flag is down and the run has not
//    been won; after a win the level reloads, so the next balance is a fresh run that counts.
//  - The pen's body is kinematic while it stands (the lean sets its rotation) and dynamic only
//    while it falls; the reset puts it back to kinematic at rest.
#pragma once

#include "core/level.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/tween.h"

namespace everyfix {

class Level20_Hand;

class Level20_PenBalance : public Level {
 public:
  EF_COMPONENT(Level20_PenBalance)

  bool isWin = false;    ///< balanced long enough; freezes the hand
  bool isDeath = false;  ///< the pen fell; freezes the hand
  Level20_Hand* _hand = nullptr;
  ef::Object* _pen = nullptr;  ///< the pen, turning about its tip on the fingertip
  ef::Vec2 _penStartPos{};     ///< world position at start
  ef::Rigidbody* _penRb2D = nullptr;
  ef::Object* ClockObj = nullptr;  ///< hidden until the first press
  ef::Image* fillImageClock = nullptr;  ///< the dial, filled 0..1
  ef::Object* needle = nullptr;
  bool isClockStart = false;
  float timeToBalance = 5;  ///< seconds the pen must stand
  float failResetDelay = 1.5f;  ///< seconds from the fall to the reset
  float winResetDelay = 2;      ///< scenario play: seconds from the win to the restart
  ef::Tween tween1, tween2;     ///< the dial fill and the needle turn
  ef::AudioSource* timeCompleteAudio = nullptr;
  ef::AudioSource* DropPenAudio = nullptr;
  ef::AudioSource* timerAudio = nullptr;  ///< the clock's ticking, looping while it runs

  /// Shows the clock and starts it (once per try).
  void StartClock();
  /// The pen fell: clock off, pen dropping, reset after `failResetDelay`.
  void FailLevel();
  /// Back to the start: through a restart when the pacing flag is up or the run was won,
  /// otherwise in place.
  void ResetLevel();
  void PlayTimeCompleteSound() { playSound(timeCompleteAudio); }
  void PlayDropSound() { playSound(DropPenAudio); }
  void levelCleared();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void stopClock();
  void resetInPlace();
};

}  // namespace everyfix
