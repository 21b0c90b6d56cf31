/*
 * Turns a press, a drag and a release into at most one plucked kernel. The press draws the break
 * threshold, each drag step measures the pull against it, and the release either puts the kernel
 * back or reports it to the level and starts its fall. `held_` gates drag and release,
 * `isDragging` marks a loose kernel, and `plucked_` ends the exchange for good.
 */
#include "levels/Level52/Level52Corn.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "levels/Level52/Level52.h"

namespace everyfix {

void Level52Corn::start() {
  // Snapping back restores this place and rotation, and pulls are measured from here, so the
  // kernel must already sit on the cob when this runs.
  initialPoss = object().position();
  rest_ = object().localRotation();
}

void Level52Corn::setTouchable(bool on) {
  for (auto* c : object().getComponents<ef::Collider>()) c->setEnabled(on);
}

void Level52Corn::onPointerDown(const ef::PointerEvent& e) {
  if (plucked_) return;
  held_ = true;
  // Keeps the grabbed point under the finger. Pressed 0.05 right of the origin and dragged to 0.20
  // right, the kernel moves 0.15; without the offset the press point itself would count as pull.
  offset = e.worldPosition - object().position();
  threshold_ = ef::Engine::current().random().range(minBreak, maxBreak);
  if (_script) _script->pickPop();
}

void Level52Corn::onPointerDrag(const ef::PointerEvent& e) {
  if (!held_) return;
  ef::Object& o = object();
  o.setPosition(e.worldPosition - offset);
  shake_ = ef::tween::shakeRotation(&o, shakeTime, shakeStrength, 10, 90, true);
  // It creaks while it holds on; once loose it is quiet.
  if (!isDragging && _script && _script->cornStretchSound && !_script->cornStretchSound->isPlaying())
    _script->playSound(_script->cornStretchSound);
  // The kernel was moved to the finger first, so this reads the full pull. With a threshold of
  // 0.15, a pull of 0.12 is undone within the same step and one of 0.16 breaks it loose.
  if ((o.position() - initialPoss).length() > threshold_) comeLoose();
  else o.setPosition(initialPoss);
}

void Level52Corn::comeLoose() {
  ef::Object& o = object();
  if (_script) _script->wiggle();
  ef::Object* loose = o.child(0);
  if (loose)
    if (auto* sprite = loose->getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = looseSortingOrder;
  // The shake must end before the rotation is reset, or it would go on turning the loose kernel.
  shake_.kill();
  o.setLocalRotation(rest_);
  isDragging = true;
  if (auto* sprite = o.getComponent<ef::SpriteRenderer>()) sprite->setEnabled(false);
  if (loose) loose->setActive(true);
  if (_script && _script->cornStretchSound) _script->cornStretchSound->stop();
  // This method runs again on every later step past the threshold; the flag keeps the pop and its
  // vibration to one try per kernel.
  if (!hasPlayedSound) {
    hasPlayedSound = true;
    if (_script && _script->cornSource && !_script->cornSource->isPlaying() && Level::canPlaySounds()) {
      Level::vibrate(VibrationType::rigid);
      _script->playSound(_script->cornSource);
    }
  }
}

void Level52Corn::onPointerUp(const ef::PointerEvent&) {
  // A press on a plucked kernel never sets `held_`, so its release ends here and cannot count
  // twice.
  if (!held_) return;
  held_ = false;
  if (_script && _script->cornStretchSound) _script->cornStretchSound->stop();
  if (!isDragging) {
    shake_.kill();
    object().setLocalRotation(rest_);
    object().setPosition(initialPoss);
    return;
  }
  // Plucked: counted once, and no finger takes it again on its way down.
  plucked_ = true;
  setTouchable(false);
  if (_script) _script->kernelPlucked();
  ef::Object* self = gameObject();
  // Without a target the kernel stays at its own height and merely disappears when the time is up.
  const float y = minYposs ? minYposs->position().y : self->position().y;
  const float secs = ef::Engine::current().random().range(minFallTime, maxFallTime);
  ef::tween::moveY(self, y, secs).ease(ef::Ease::Linear).onComplete([self] { self->setActive(false); });
}

void Level52Corn::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("initialPoss", initialPoss);
  v.field("isDragging", isDragging);
  v.field("minYposs", minYposs);
  v.field("hasPlayedSound", hasPlayedSound);
  v.field("minBreak", minBreak);
  v.field("maxBreak", maxBreak);
  v.field("minFallTime", minFallTime);
  v.field("maxFallTime", maxFallTime);
  v.field("shakeTime", shakeTime);
  v.field("shakeStrength", shakeStrength);
  v.field("looseSortingOrder", looseSortingOrder);
}

EF_REGISTER_COMPONENT(Level52Corn);

}  // namespace everyfix
