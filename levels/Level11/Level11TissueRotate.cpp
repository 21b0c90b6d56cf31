/*
 * Turns an object while a pointer is held on it. A press arms the turning, `update()` applies the
 * sideways travel since the previous frame, and release resets the angle.
 */
#include "levels/Level11/Level11TissueRotate.h"

#include "levels/Level11/Level11.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/time.h"

namespace everyfix {

void Level11TissueRotate::onPointerDown(const ef::PointerEvent& e) {
  // Starting from the press point keeps the first frame from measuring travel made before the
  // press.
  initialPosition = e.screenPosition;
  isRotating = true;
}

void Level11TissueRotate::update() {
  if (!isRotating) return;
  const ef::Vec2 now = ef::Input::pointerPosition();
  // y is up, so a positive angle turns anticlockwise: a rightward finger subtracts.
  object().setLocalRotation(object().localRotation() - (now.x - initialPosition.x) * rotationSpeed * ef::Time::deltaTime());
  // Moving the reference each frame makes a still finger turn nothing. For example, 30 px to the
  // right in 1/60 s at speed 1 turns the object 0.5 degrees clockwise.
  initialPosition = now;
}

void Level11TissueRotate::onPointerUp(const ef::PointerEvent&) {
  isRotating = false;
  object().setLocalRotation(0);
}

void Level11TissueRotate::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("rotationSpeed", rotationSpeed);
  v.field("initialPosition", initialPosition);
  v.field("isRotating", isRotating);
  v.field("inRange", inRange);
}

EF_REGISTER_COMPONENT(Level11TissueRotate);

}  // namespace everyfix
