/*
 * Ties the hose's drag to the jet, spray, sound and vibration. A press starts the sound and
 * vibration, but the jet's trigger and the spray wait for the first drag. Press and drag need
 * `usable()`, which turns false once the level clears `isDragWaterGun`; release does not check it.
 */
#include "levels/Level36/Level36WaterPipe.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level36/Level36.h"

namespace everyfix {

void Level36WaterPipe::start() {
  Draggable::start();
  // Off from the start, so the resting hose touches no flame.
  if (ef::Collider* c = jet()) c->setEnabled(false);
}

ef::Collider* Level36WaterPipe::jet() const {
  return fireCollider ? fireCollider->getComponent<ef::Collider>() : nullptr;
}

bool Level36WaterPipe::usable() const { return _script && _script->isDragWaterGun && is_dragable; }

void Level36WaterPipe::onPointerDown(const ef::PointerEvent& e) {
  if (!usable()) return;
  if (_script->waterGunSound && !_script->waterGunSound->isPlaying()) _script->playSound(_script->waterGunSound);
  object().setLocalRotation(0);
  Level::vibrate(VibrationType::rigid, true);
  // Reached only by an accepted press; a refused one starts no drag here, and `onPointerDrag()`
  // checks `isDragging()`.
  Draggable::onPointerDown(e);
}

void Level36WaterPipe::onPointerDrag(const ef::PointerEvent& e) {
  if (!usable() || !isDragging()) return;
  if (ef::Collider* c = jet()) c->setEnabled(true);
  if (_script->waterSpray && !_script->waterSpray->isPlaying()) _script->waterSpray->play();
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = heldOrder;
  Draggable::onPointerDrag(e);
}

void Level36WaterPipe::onPointerUp(const ef::PointerEvent& e) {
  Level::stopVibration();
  Draggable::onPointerUp(e);
  if (_script) {
    if (_script->waterGunSound) _script->waterGunSound->stop();
    if (_script->waterSpray) _script->waterSpray->stop();
  }
  // Outside the `_script` check, so the trigger goes off even without a level.
  if (ef::Collider* c = jet()) c->setEnabled(false);
}

void Level36WaterPipe::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("fireCollider", fireCollider);
  v.field("heldOrder", heldOrder);
  v.field("offset", offset);
  v.field("old_position", old_position);
}

EF_REGISTER_COMPONENT(Level36WaterPipe);

}  // namespace everyfix
