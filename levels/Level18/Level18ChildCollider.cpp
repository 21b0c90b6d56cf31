/*
 * Turns the sole plate's contact and movement into feedback: rub_ collects the trigger events, and
 * update() asks it once a frame whether the plate is rubbing, starting or stopping buzz, sound and
 * steam when the answer changes. isVibrating holds the current state, so neither is repeated every
 * frame.
 */
#include "levels/Level18/Level18ChildCollider.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

void Level18ChildCollider::onEnable() { rub_.reset(object()); }

void Level18ChildCollider::update() {
  if (rub_.look(object())) {
    if (!isVibrating) startVib();
  } else if (isVibrating) {
    StopVib();
  }
}

void Level18ChildCollider::startVib() {
  Level::vibrate(VibrationType::rigid, true);
  if (wrinkleSound && Level::canPlaySounds()) wrinkleSound->play();
  if (steamObj) steamObj->setActive(true);
  isVibrating = true;
}

void Level18ChildCollider::StopVib() {
  ef::logLine("Vib Stop");
  isVibrating = false;
  Level::stopVibration();
  if (wrinkleSound) wrinkleSound->stop();
  if (ironSound) ironSound->stop();
  if (steamObj) steamObj->setActive(false);
}

void Level18ChildCollider::onTriggerExit(ef::Collider& other) {
  const bool was = rub_.touching();
  rub_.exit(other);
  // Leaving one of several wrinkles stops nothing; only the exit that ends the last contact does.
  if (was && !rub_.touching()) StopVib();
}

void Level18ChildCollider::onDisable() {
  // Hidden (the release): the plate has left every wrinkle.
  const bool was = rub_.touching() || isVibrating;
  rub_.clear();
  if (was) StopVib();
}

void Level18ChildCollider::fields(ef::FieldVisitor& v) {
  v.field("steamObj", steamObj);
  v.field("ironSound", ironSound);
  v.field("wrinkleSound", wrinkleSound);
  v.field("isVibrating", isVibrating);
  v.field("isOnShirt", isOnShirt);
}

EF_REGISTER_COMPONENT(Level18ChildCollider);

}  // namespace everyfix
