/*
 * Turns a release into either a placement or the base class's return. Trigger events keep spots_
 * current during the drag, onPointerUp() picks the newest spot that Accepts() the slipper, and
 * putOn() locks the slipper, starts the slide and reports to the level. That report can come
 * straight back as makeDraggable() on the same slipper, so sliding_ and freeOnArrival_ carry the
 * unlocking over to the end of the slide.
 */
#include "levels/Level21/Level21SlipperDrag.h"

#include <string>

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level21/Level21.h"

namespace everyfix {

bool Level21SlipperDrag::IsSpot(const std::string& name) {
  return name == kLeftFoot || name == kRightFoot || name == kLeftMat || name == kRightMat;
}

bool Level21SlipperDrag::Accepts(const std::string& slipper, const std::string& spot) {
  if (spot == kLeftMat || spot == kRightMat) return true;
  // Matched by exact object name: "left_slipper" on "right_slipper_1" fails both pairs and gives
  // false.
  return (spot == kLeftFoot && slipper == kLeftSlipper) || (spot == kRightFoot && slipper == kRightSlipper);
}

void Level21SlipperDrag::onPointerDown(const ef::PointerEvent& e) {
  if (_script && _script->ended()) return;
  Draggable::onPointerDown(e);
}

// The drop comes before the family's release, which returns the slipper unless the drop has
// taken that away.
void Level21SlipperDrag::onPointerUp(const ef::PointerEvent& e) {
  if (isDragging() && is_dragable) {
    // Where it lies now, even if it got there in a frame without a physics step.
    if (auto* box = object().getComponent<ef::BoxCollider>())
      spots_.refresh(*box, [](ef::Collider& c) { return IsSpot(c.object().name()); });
    const std::string& me = object().name();
    if (ef::Collider* spot = spots_.newest([&me](ef::Collider& c) { return Accepts(me, c.object().name()); }))
      putOn(spot->object());
  }
  Draggable::onPointerUp(e);
}

void Level21SlipperDrag::onTriggerEnter(ef::Collider& other) {
  // Colliders that are not spots stay out of the set, so they never displace a mat or foot as
  // targetObj.
  if (!IsSpot(other.object().name())) return;
  spots_.enter(other);
  targetObj = spots_.newestObject();
}

void Level21SlipperDrag::onTriggerExit(ef::Collider& other) {
  spots_.exit(other);
  targetObj = spots_.newestObject();
}

void Level21SlipperDrag::putOn(ef::Object& spot) {
  const bool onFoot = spot.name() == kLeftFoot || spot.name() == kRightFoot;
  targetCopy = &spot;
  // The spot takes nothing more; its exit comes at once, so it is no longer a target.
  if (auto* box = spot.getComponent<ef::BoxCollider>()) box->setEnabled(false);
  is_dragable = false;
  is_allowed_to_return = false;
  // Must be set before the level is told below: the second removal calls makeDraggable() on this
  // slipper too, which has to find it sliding. With moveTime 0.5 it is then freed half a second
  // after the drop.
  sliding_ = true;
  ef::tween::move(&object(), spot.position(), moveTime).onComplete([this] {
    sliding_ = false;
    is_allowed_to_return = true;
    if (freeOnArrival_) {
      freeOnArrival_ = false;
      is_dragable = true;
    }
  });
  // State, sound and count change at the drop, so the last slipper clears the level while still
  // sliding.
  isWear = onFoot;
  if (!_script) return;
  if (onFoot) {
    _script->playSound(slipperPutOnSound);
    _script->SlipperWorn();
  } else {
    _script->playSound(slipperOffSound);
    _script->SlipperRemoved();
  }
}

void Level21SlipperDrag::makeDraggable() {
  if (sliding_) freeOnArrival_ = true;
  else is_dragable = true;
}

void Level21SlipperDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("isWear", isWear);
  v.field("slipperOffSound", slipperOffSound);
  v.field("slipperPutOnSound", slipperPutOnSound);
  v.field("targetObj", targetObj);
  v.field("targetCopy", targetCopy);
  v.field("moveTime", moveTime);
  v.field("old_position", old_position);
  v.field("offset", offset);
}

EF_REGISTER_COMPONENT(Level21SlipperDrag);

}  // namespace everyfix
