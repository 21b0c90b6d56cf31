// The hammer: a dynamic body the player lifts and lets fall on a nail.
//
// Held, it hangs weightless where the finger takes it (the drag idiom, smoothed); let go, it falls
// under gravity. When it lands, the speed of the impact decides what happens:
//   force = 2.5 × the relative speed at the moment of contact (world units/s)
//   force < 4   nothing;   4 ≤ force < 7   a low knock;   force ≥ 7   a ringing strike, a splash of
//   sparks and the success vibration.
// A counted hit drives the nail down by 5 × force in its parent's local units (reference pixels
// in this level's template) over 0.1 s; a nail at or below `nailDownPos` is in. Landing on
// anything tagged "table" instead shakes the view, once per drop.
//
// One drop strikes once: the first touch of a nail after the release is the drop's strike. The
// hammer settles on the nail it drove down (the nail sinks away under it, it falls the last bit
// and touches again), and those touches are not new strikes.
//
// Traps:
//  - Set `is_allowed_to_return` false in the scene: a hammer that jumps back on release never
//    falls where it was let go.
//  - The velocity is zeroed on the press and on every drag step, so a drag never carries
//    momentum into the drop: every drop starts from rest.
#pragma once

#include "engine/drag.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace everyfix {

class Level3;

class Level3Hammer : public ef::Draggable {
 public:
  EF_COMPONENT(Level3Hammer)

  Level3* _script = nullptr;
  ef::ParticleSystem* splash = nullptr;
  ef::Rigidbody* rb = nullptr;
  /// A nail whose local y is at or below this object's local y is fully in.
  ef::Object* nailDownPos = nullptr;
  int nailCounter = 0;  ///< nails driven fully in
  ef::AudioSource* highStrikeSound = nullptr;
  ef::AudioSource* lowStrikeSound = nullptr;
  ef::Object* handInd = nullptr;  ///< the hand that shows what to do
  bool canTurnOffInd = false;     ///< set 1.5 s after start: hits before that leave the hand on
  /// Interface rectangle that slides out (anchored x to −1080 px over 2 s) before a scenario restart.
  ef::Object* nextObj = nullptr;
  bool canShakeCamera = true;
  ef::Vec2 collisionForce{};  ///< kept for the scene files; nothing reads it
  /// Where the finger may take the hammer, in its parent's local units (keeps it on the bench).
  ef::Vec2 dragMin{-1e6f, -1e6f}, dragMax{1e6f, 1e6f};

  /// Called by name 1.5 s after start: from then on a counted hit hides the hand.
  void DelayForBool() { canTurnOffInd = true; }
  /// One hit on `nail` with `force` (2.5 × impact speed).
  void PushNail(ef::Object* nail, float force);

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;

 private:
  bool isNail(const ef::Object* o) const;
  bool struck_ = false;  // this drop has touched a nail
  void nailIn(ef::Object* nail);
  void finish();
};

}  // namespace everyfix
