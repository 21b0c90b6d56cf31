#include "levels/Level25/Level25BallDrag.h"

#include <string>

#include "core/level.h"
#include "engine/fields.h"
#include "engine/scene.h"

namespace everyfix {

namespace {
bool knocksOn(const std::string& n) {
  return n == "table" || n == "boundary_1" || n == "boundary_2" || n == "net_base_bg_1";
}
bool strictlyBetween(float v, float a, float b) { return a < b ? (v > a && v < b) : (v > b && v < a); }
}  // namespace

Level25BallDrag::Level25BallDrag() {
  physics = ef::DragPhysics::Velocity;
  DragSpeed = 1;
}

void Level25BallDrag::awake() {
  if (!rb) rb = object().getComponent<ef::Rigidbody>();
  if (!body) body = rb;
}

// One look a step: whether the ball moved since the last step (for the table sound).
void Level25BallDrag::fixedUpdate() {
  Draggable::fixedUpdate();
  movedThisStep_ = rolled_.moved(object());
}

void Level25BallDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  if (isOnHandle && Handle_TargetJoint) Handle_TargetJoint->setMaxForce(kSpringHeld);
  heldY_ = currentPosition().y;
  if (rb) rb->setFreezeRotation(true);
}

// Release, even when the ball went undraggable while held: the spring's full pull back.
void Level25BallDrag::onPointerUp(const ef::PointerEvent& e) {
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held) return;
  if (rb) {
    rb->setFreezeRotation(false);
    rb->setBodyType(ef::BodyType::Dynamic);
  }
  if (Handle_TargetJoint) Handle_TargetJoint->setMaxForce(kSpringFree);
  if (isOnHandle && !touchingHandle_) leftHandle();
}

ef::Vec2 Level25BallDrag::stepFor(ef::Vec2 pointer, ef::Vec2 current, float lastInside) const {
  const ef::Vec2 target = pointer + offset;
  if (isOnHandle) {
    if (!minY || !maxY) return current;
    const bool inside = strictlyBetween(target.y, minY->position().y, maxY->position().y);
    return {minY->position().x, inside ? target.y : lastInside};
  }
  if (mainMin_y && mainMax_y && strictlyBetween(target.y, mainMin_y->position().y, mainMax_y->position().y))
    return current + (target - current) * kFreeFollow;
  return {target.x, current.y};
}

// The family hands the pointer's target on; the rules above turn it into this frame's step.
ef::Vec2 Level25BallDrag::dragTarget(const ef::PointerEvent& e) const { return e.worldPosition; }

// Held still at the last height inside, not where the ball happens to be: the handle's spring
// pushes up on a ball that is only left alone.
void Level25BallDrag::moveTowards(ef::Vec2 pointer) {
  const ef::Vec2 next = stepFor(pointer, currentPosition(), heldY_);
  if (isOnHandle) heldY_ = next.y;
  Draggable::moveTowards(next);
}

void Level25BallDrag::onCollisionEnter(const ef::Collision& c) {
  if (c.other && c.other->object().name() == "Handle_TargetJoint") touchingHandle_ = true;
}

void Level25BallDrag::onCollisionStay(const ef::Collision& c) {
  if (!c.other) return;
  if (c.other->object().name() == "Handle_TargetJoint") touchingHandle_ = true;
  if (!knocksOn(c.other->object().name()) || !movedThisStep_) return;
  if (ballHitSound && !ballHitSound->isPlaying() && Level::canPlaySounds()) ballHitSound->play();
}

void Level25BallDrag::onCollisionExit(const ef::Collision& c) {
  if (!c.other || c.other->object().name() != "Handle_TargetJoint") return;
  touchingHandle_ = false;
  if (!isDragging()) leftHandle();
}

void Level25BallDrag::leftHandle() {
  if (springSound && !springSound->isPlaying() && Level::canPlaySounds()) springSound->play();
  invoke("WaitForHandle", kHandleGrace, [this] { WaitForHandle(); });
}

void Level25BallDrag::WaitForHandle() { isOnHandle = false; }

void Level25BallDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("Handle_TargetJoint", Handle_TargetJoint);
  v.field("isOnHandle", isOnHandle);
  v.field("mainMin_y", mainMin_y);
  v.field("mainMax_y", mainMax_y);
  v.field("minY", minY);
  v.field("maxY", maxY);
  v.field("ballHitSound", ballHitSound);
  v.field("springSound", springSound);
}

EF_REGISTER_COMPONENT(Level25BallDrag);

}  // namespace everyfix
