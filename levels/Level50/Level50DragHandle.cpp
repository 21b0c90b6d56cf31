/*
 * Turns the wheel with the base class's drag and opens the safe. Drags count only while the
 * level's isMoveLock is set; reaching openAngle clears is_dragable, and the next release takes
 * that as the sign to open the door and clear the level.
 */
#include "levels/Level50/Level50DragHandle.h"

#include "core/level.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level50/Level50.h"

namespace everyfix {

void Level50DragHandle::start() {
  Draggable::start();
  startAngle_ = object().localRotation();
  // A finger right of the centre turns it clockwise, between its start and the open angle.
  angle = ef::DragAngle::FingerRate;
  angleUnit = ef::DragAngleUnit::WorldUnit;
  // Negative because clockwise lowers the angle: at 0.5, a finger 2 units right of centre turns it
  // 1 degree down per second.
  degreesPerUnit = -rotationSpeed;
  rateOriginX = 0;
  clampAngle = true;
  angleMin = openAngle;
  // The start is the upper limit: from 180 with openAngle 45, the wheel has 135 degrees to travel.
  angleMax = startAngle_;
  is_allowed_to_return = false;
  for (ef::Object* star : stars)
    if (star) ef::tween::scale(star, 0.0f, starPulseTime).loops(-1, ef::Loop::Yoyo);
}

void Level50DragHandle::onPointerDown(const ef::PointerEvent& e) {
  Level::vibrate(VibrationType::rigid);
  Draggable::onPointerDown(e);
}

void Level50DragHandle::onPointerDrag(const ef::PointerEvent& e) {
  if (!_script || !_script->isMoveLock || !is_dragable) return;
  if (_script->safeHandleSound && !_script->safeHandleSound->isPlaying()) _script->playSound(_script->safeHandleSound);
  Draggable::onPointerDrag(e);
  if (object().localRotation() <= openAngle) is_dragable = false;
}

void Level50DragHandle::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  // The door opens at the first release after the wheel is open, and only then.
  if (is_dragable || opened_ || !_script) return;
  // is_dragable stays false once the wheel is open, so without this flag each later release would
  // clear the level again.
  opened_ = true;
  if (SafeDoorAnim) SafeDoorAnim->setTrigger("PlaySafeAnim");
  if (Level::canPlaySounds()) {
    _script->playSound(_script->diamonShineSound);
    Level::vibrate(VibrationType::rigid);
  }
  _script->levelCleared();
}

void Level50DragHandle::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("rotationSpeed", rotationSpeed);
  v.field("openAngle", openAngle);
  v.field("SafeDoorAnim", SafeDoorAnim);
  v.field("stars", stars);
  v.field("starPulseTime", starPulseTime);
}

EF_REGISTER_COMPONENT(Level50DragHandle);

}  // namespace everyfix
