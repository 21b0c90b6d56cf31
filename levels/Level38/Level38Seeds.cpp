/*
 * Takes one draggable seed from press to fall. A press clears the pick's flags, drag frames
 * recompute `dragging` and trigger the pop, and the release reads the last `dragging` to choose
 * between a fall and a rest. Once `falling_` is set nothing here clears it, and the end of the
 * vertical tween is what reports the seed to `_script`.
 */
#include "levels/Level38/Level38Seeds.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level38/Level38.h"

namespace everyfix {

void Level38Seeds::awake() {
  // Without an engine or audio system `clips_` stays empty, and popOut() then skips the sound but
  // still plays the animation.
  if (!ef::Engine::hasCurrent()) return;
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const auto& p : seedSound) clips_.push_back(audio->clips().load(p));
}

void Level38Seeds::start() {
  Draggable::start();
  initialPoss = object().position();
}

void Level38Seeds::onPointerDown(const ef::PointerEvent& e) {
  if (!_script || _script->ended()) return;
  Level::vibrate(VibrationType::rigid);
  ef::Object* picture = object().find("Picture");
  // The child is shaken rather than the seed itself, so shaking a falling seed leaves the spin
  // that fall() puts on the parent alone.
  ef::tween::shakeRotation(picture ? picture : &object(), shakeTime, shakeStrength, shakeVibrato, shakeRandomness, true);
  // A falling seed is not taken again: it would fall, and leave the fruit, a second time.
  if (falling_) return;
  dragging = false;
  popped_ = false;
  Draggable::onPointerDown(e);
}

void Level38Seeds::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging()) return;
  Draggable::onPointerDrag(e);
  // Inside the dead zone the family has put it back exactly on its place.
  dragging = pastDeadZone();
  // `dragging` drops back to false when the seed returns to its place, but `popped_` holds until
  // the next press, so pulling it out again in the same press is silent.
  if (dragging && !popped_) popOut();
}

// Once a pick: the pop (a drag frame of a seed held out would otherwise restart it every frame).
void Level38Seeds::popOut() {
  popped_ = true;
  if (src && !clips_.empty() && _script && Level::canPlaySounds()) {
    // The upper bound is the last index: two clips give range(0, 1).
    src->setClip(clips_[static_cast<size_t>(ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1))]);
    _script->playSound(src);
  }
  if (animator) animator->play("Pulled");
}

void Level38Seeds::onPointerUp(const ef::PointerEvent& e) {
  // Read before the base handler ends the drag. A release whose press was refused, as on a falling
  // seed, stops at the check below.
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held) return;
  // If the level ended while the seed was held, it goes to "Idle" instead of falling.
  if (dragging && !(_script && _script->ended())) {
    fall();
  } else if (animator) {
    animator->play("Idle");
  }
  dragging = false;
}

void Level38Seeds::fall() {
  falling_ = true;
  auto& random = ef::Engine::current().random();
  // Spin and fall draw separate durations. With 0.9 s for the spin and 0.7 s for the fall, the
  // seed vanishes at 0.7 s, still turning.
  ef::tween::localRotate(&object(), random.range(-360.0f, 360.0f), random.range(minTravelTime, maxTravelTime))
      .rotateMode(ef::RotateMode::Beyond360);
  // Without `finalPoss` the seed spins at its current height, then still disappears and reports.
  const float floorY = finalPoss ? finalPoss->position().y : object().position().y;
  ef::tween::moveY(&object(), floorY, random.range(minTravelTime, maxTravelTime))
      .ease(ef::Ease::InOutSine)
      .onComplete([this] {
        object().setActive(false);
        if (_script) _script->SeedFallen(*this);
      });
}

void Level38Seeds::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("finalPoss", finalPoss);
  v.field("animator", animator);
  v.field("dragging", dragging);
  v.field("initialPoss", initialPoss);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("seedSound", seedSound);
  v.field("src", src);
  v.field("shakeTime", shakeTime);
  v.field("shakeStrength", shakeStrength);
  v.field("shakeVibrato", shakeVibrato);
  v.field("shakeRandomness", shakeRandomness);
}

EF_REGISTER_COMPONENT(Level38Seeds);

}  // namespace everyfix
