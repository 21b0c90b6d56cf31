/*
 * Lets one coconut be pulled off its tree and turns it into a falling body. Pointer events pass
 * through to Draggable until the pull exceeds kLooseDistance; Loosen then ends the drag's hold,
 * switches on physics and reports to the level. A release before that goes back through
 * returnToStart, and collisions make a sound only after the fall has begun.
 */
#include "levels/Level17/Level17Coconut.h"

#include <string>

#include "engine/fields.h"
#include "levels/Level17/Level17.h"

namespace everyfix {

namespace {
bool isCoconutName(const std::string& n) {
  return n == "cocnut_1" || n == "cocnut_2" || n == "cocnut_3" || n == "cocnut_4" || n == "cocnut_5";
}
bool isSideName(const std::string& n) { return n == "Sides" || n == "Sides_1" || n == "Sides_2"; }
}  // namespace

void Level17Coconut::start() {
  Draggable::start();
  if (!rb) rb = object().getComponent<ef::Rigidbody>();
  // Both the pull distance and the jump back are measured from this place, so it must be taken
  // before any drag.
  initialPoss = object().position();
}

void Level17Coconut::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable || hasFallen) return;
  Draggable::onPointerDown(e);
}

// Placed on the finger (no smoothing) until it comes loose; from then on the drag lets it be.
void Level17Coconut::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  if (!dragging) Draggable::onPointerDrag(e);
  // Checked after the base class has moved the coconut, so the step that crosses the limit already
  // counts: 0.24 stays on, 0.3 comes loose.
  if ((object().position() - initialPoss).length() > kLooseDistance) Loosen();
}

void Level17Coconut::onPointerUp(const ef::PointerEvent& e) {
  // A loose coconut falls where it is: no jump back.
  is_allowed_to_return = !dragging;
  Draggable::onPointerUp(e);
}

void Level17Coconut::returnToStart() {
  object().setPosition(initialPoss);
  if (rb) {
    // Any speed the body picked up would otherwise carry it away from the restored place.
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
}

void Level17Coconut::Loosen() {
  dragging = true;
  isDrop = true;
  // Guards the count: a second call must not report the same coconut twice.
  if (hasFallen) return;
  is_dragable = false;
  hasFallen = true;
  if (auto* c = object().getComponent<ef::Collider>()) c->setTrigger(false);
  if (rb) rb->setGravityScale(1);
  if (_script) _script->CoconutRemoved();
  if (_script) _script->playSound(tapSound);
}

void Level17Coconut::onCollisionEnter(const ef::Collision& c) {
  if (!hasFallen || !c.other || !_script) return;
  const std::string& n = c.other->object().name();
  if (isCoconutName(n)) _script->playSound(collideSound);
  else if (isSideName(n)) _script->playSound(fallSound);
}

void Level17Coconut::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("hasFallen", hasFallen);
  v.field("dragging", dragging);
  v.field("isDrop", isDrop);
  v.field("initialPoss", initialPoss);
  v.field("tapSound", tapSound);
  v.field("fallSound", fallSound);
  v.field("collideSound", collideSound);
  v.field("rb", rb);
  v.field("initialBranchPoss", initialBranchPoss);
  v.field("count", count);
  v.field("move", move);
}

EF_REGISTER_COMPONENT(Level17Coconut);

}  // namespace everyfix
