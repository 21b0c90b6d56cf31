// The pocket of the spring handle level: a ball ("Ball") that comes into it is in. The first
// time only: the ball can no longer be dragged, the pocket's sound plays and the level is cleared.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level25;

class Level25BallTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level25BallTrigger)

  Level25* _script = nullptr;
  bool isLevelCompleted = false;
  ef::AudioSource* ballHitSound = nullptr;

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
