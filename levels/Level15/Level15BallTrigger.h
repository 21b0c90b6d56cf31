// The trigger inside a glass of the ball toss: a collider named "Ball" that comes into it is a
// landing, handed to the level (which ignores it while it is handling one).
#pragma once

#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level15;

class Level15BallTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level15BallTrigger)

  Level15* _script = nullptr;

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
