#include "levels/Level52/Level52Leaf.h"

#include "core/level.h"
#include "engine/fields.h"
#include "engine/numbers.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level52/Level52.h"

namespace everyfix {

void Level52Leaf::start() {
  Draggable::start();
  initialPoss = object().localRotation();
  // A finger left of the centre turns it counter-clockwise; each leaf bends one way only.
  angle = ef::DragAngle::FingerRate;
  angleUnit = ef::DragAngleUnit::WorldUnit;
  degreesPerUnit = -leafRotationSpeed;
  rateOriginX = 0;
  clampAngle = true;
  angleMin = initialPoss;
  angleMax = leafNumber == 1 ? MaxXBound : lowestAngle;
  is_allowed_to_return = false;  // the release puts back the angle, not a position
  rips_.load(leafSound);
}

void Level52Leaf::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  if (_script) _script->playSound(leafTouchSound);
  Draggable::onPointerDown(e);
}

bool Level52Leaf::pastLimit() const {
  const float a = object().localRotation();
  if (leafNumber == 1) return a >= MaxXBound;
  return ef::quaternionZ(a) <= MaxXBound;
}

void Level52Leaf::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  Draggable::onPointerDrag(e);
  if (_script) _script->wiggle();
  if (pastLimit()) tearOff();
}

void Level52Leaf::tearOff() {
  removed_ = true;
  is_dragable = false;
  for (auto* c : object().getComponents<ef::Collider>()) c->setEnabled(false);
  if (leafSoundSource && !leafSoundSource->isPlaying() && Level::canPlaySounds()) {
    Level::vibrate(VibrationType::rigid);
    rips_.putOn(leafSoundSource);
    leafSoundSource->play();
  }
  // Counted now: the finger may still be on it when it is gone.
  if (_script) _script->leafRemoved(leafNumber);
  ef::Object* to = leafNumber == 1 ? minYposs : minYposs2;
  ef::Object* self = gameObject();
  if (!to) {
    self->setActive(false);
    return;
  }
  ef::tween::move(self, to->position(), flyTime).ease(ef::Ease::Linear).onComplete([self] { self->setActive(false); });
}

void Level52Leaf::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  // A torn leaf is flying off as it is; one still on springs back.
  if (!removed_) object().setLocalRotation(initialPoss);
}

void Level52Leaf::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("initialPoss", initialPoss);
  v.field("leafNumber", leafNumber);
  v.field("leafRotationSpeed", leafRotationSpeed);
  v.field("MaxXBound", MaxXBound);
  v.field("lowestAngle", lowestAngle);
  v.field("minYposs", minYposs);
  v.field("minYposs2", minYposs2);
  v.field("flyTime", flyTime);
  v.field("leafSound", leafSound);
  v.field("leafSoundSource", leafSoundSource);
  v.field("leafTouchSound", leafTouchSound);
}

EF_REGISTER_COMPONENT(Level52Leaf);

}  // namespace everyfix
