/*
 * Carries one weight through a drag and turns its release into a request to the level. A press
 * switches the drop zones on, the trigger callbacks keep target on the zone underneath, and the
 * release picks a pan or the counter by that zone's name. The level's answer sits in placing_
 * while the base class finishes the release, because returnToStart reads it to decide whether to
 * send the weight back.
 */
#include "levels/Level10/Level10Weights.h"

#include <string>

#include "engine/fields.h"
#include "levels/Level10/Level10.h"

namespace everyfix {

void Level10Weights::start() {
  setSortingOrder(kRestOrder);
  // Recorded before any move, since placing a weight changes its parent; TakeWeightOff slides back
  // to these local values.
  homeParent = object().parent();
  homePosition = object().localPosition();
  homeRotation = object().localRotation();
}

void Level10Weights::onPointerDown(const ef::PointerEvent& e) {
  if (!_script || !_script->acceptsPress()) return;
  ef::Draggable::onPointerDown(e);
  // If the base class started no drag, the zones must stay off: onPointerUp returns early without
  // a drag and would not switch them off again.
  if (!isDragging()) return;
  placing_ = false;
  target = nullptr;
  inCollision = false;
  screenPoint = e.screenPosition;
  setSortingOrder(kHeldOrder);
  _script->ActivateColliders();
  isPointerDown = true;
}

void Level10Weights::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging()) return;
  screenPoint = e.screenPosition;
  ef::Draggable::onPointerDrag(e);
}

void Level10Weights::onPointerUp(const ef::PointerEvent& e) {
  if (!isDragging()) return ef::Draggable::onPointerUp(e);
  // 1.
  placing_ = false;
  if (_script && inCollision && target) {
    // Asked before the base class handles the release; a refusal leaves placing_ false, so the
    // weight goes back.
    if (target->name() == "leftSide") placing_ = _script->PlaceWeightOnBar(this, 0);
    else if (target->name() == "rightSide") placing_ = _script->PlaceWeightOnBar(this, 1);
    else if (target->name() == "table") placing_ = _script->TakeWeightOff(this);
  }
  // 2.
  if (_script) _script->DeActivateColliders();
  isPointerDown = false;
  target = nullptr;
  inCollision = false;
  setSortingOrder(kRestOrder);
  // 3. (in returnToStart) and the up notification.
  ef::Draggable::onPointerUp(e);
  placing_ = false;
}

void Level10Weights::returnToStart() {
  // A placed weight already belongs to its slot and slides in from where it was let go; putting
  // it at its old local position first would make it jump to a spot relative to the slot.
  if (placing_) return;
  ef::Draggable::returnToStart();
}

void Level10Weights::onTriggerStay(ef::Collider& other) {
  if (!isDropZone(&other.object())) return;
  target = &other.object();
  inCollision = true;
}

void Level10Weights::onTriggerExit(ef::Collider& other) {
  // When zones overlap, target may already be the newer one, and leaving the older must not clear
  // it.
  if (&other.object() != target) return;
  target = nullptr;
  inCollision = false;
}

bool Level10Weights::isDropZone(const ef::Object* o) {
  return o && (o->name() == "leftSide" || o->name() == "rightSide" || o->name() == "table");
}

void Level10Weights::setColliderEnabled(bool on) {
  if (boxCollider) boxCollider->setEnabled(on);
}

void Level10Weights::setSortingOrder(int order) {
  if (!canvas) return;
  const ef::Canvas* root = _script ? ef::Canvas::rootOf(_script->object()) : nullptr;
  // With a root canvas at order 10 a resting weight draws at 12 and a held one at 13; without a
  // root the base is 0.
  canvas->sortingOrder = (root ? root->sortingOrder : 0) + order;
}

void Level10Weights::fields(ef::FieldVisitor& v) {
  ef::Draggable::fields(v);
  v.field("_script", _script);
  v.field("defPos", defPos);
  v.field("weight", weight);
  v.field("boxCollider", boxCollider);
  v.field("canvas", canvas);
  v.field("screenPoint", screenPoint);
  v.field("isPlacedOnBar", isPlacedOnBar);
  v.field("isPlacedOnLeftSide", isPlacedOnLeftSide);
  v.field("isPlacedOnRightSide", isPlacedOnRightSide);
  v.field("isPointerDown", isPointerDown);
  v.field("inCollision", inCollision);
  v.field("target", target);
}

EF_REGISTER_COMPONENT(Level10Weights);

}  // namespace everyfix
