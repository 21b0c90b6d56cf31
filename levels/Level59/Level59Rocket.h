// The rocket of the rocket landing. It touches the top wall with its spin held (the wall does
// not set it turning; the steering still tilts it). Touching the cross it lands: the engine is
// off for good, the ending starts, and the rocket is taken out of the physics (kinematic, still)
// and brought onto the landing spot at a speed that never drops below minApproachSpeed, so the
// approach always arrives and ends exactly on the spot, whatever touches the rocket meanwhile.
// Then the bottom part slides out, the legs unfold, and each leg's end plants the flag (with its
// sound) again.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/sequence.h"

namespace everyfix {

class Level59;
class Level59RocketController;

class Level59Rocket : public ef::Component {
 public:
  EF_COMPONENT(Level59Rocket)

  Level59* _script = nullptr;
  Level59RocketController* controller = nullptr;  ///< a press on the rocket steers as well
  ef::Object* rocketLandingPosition = nullptr;
  ef::Rigidbody* rb = nullptr;
  std::vector<ef::Object*> wings;  ///< the landing legs
  ef::Object* flag = nullptr;
  ef::Vec2 flagPoss{};            ///< the flag's raised local position
  ef::Object* botomPart = nullptr;
  ef::Vec2 botomPartPos{};        ///< the bottom part's extended local position
  ef::AudioSource* rocketFall = nullptr;
  ef::AudioSource* rocketLanding = nullptr;
  ef::AudioSource* flagSound = nullptr;
  float landingCloseEnough = 0.05f;  ///< world units: the approach ends this close (then snaps)
  float minApproachSpeed = 0.4f;     ///< world units per second

  void onTriggerEnter(ef::Collider& other) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void onCollisionExit(const ef::Collision& c) override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  bool landed() const { return landed_; }
  bool onLandingSpot() const { return onSpot_; }
  /// One frame of the approach: where the rocket goes from `at` towards `to` in `dt` seconds.
  static ef::Vec2 approachStep(ef::Vec2 at, ef::Vec2 to, float dt, float minSpeed);
  /// The timed landing: onto the spot, the bottom part out, the legs, the flag.
  ef::Sequence RocketLanding();

 private:
  void legDone();
  bool landed_ = false;
  bool onSpot_ = false;
  int topWallContacts_ = 0;
};

}  // namespace everyfix
