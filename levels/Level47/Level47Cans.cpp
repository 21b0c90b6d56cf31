/*
 * Turns a can's drag and contact events into where it ends up: standing on the dotted line or
 * falling through it. A release measures the distance to the spot and makes the line solid or
 * passable; contact with the solid line then settles the can and sets the level's onDotedLine. The
 * line's trigger flag and the shoe's collider are shared with the shoe, whose crush sets
 * isCrushed.
 */
#include "levels/Level47/Level47Cans.h"

#include "core/level.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "levels/Level47/Level47.h"

namespace everyfix {

void Level47Cans::start() {
  Draggable::start();
  if (!body) body = object().getComponent<ef::Rigidbody>();
}

void Level47Cans::setLook(int order, ef::MaskInteraction mask) {
  int k = 0;
  // Numbered upward from `order` so the pictures keep their stacking: with restOrder 2 the three
  // get 2, 3 and 4.
  for (ef::SpriteRenderer* s : object().getComponentsInChildren<ef::SpriteRenderer>(true)) {
    s->sortingOrder = order + k++;
    s->maskInteraction = mask;
  }
}

void Level47Cans::setLinePassable(bool passable) {
  if (!DotedLine) return;
  if (auto* box = DotedLine->getComponent<ef::BoxCollider>()) box->setTrigger(passable);
}

void Level47Cans::setShoeCollider(bool on) {
  if (!shoe) return;
  if (auto* box = shoe->getComponent<ef::BoxCollider>()) box->setEnabled(on);
}

// Outlasts the flat picture's fade, which the shoe starts at the crush: 1 s of delay plus 2 s of
// fading end at 3 s.
void Level47Cans::DestroyMe() { scene().destroy(&object(), 3.5f); }

void Level47Cans::onPointerDown(const ef::PointerEvent& e) {
  if (!_script || !_script->isDragCan) return;
  Level::vibrate(VibrationType::rigid);
  if (!is_dragable || isCrushed) return;
  object().setRotation(0);
  touchingLine_ = false;
  Draggable::onPointerDown(e);
}

void Level47Cans::onPointerDrag(const ef::PointerEvent& e) {
  if (!_script || !_script->isDragCan || !is_dragable || !isDragging()) return;
  setLook(heldOrder, ef::MaskInteraction::None);
  setShoeCollider(false);
  Draggable::onPointerDrag(e);
}

void Level47Cans::onPointerUp(const ef::PointerEvent& e) {
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held) return;
  setLook(restOrder, ef::MaskInteraction::None);
  if (isCrushed) return;
  // A can let go (0.5, 0.2) off is 0.54 away and counts as near; one 0.8 aside is far. While
  // onDotedLine is still set, even a far release keeps the line solid.
  const bool far = CanPosition && (object().position() - CanPosition->position()).length() >= farFromSpot;
  if (far && !(_script && _script->onDotedLine)) {
    setLinePassable(true);  // it falls through into the bin
  } else {
    setLook(restOrder, ef::MaskInteraction::VisibleOutsideMask);
    setLinePassable(false);
    if (_script) _script->playSound(audioSource);
    // A can that met the line while held may get no new collision enter, so it is settled here;
    // otherwise onCollisionEnter does it on landing.
    if (touchingLine_) settleOnLine();
  }
  setShoeCollider(true);
}

void Level47Cans::settleOnLine() {
  if (!_script) return;
  _script->onDotedLine = true;
  if (CanPosition) object().setPosition(CanPosition->position());
  object().setRotation(0);
  if (body) {
    body->setVelocity({});
    body->setAngularVelocity(0);
  }
}

void Level47Cans::onCollisionEnter(const ef::Collision& c) {
  if (!c.other || !c.other->gameObject()->compareTag("DotLine")) return;
  Level::vibrate(VibrationType::rigid);
  object().setRotation(0);
  if (isCrushed) {
    // The shoe closes the line lineOpenTime after a crush; a flat can landing later reopens it.
    setLinePassable(true);
    return;
  }
  if (isDragging()) {
    touchingLine_ = true;  // put on its spot at the release
    return;
  }
  settleOnLine();
}

void Level47Cans::onCollisionExit(const ef::Collision& c) {
  if (c.other && c.other->gameObject()->compareTag("DotLine")) touchingLine_ = false;
}

void Level47Cans::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("CanPosition", CanPosition);
  v.field("DotedLine", DotedLine);
  v.field("isCrushed", isCrushed);
  v.field("BrokeCan", BrokeCan);
  v.field("audioSource", audioSource);
  v.field("shoe", shoe);
  v.field("farFromSpot", farFromSpot);
  v.field("heldOrder", heldOrder);
  v.field("restOrder", restOrder);
}

EF_REGISTER_COMPONENT(Level47Cans);

}  // namespace everyfix
