// The tip of the spray gun's jet, where the water hits: a small trigger some way above the gun's
// mouth. While it moves over the sign board (the trigger of the object named "collider") the gun
// buzzes (a looping rigid vibration) and the water drums on the board (`hoseSound`); both stop as
// soon as the tip holds still on the board or leaves it, and start again when it moves on.
//
// "Moves" is one look a frame with the engine's RubWatch: beyond 1e-4 world units since the last
// frame, so the long tail of the gun's smoothed drag reads as still once its steps are that small.
//
// Traps:
//  - The gun's release jumps it back to its rest place while the physics still has the tip on the
//    board until its next step: the release calls afterJump(), so the jump is no rub.
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/rub_watch.h"

namespace everyfix {

class Level2ToolTip : public ef::Component {
 public:
  EF_COMPONENT(Level2ToolTip)

  ef::AudioSource* hoseSound = nullptr;
  bool isVibrating = false;

  /// Stops the buzz and the drumming ("Vib Stop").
  void StopVib();
  /// The gun was put somewhere without rubbing (its release): stop, and take the new place as still.
  void afterJump();
  bool touchingBoard() const { return rub_.touching(); }

  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerEnter(ef::Collider& other) override { rub_.enter(other); }
  void onTriggerStay(ef::Collider& other) override { rub_.stay(other); }
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void startVib();
  ef::RubWatch rub_{"collider"};
};

}  // namespace everyfix
