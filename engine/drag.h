// The drag family: the drag most draggable objects share, as one component whose variants are
// chosen by its declared fields, so a level sets them in its level.json and writes no drag code.
//
// The idiom. Press (only while `is_dragable`): the local position and scale are kept
// (`old_position`, `old_scale`) and `offset` = the object's world position − the pointer's world
// position. Every frame while held (the pointer need not move): target = pointer world position +
// `offset` + `offsetToBeAdded`, and the object closes `DragSpeed` (clamped 0..1) of the gap to it.
// Release: with `is_allowed_to_return` the object jumps back to the kept local position.
// `ActionDownEvent`, `ActionMoveEvent` (every drag frame of an accepted press while
// `is_dragable`, inside the dead zone too) and `ActionUpEvent` follow each step. Drag frames keep
// arriving after a refused press (see input.h); the family ignores them, and the release of a
// refused press does nothing.
//
// Variants, each a field (see docs/LEVELS.md for a level.json example):
//  - placement: `DragSpeed` 1 puts the object exactly on the target every frame;
//  - smoothing (`smoothing`): `PerFrame` closes `DragSpeed` of the gap every frame, so a still
//    finger is reached geometrically (gap × (1 − DragSpeed)^frames: at 0.1 a gap of one unit is
//    under 1e-4 after 88 frames, about 1.5 s); `PerMove` closes it only on frames in which the
//    pointer moved, so a finger that stops leaves the object short of it, at the gap the last
//    move left (at 0.1, nine tenths of the gap before that move);
//  - one axis (`axis`): `XOnly` / `YOnly` keep the other world coordinate;
//  - band (`clampX`, `clampY`, `clampMin`, `clampMax`, or `clampMinObject` / `clampMaxObject`
//    whose positions replace the numbers): bounds in either order mean the band between them;
//    `clampSpace` World or Local (the object's local position, in its parent's units); `band`
//    Clamp holds the target at the edge, Freeze keeps the object's coordinate on that axis while
//    the target lies outside the open band (on the edge counts as outside);
//  - dead zone (`deadZone`): the drag does not move until the pointer has travelled that far from
//    the press (world units; reference pixels for Interface); with `deadZoneLatch` it then moves
//    freely until the release, without it every frame back inside puts the object back where the
//    press found it;
//  - angle drag (`angle`): the drag turns the object (local rotation, degrees) instead of moving
//    it. FingerTravel: rotation at the press + the finger's x travel × `degreesPerUnit`.
//    FingerRate: every frame the rotation changes by (finger x − `rateOriginX`) ×
//    `degreesPerUnit` × frame time (a finger right of the origin turns it by a positive rate; give
//    a negative rate to turn clockwise). `angleUnit` says whether the x is in world units or
//    reference pixels (192 a world unit). AroundPivot: the rotation follows the pointer's angle
//    around `anglePivot` (the object itself when unset), offset by what it was at the press so it
//    does not jump, and counted through whole turns (no jump at ±180). `clampAngle` with
//    `angleMin` / `angleMax` (either order) bounds every angle variant;
//  - physics drag (`physics`, on a Rigidbody: `body`, or the object's own): while held, the body's
//    gravity scale is held at 0 and its linear and angular velocity zeroed every physics step;
//    Velocity moves it through the physics (the velocity that reaches the smoothed target in one
//    step: it pushes what it meets and stops at what is solid), TargetJoint pulls it with a target
//    joint (`targetJoint`, or one added at the first press) limited to `jointMaxForce` newtons
//    (the joint's spring does the smoothing: `DragSpeed` is not used), Transform places the
//    body's object on the smoothed target at once, as a plain drag does (for kinematic bodies
//    that only meet triggers: they push nothing, and a move through the physics would trail the
//    finger by a frame and stand still in frames without a step). Release gives the body back
//    the gravity scale it had at the press.
//  - Interface (`mode`): an interface element's anchored position follows the pointer's travel
//    since the press in reference pixels (a canvas is laid out in reference pixels, so the canvas
//    scale between them is 1), plus `offsetToBeAdded`; no smoothing, no physics, no angle.
//
// Units: world positions in world units (192 reference pixels each), angles in degrees
// counter-clockwise, forces in newtons, rates per second of game time.
//
// Traps:
//  - `is_allowed_to_return` defaults to true: a physics drag that must stay where it is let go
//    (a key, a hammer) sets it false, or the release teleports the body back.
//  - Smoothing counts frames, not seconds: at a lower frame rate a smoothed drag trails longer.
//    A physics Velocity drag issues its move at the next physics step (50 a second); frames
//    without a step replace the pending move, and a release drops it.
//  - A smoothed drag writes a new position every frame until the float runs out of digits (one to
//    three seconds after the finger stopped), so a transform "changed" flag keeps reporting
//    movement long after the object looks still: use MoveWatch.
//  - Derived components refuse a press by not calling `Draggable::onPointerDown`; the drag frames
//    and the release of that press are then ignored by the family.
//  - A derived class that overrides start() or fixedUpdate() calls the base: start() switches a
//    scene's target joint off until the first press, fixedUpdate() holds a physics drag.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"

namespace ef {

class Rigidbody;
class TargetJoint;

enum class DragAxis { Both, XOnly, YOnly };
enum class DragMode { World, Interface };
enum class DragSmoothing { PerFrame, PerMove };
enum class DragSpace { World, Local };
enum class DragBand { Clamp, Freeze };
enum class DragAngle { None, FingerTravel, FingerRate, AroundPivot };
enum class DragAngleUnit { WorldUnit, ReferencePixel };
enum class DragPhysics { None, Velocity, TargetJoint, Transform };

class Draggable : public Component {
 public:
  EF_COMPONENT(Draggable)

  // --- the idiom ---------------------------------------------------------------------------------
  bool is_dragable = true;
  bool is_allowed_to_return = true;
  float DragSpeed = 0.1f;  ///< fraction of the gap closed per frame, clamped 0..1 (1: placement)
  DragAxis axis = DragAxis::Both;
  DragMode mode = DragMode::World;
  Vec2 old_position{};  ///< local position at the press
  Vec2 old_scale{1, 1};
  Vec2 offset{};  ///< object − pointer at the press, world units (zero for Interface)
  Vec2 offsetToBeAdded{};

  // --- smoothing, band, dead zone ------------------------------------------------------------------
  DragSmoothing smoothing = DragSmoothing::PerFrame;
  bool clampX = false, clampY = false;
  DragSpace clampSpace = DragSpace::World;
  DragBand band = DragBand::Clamp;
  Vec2 clampMin{}, clampMax{};
  Object* clampMinObject = nullptr;  ///< its position (in `clampSpace`) replaces `clampMin`
  Object* clampMaxObject = nullptr;  ///< its position (in `clampSpace`) replaces `clampMax`
  float deadZone = 0;  ///< world units (reference pixels for Interface) of pointer travel
  bool deadZoneLatch = true;

  // --- angle drag -------------------------------------------------------------------------------
  DragAngle angle = DragAngle::None;
  DragAngleUnit angleUnit = DragAngleUnit::WorldUnit;
  float degreesPerUnit = 1;  ///< FingerTravel: degrees per unit; FingerRate: degrees per unit per second
  float rateOriginX = 0;     ///< FingerRate: world x at which the finger turns nothing
  Object* anglePivot = nullptr;  ///< AroundPivot: the centre (the object itself when unset)
  bool clampAngle = false;
  float angleMin = 0, angleMax = 0;  ///< degrees, either order

  // --- physics drag -----------------------------------------------------------------------------
  DragPhysics physics = DragPhysics::None;
  Rigidbody* body = nullptr;  ///< the body dragged (the object's own when unset)
  TargetJoint* targetJoint = nullptr;  ///< TargetJoint: the joint used (added when unset)
  float jointMaxForce = 1000;  ///< TargetJoint: newtons

  Event<> ActionDownEvent;
  Event<> ActionMoveEvent;
  Event<> ActionUpEvent;

  /// True between an accepted press and its release.
  bool isDragging() const { return dragging_; }
  /// True once this press's pointer has left the dead zone (always true without one).
  bool pastDeadZone() const { return pastDeadZone_; }
  /// Degrees an AroundPivot drag has turned since the press, whole turns included.
  float turnedSincePress() const { return turned_; }
  /// The Rigidbody a physics drag moves (`body`, else the object's own), or null.
  Rigidbody* draggedBody() const;
  /// The gravity scale the body had at the press, given back at the release.
  float savedGravityScale() const { return savedGravity_; }

  /// Switches a TargetJoint drag's joint off until the first press.
  void start() override;
  /// Physics drags, every step while held: gravity scale 0, velocities 0, the waiting move.
  void fixedUpdate() override;
  /// Takes the press while `is_dragable`: keeps the pose and the grip, holds the body.
  void onPointerDown(const PointerEvent& e) override;
  /// One drag step (every frame while held): dead zone, band, then move or turn.
  void onPointerDrag(const PointerEvent& e) override;
  /// Ends an accepted press: the body's gravity back, the return, ActionUpEvent.
  void onPointerUp(const PointerEvent& e) override;
  /// Interface drags take interface pointer events.
  bool handlesPointer() const override { return mode == DragMode::Interface; }
  /// Declares every field above but `old_position`, `old_scale` and `offset` (set by the press).
  void fields(FieldVisitor& v) override;

 protected:
  /// Where the pointer asks the object to be this frame (world, or anchored for Interface), before
  /// the dead zone and the band.
  virtual Vec2 dragTarget(const PointerEvent& e) const;
  /// Moves the object one drag step towards `target` (dead zone and band already applied):
  /// smoothing, the axis, then the position (or the pending physics move).
  virtual void moveTowards(Vec2 target);
  /// Puts the object back where the press found it (and stops its body).
  virtual void returnToStart();
  /// The object's position as the drag sees it: the anchored position for Interface, else the
  /// world position (of the body's object for a physics drag).
  Vec2 currentPosition() const;
  /// The band's corners as the band applies them this moment (bounds and markers sorted), in the
  /// band's space: anchored for Interface, else `clampSpace`.
  void bandBounds(Vec2& lo, Vec2& hi) const;
  /// Where `marker` lies in the band's space (the space `bandBounds` answers in).
  Vec2 bandPlaceOf(const Object& marker) const;
  /// `target` (world, or anchored for Interface) in the band's space.
  Vec2 toBandSpace(Vec2 target) const;

 private:
  bool insideDeadZone(const PointerEvent& e);
  Vec2 applyBand(Vec2 target) const;
  float fraction() const;
  void turn(const PointerEvent& e);
  float clampedAngle(float deg) const;
  void beginPhysics();
  void endPhysics();
  TargetJoint* jointFor(Rigidbody& rb);

  bool dragging_ = false;
  bool pastDeadZone_ = false;
  bool moved_ = false;  // the pointer moved since the last drag frame (PerMove)
  Vec2 pressWorld_{}, pressScreen_{}, pressAnchored_{}, lastPointerWorld_{};
  float pressRotation_ = 0, pointerAngle_ = 0, turned_ = 0;
  bool hasGoal_ = false;  // a physics move waits for the next step
  Vec2 goal_{};
  Vec2 jointLead_{};  // joint anchor − object position at the press, world units
  float savedGravity_ = 1;
};

}  // namespace ef
