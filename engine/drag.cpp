/*
 * Turns pointer events into the motion of one object, by position or by rotation. The press
 * records the pose and the grip in members that later drag events read. A position drag then runs
 * dragTarget, applyBand and moveTowards in that order, while turn handles rotation on its own. A
 * Velocity drag leaves a goal in the drag event, and fixedUpdate hands it to the body at the next
 * physics step. beginPhysics and endPhysics bracket the hold, so the body's gravity comes back
 * through the release.
 */
#include "engine/drag.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace ef {

namespace {
// Closer than this to the pivot (world units), the pointer's angle is rounding noise.
constexpr float kPivotMinRadius = 0.02f;

float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }
}  // namespace

// With physics None the answer is null even when `body` is set, so a plain drag leaves a body's
// gravity and velocity alone.
Rigidbody* Draggable::draggedBody() const {
  if (physics == DragPhysics::None) return nullptr;
  return body ? body : object().getComponent<Rigidbody>();
}

Vec2 Draggable::currentPosition() const {
  if (mode == DragMode::Interface) return object().anchoredPosition();
  // The object's pose, not the body's: a level may have placed the object since the last step,
  // and the physics step starts by moving the body there.
  if (Rigidbody* rb = draggedBody()) return rb->object().position();
  return object().position();
}

void Draggable::start() {
  // A joint set in the scene pulls only while the object is held.
  if (physics == DragPhysics::TargetJoint && !dragging_) {
    // The joint found here is not stored; jointFor looks it up again at the press. Without the
    // `dragging_` test, a press taken before start() would have its joint switched off in
    // mid-hold.
    if (TargetJoint* j = targetJoint ? targetJoint : object().getComponent<TargetJoint>()) j->setEnabled(false);
  }
}

// --- press, drag, release --------------------------------------------------------------------------

void Draggable::onPointerDown(const PointerEvent& e) {
  if (!is_dragable) return;
  dragging_ = true;
  Object& o = object();
  old_position = o.localPosition();
  old_scale = o.localScale();
  // Keeping the grip stops the object from jumping to the pointer: object x 3 and pointer x 2 give
  // 1, so a pointer at 5 asks for 6.
  offset = mode == DragMode::Interface ? Vec2{} : currentPosition() - e.worldPosition;
  pressWorld_ = lastPointerWorld_ = e.worldPosition;
  pressScreen_ = e.screenPosition;
  pressAnchored_ = o.anchoredPosition();
  pressRotation_ = o.localRotation();
  turned_ = 0;
  const Vec2 pivot = anglePivot ? anglePivot->position() : o.position();
  pointerAngle_ = angleOf(e.worldPosition - pivot);
  pastDeadZone_ = deadZone <= 0;
  hasGoal_ = false;
  beginPhysics();
  ActionDownEvent();
}

void Draggable::onPointerDrag(const PointerEvent& e) {
  // Clearing `is_dragable` in mid-hold only pauses the drag: `dragging_` stays true, so
  // fixedUpdate goes on holding the body and the release still runs in full.
  if (!is_dragable || !dragging_) return;
  moved_ = e.worldPosition != lastPointerWorld_;
  lastPointerWorld_ = e.worldPosition;
  if (!insideDeadZone(e)) {
    if (angle != DragAngle::None && mode == DragMode::World) turn(e);
    else moveTowards(applyBand(dragTarget(e)));
  }
  ActionMoveEvent();
}

void Draggable::onPointerUp(const PointerEvent&) {
  const bool was = dragging_;
  dragging_ = false;
  if (!was) return;
  // The body is let go first, with the joint off and the pending move dropped, so neither pulls it
  // away again after the return.
  endPhysics();
  if (is_allowed_to_return) returnToStart();
  ActionUpEvent();
}

// --- targets ---------------------------------------------------------------------------------------

Vec2 Draggable::dragTarget(const PointerEvent& e) const {
  if (mode == DragMode::Interface) return pressAnchored_ + (e.screenPosition - pressScreen_) + offsetToBeAdded;
  return e.worldPosition + offset + offsetToBeAdded;
}

bool Draggable::insideDeadZone(const PointerEvent& e) {
  if (deadZone <= 0) return false;
  if (pastDeadZone_ && deadZoneLatch) return false;
  const Vec2 travel = mode == DragMode::Interface ? e.screenPosition - pressScreen_ : e.worldPosition - pressWorld_;
  // Travel of exactly `deadZone` still counts as inside: with 0.5, a travel of 0.5 holds and 0.6
  // moves.
  pastDeadZone_ = travel.length() > deadZone;
  if (pastDeadZone_) return false;
  // Back inside an unlatched zone: exactly where the press found it.
  if (!deadZoneLatch) {
    if (angle != DragAngle::None && mode == DragMode::World) object().setLocalRotation(pressRotation_);
    else returnToStart();
    // A goal left from a frame outside the zone would carry the body out again at the next physics
    // step.
    hasGoal_ = false;
  }
  return true;
}

Vec2 Draggable::bandPlaceOf(const Object& o) const {
  if (mode == DragMode::Interface) return o.anchoredPosition();
  return clampSpace == DragSpace::Local ? o.localPosition() : o.position();
}

Vec2 Draggable::toBandSpace(Vec2 target) const {
  const Object* parent = object().parent();
  const bool local = mode == DragMode::World && clampSpace == DragSpace::Local && parent;
  return local ? parent->inverseTransformPoint(target) : target;
}

void Draggable::bandBounds(Vec2& lo, Vec2& hi) const {
  auto placeOf = [this](const Object* o, Vec2 fallback) { return o ? bandPlaceOf(*o) : fallback; };
  const Vec2 a = placeOf(clampMinObject, clampMin), b = placeOf(clampMaxObject, clampMax);
  // Sorting is per axis, so corners (5, 0) and (1, 3) give lo (1, 0) and hi (5, 3). std::clamp in
  // applyBand needs lo ≤ hi.
  lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
  hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Bounds the target, not the object, so under Clamp an object that starts outside the band eases
// in at the smoothing rate. With a band of 0..4 and the object at 3, a target of 6 becomes 4 under
// Clamp and 3 under Freeze.
Vec2 Draggable::applyBand(Vec2 target) const {
  if (!clampX && !clampY) return target;
  Vec2 lo, hi;
  bandBounds(lo, hi);
  // Local bounds are in the parent's units: clamp the target where the bounds live.
  const Object* parent = object().parent();
  const bool local = mode == DragMode::World && clampSpace == DragSpace::Local && parent;
  Vec2 t = local ? parent->inverseTransformPoint(target) : target;
  Vec2 cur = currentPosition();
  if (local) cur = parent->inverseTransformPoint(cur);
  auto fit = [this](float v, float l, float h, float now) {
    if (band == DragBand::Freeze) return (v > l && v < h) ? v : now;
    return std::clamp(v, l, h);
  };
  if (clampX) t.x = fit(t.x, lo.x, hi.x, cur.x);
  if (clampY) t.y = fit(t.y, lo.y, hi.y, cur.y);
  return local ? parent->transformPoint(t) : t;
}

float Draggable::fraction() const {
  if (mode == DragMode::Interface) return 1;
  if (smoothing == DragSmoothing::PerMove && !moved_) return 0;
  return clamp01(DragSpeed);
}

void Draggable::moveTowards(Vec2 target) {
  const Vec2 cur = currentPosition();
  Vec2 aim = target;
  if (axis == DragAxis::XOnly) aim.y = cur.y;
  if (axis == DragAxis::YOnly) aim.x = cur.x;
  const float k = fraction();
  // Placement lands on the target itself, not on cur + (aim − cur), which rounding can miss.
  const Vec2 next = k >= 1 ? aim : cur + (aim - cur) * k;
  Rigidbody* rb = mode == DragMode::World ? draggedBody() : nullptr;
  if (mode == DragMode::Interface) {
    object().setAnchoredPosition(next);
  } else if (rb && physics == DragPhysics::TargetJoint) {
    // The joint pulls its anchor, not the object's origin, to its target; adding the lead makes
    // `aim` the place of the object itself.
    jointFor(*rb)->setTarget(aim + jointLead_);
  } else if (rb && physics == DragPhysics::Velocity) {
    goal_ = next;
    hasGoal_ = true;
  } else if (next != cur) {
    // Transform, and any physics drag that finds no body: placed at once.
    (rb ? rb->object() : object()).setPosition(next);
  }
}

void Draggable::returnToStart() {
  object().setLocalPosition(old_position);
  if (Rigidbody* rb = draggedBody()) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
}

// --- angle -----------------------------------------------------------------------------------------

float Draggable::clampedAngle(float deg) const {
  if (!clampAngle) return deg;
  // No wrapping takes place: 370 limited to 0..90 gives 90, not 10.
  return std::clamp(deg, std::min(angleMin, angleMax), std::max(angleMin, angleMax));
}

void Draggable::turn(const PointerEvent& e) {
  Object& o = object();
  const float unit = angleUnit == DragAngleUnit::ReferencePixel ? kPixelsPerUnit : 1.0f;
  float deg = o.localRotation();
  switch (angle) {
    case DragAngle::FingerTravel:
      deg = pressRotation_ + (e.worldPosition.x - pressWorld_.x) * unit * degreesPerUnit;
      break;
    case DragAngle::FingerRate:
      // Adds to the present rotation: 2 units right of the origin, 45 degrees a unit per second
      // and a 0.02 s frame add 1.8 degrees.
      deg += (e.worldPosition.x - rateOriginX) * unit * degreesPerUnit * Time::deltaTime();
      break;
    case DragAngle::AroundPivot: {
      const Vec2 arm = e.worldPosition - (anglePivot ? anglePivot->position() : o.position());
      // Returns before `pointerAngle_` changes, so once the pointer leaves the centre its angle is
      // compared with the last one kept.
      if (arm.length() < kPivotMinRadius) return;
      const float a = angleOf(arm);
      // Summing signed differences carries the count across the seam: from 170 to −170 adds 20,
      // not −340.
      turned_ += deltaAngle(pointerAngle_, a);
      pointerAngle_ = a;
      deg = pressRotation_ + turned_;
      break;
    }
    case DragAngle::None:
      return;
  }
  // Only the written angle is limited. `turned_` runs on past a limit, so the pointer has to come
  // back by the same amount before the object turns again.
  deg = clampedAngle(deg);
  if (deg != o.localRotation()) o.setLocalRotation(deg);
}

// --- physics ---------------------------------------------------------------------------------------

TargetJoint* Draggable::jointFor(Rigidbody& rb) {
  // The joint found or added is kept in the field, so later presses reuse it and endPhysics can
  // switch it off.
  if (!targetJoint) targetJoint = rb.object().getComponent<TargetJoint>();
  if (!targetJoint) targetJoint = rb.object().addComponent<TargetJoint>();
  return targetJoint;
}

void Draggable::beginPhysics() {
  Rigidbody* rb = draggedBody();
  if (!rb) return;
  savedGravity_ = rb->gravityScale();
  rb->setGravityScale(0);
  rb->setVelocity({});
  rb->setAngularVelocity(0);
  if (physics == DragPhysics::TargetJoint) {
    if (TargetJoint* j = jointFor(*rb)) {
      const Vec2 at = rb->object().position();
      jointLead_ = j->object().transformPoint(j->anchor()) - at;
      j->setMaxForce(jointMaxForce);
      // The target starts where the anchor already is, so switching the joint on gives no tug:
      // object (1, 2) and anchor at (1, 3) give lead (0, 1) and target (1, 3).
      j->setTarget(at + jointLead_);
      j->setEnabled(true);
    }
  }
}

void Draggable::fixedUpdate() {
  if (!dragging_) return;
  Rigidbody* rb = draggedBody();
  if (!rb) return;
  if (rb->gravityScale() != 0) rb->setGravityScale(0);
  rb->setVelocity({});
  rb->setAngularVelocity(0);
  if (hasGoal_) {
    rb->movePosition(goal_);
    // Each goal is used once; a Velocity drag's body stands still in a step that has no new one.
    hasGoal_ = false;
  }
}

void Draggable::endPhysics() {
  hasGoal_ = false;
  Rigidbody* rb = draggedBody();
  if (!rb) return;
  rb->setGravityScale(savedGravity_);
  if (physics == DragPhysics::TargetJoint && targetJoint) targetJoint->setEnabled(false);
}

// Each name list repeats its enum's members in declared order, so a member added or moved in the
// header needs the same change here.
void Draggable::fields(FieldVisitor& v) {
  v.field("is_dragable", is_dragable);
  v.field("is_allowed_to_return", is_allowed_to_return);
  v.field("DragSpeed", DragSpeed);
  v.field("axis", axis, {"Both", "XOnly", "YOnly"});
  v.field("mode", mode, {"World", "Interface"});
  v.field("offsetToBeAdded", offsetToBeAdded);
  v.field("smoothing", smoothing, {"PerFrame", "PerMove"});
  v.field("clampX", clampX);
  v.field("clampY", clampY);
  v.field("clampSpace", clampSpace, {"World", "Local"});
  v.field("band", band, {"Clamp", "Freeze"});
  v.field("clampMin", clampMin);
  v.field("clampMax", clampMax);
  v.field("clampMinObject", clampMinObject);
  v.field("clampMaxObject", clampMaxObject);
  v.field("deadZone", deadZone);
  v.field("deadZoneLatch", deadZoneLatch);
  v.field("angle", angle, {"None", "FingerTravel", "FingerRate", "AroundPivot"});
  v.field("angleUnit", angleUnit, {"WorldUnit", "ReferencePixel"});
  v.field("degreesPerUnit", degreesPerUnit);
  v.field("rateOriginX", rateOriginX);
  v.field("anglePivot", anglePivot);
  v.field("clampAngle", clampAngle);
  v.field("angleMin", angleMin);
  v.field("angleMax", angleMax);
  v.field("physics", physics, {"None", "Velocity", "TargetJoint", "Transform"});
  v.field("body", body);
  v.field("targetJoint", targetJoint);
  v.field("jointMaxForce", jointMaxForce);
}

EF_REGISTER_COMPONENT(Draggable);

}  // namespace ef
