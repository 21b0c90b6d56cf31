// The ball of the spring handle level, dragged through the physics (the drag family's Velocity
// drag: weightless and still while held, moved by velocity so it pushes the handle and stops at
// the table instead of passing into it).
//
// On the handle (until 0.5 s after it last left it): a press lets the spring give way (the
// handle's joint pulls with 20 N at most) and the ball moves straight up and down the handle's
// line, at the x of `minY`, to the finger's height while that lies strictly between `minY` and
// `maxY` (outside it, it stays where it was). Let go, the spring pulls with 200 N again and throws.
// Off the handle: with the finger's height strictly inside the band `mainMin_y`..`mainMax_y` the
// ball closes half the gap to the finger each frame; above or below it, it only follows the
// finger's x.
//
// Sounds: `springSound` as the ball leaves the handle (not while it is still ringing);
// `ballHitSound` while it rolls or knocks on the table, its sides or the pocket, started again
// only when it has moved since the last physics step and is not already sounding, so a ball
// lying still is quiet.
//
// Leaving the handle counts only for a ball that is not held: a held ball weighs nothing, and its
// contact with the handle may break and come back while the finger holds it on the handle's line.
// A ball let go off the handle leaves it at the release.
//
// Traps:
//  - The release never puts the ball back (`is_allowed_to_return` is kept as scene data only).
//  - Rotation is frozen while held, so a pulled ball does not spin on the cup.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/move_watch.h"
#include "engine/physics.h"

namespace everyfix {

class Level25BallDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level25BallDrag)
  /// Newtons the handle's spring pulls with while the ball is held on it, and otherwise.
  static constexpr float kSpringHeld = 20, kSpringFree = 200;
  /// Fraction of the gap to the finger closed per frame off the handle, inside the band.
  static constexpr float kFreeFollow = 0.5f;
  /// Seconds the ball still counts as on the handle after leaving it.
  static constexpr float kHandleGrace = 0.5f;

  Level25BallDrag();

  ef::TargetJoint* Handle_TargetJoint = nullptr;
  bool isOnHandle = true;  ///< scene data: true at start
  ef::Object* mainMin_y = nullptr;  ///< the band of heights the free ball follows the finger in
  ef::Object* mainMax_y = nullptr;
  ef::Object* minY = nullptr;  ///< the handle's travel; the ball on it keeps minY's x
  ef::Object* maxY = nullptr;
  ef::AudioSource* ballHitSound = nullptr;
  ef::AudioSource* springSound = nullptr;
  ef::Rigidbody* rb = nullptr;  ///< the ball's body, fetched on wake

  void awake() override;
  void fixedUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void onCollisionStay(const ef::Collision& c) override;
  void onCollisionExit(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

  /// Called 0.5 s after the ball leaves the handle: from now on it is a free ball.
  void WaitForHandle();

  /// Where a drag step with the finger at `pointer` (world) puts the ball, from `current`. On the
  /// handle a finger outside the travel holds the ball at `lastInside` (the last height inside).
  ef::Vec2 stepFor(ef::Vec2 pointer, ef::Vec2 current, float lastInside) const;

 protected:
  ef::Vec2 dragTarget(const ef::PointerEvent& e) const override;
  void moveTowards(ef::Vec2 target) override;
  void returnToStart() override {}

 private:
  void leftHandle();
  ef::MoveWatch rolled_;
  bool movedThisStep_ = false;
  bool touchingHandle_ = false;
  float heldY_ = 0;  // the last height inside the handle's travel this press reached
};

}  // namespace everyfix
