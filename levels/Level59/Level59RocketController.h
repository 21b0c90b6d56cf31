// The touch area of the rocket landing: the whole sky. A held finger fires the engine on every
// physics step, moved or not: the rocket gains upward speed, is pushed towards the side of the
// rocket's start column where the finger went down (fixed for the whole hold) and tilts that
// way. Running the thrust in the physics step makes a hold of one second do the same at any frame
// rate. Letting go stops the rocket where it is (it then falls by its own weight), puts it upright
// and calms the trembling moon.
//
// Trap (kept from the rocket's original steering): the tilt asked for each step is
// a + (angle − a) × 0.5 where a is the z of the rocket's rotation quaternion, not an angle, so
// the rocket settles near half the clamped press angle; minAngle/maxAngle are tuned for that.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"

namespace everyfix {

class Level59;

class Level59RocketController : public ef::Component {
 public:
  EF_COMPONENT(Level59RocketController)

  Level59* _script = nullptr;
  float tourqueAmount = 5;   ///< upward speed gained per second of holding (units/s²)
  float upthurst = 1.5f;     ///< sideways impulse per second of holding (N·s per s)
  ef::Vec2 initialPos{};     ///< the rocket's start; its x splits left from right presses
  ef::Object* Rocket = nullptr;  ///< child 0 and child 1: the right and left flames
  ef::Rigidbody* rocketRB = nullptr;
  float minAngle = -40, maxAngle = -10;  ///< degrees
  ef::Vec2 offset{};         ///< pointer minus controller at the press, kept for the whole hold
  ef::Object* moonLand = nullptr;
  ef::Vec2 initialMoonSize{};
  ef::AudioSource* rocketTap = nullptr;  ///< the engine's roar, looped while firing

  void start() override;
  void fixedUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

  bool holding() const { return holding_; }
  /// -1, 0 or 1: the side a press at controller offset x pushes to (0 on the start column).
  int sideOf(float offsetX) const;
  /// The tilt one step asks for, from the current rotation (degrees) and the press offset.
  float tiltTarget(float currentDeg) const;

 private:
  void fire(float dt);
  void showFlames(bool right, bool left);
  void stopEngine();
  bool holding_ = false;
  ef::Tween moonTween;
};

}  // namespace everyfix
