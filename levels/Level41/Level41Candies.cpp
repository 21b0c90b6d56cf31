/*
 * Takes a candy from the finger into the bottle. Pressing and dragging keep the mouth's trigger
 * off, the release turns it on, and the trigger event then marks the candy as in, reports it to
 * the level and sinks it. The candy whose report completes the count also starts the eruption,
 * which rocks the level's bottle and not the candy itself.
 */
#include "levels/Level41/Level41Candies.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "levels/Level41/Level41.h"

namespace everyfix {

// `bubbleSound` must be filled by now; without an audio system `clips_` stays empty and sink plays
// no clip.
void Level41Candies::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const std::string& path : bubbleSound) clips_.push_back(audio->clips().load(path));
}

void Level41Candies::mouthTrigger(bool on) const {
  if (!bottleCap) return;
  if (auto* c = bottleCap->getComponent<ef::Collider>()) c->setEnabled(on);
}

bool Level41Candies::ownAnimatorRunning() const {
  auto* anim = object().getComponent<ef::Animator>();
  return anim && anim->enabled();
}

void Level41Candies::onPointerDown(const ef::PointerEvent& e) {
  mouthTrigger(false);
  if (!is_dragable || inBottle_) return;
  // A running clip would fight the finger for the candy, and onTriggerEnter refuses a candy whose
  // animator is on.
  if (auto* anim = object().getComponent<ef::Animator>()) anim->setEnabled(false);
  Level::vibrate(VibrationType::rigid);
  object().setLocalRotation(pickAngle);
  if (_script && candyPickSound && !candyPickSound->isPlaying()) _script->playSound(candyPickSound);
  Draggable::onPointerDown(e);
}

void Level41Candies::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  // Repeated on each drag, so a mouth switched on in the meantime goes off again.
  mouthTrigger(false);
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = heldOrder;
  Draggable::onPointerDrag(e);
}

void Level41Candies::onPointerUp(const ef::PointerEvent& e) {
  mouthTrigger(true);
  Draggable::onPointerUp(e);
}

void Level41Candies::onTriggerEnter(ef::Collider& other) {
  // A candy moved by its own demonstration may pass the mouth without being counted. The test of
  // `_script` also covers erupt, which uses it unchecked.
  if (inBottle_ || !other.gameObject()->compareTag("BottleCap") || ownAnimatorRunning() || !_script) return;
  inBottle_ = true;
  is_dragable = false;
  if (_script->handIndicator) _script->handIndicator->setActive(false);
  _script->playSound(candyDipSound);
  const bool fourth = _script->candyIn();
  if (&object() != _script->candyForAnimation) _script->stopDemonstration();
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = inBottleOrder;
  if (ef::Object* first = object().child(0))
    if (auto* sprite = first->getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = inBottleOrder;
  // With its collider off the sinking candy touches nothing more.
  if (auto* own = object().getComponent<ef::Collider>()) own->setEnabled(false);
  Level::vibrate(VibrationType::rigid);
  sink();
  if (fourth) erupt();
}

void Level41Candies::sink() {
  // Without a marker the candy stays at its height, but still takes `sinkTime` to vanish.
  const float y = candyDisolvePoss ? candyDisolvePoss->position().y : object().position().y;
  ef::Object* self = &object();
  ef::tween::moveY(self, y, sinkTime).onComplete([this, self] {
    self->setActive(false);
    if (bubblesSource && !clips_.empty() && Level::canPlaySounds()) {
      // The last index is the upper end of the draw: three clips give 0 to 2. The test for an
      // empty list keeps it from being -1.
      const int last = static_cast<int>(clips_.size()) - 1;
      bubblesSource->setClip(clips_[static_cast<size_t>(ef::Engine::current().random().range(0, last))]);
      bubblesSource->play();
    }
    if (bubleParticle) bubleParticle->play();
  });
}

void Level41Candies::erupt() {
  _script->levelCleared();
  if (bubleParticle2) bubleParticle2->play();
  Level::vibrate(VibrationType::rigid, true);
  if (levelEndBubblesSound && Level::canPlaySounds()) levelEndBubblesSound->playDelayed(endSoundDelay);
  ef::Object* bottle = _script->colaBottle;
  // The buzz just started is ended by the rocking's completion, so with no bottle to rock it has
  // to be stopped here.
  if (!bottle) {
    Level::stopVibration();
    return;
  }
  // Yoyo passes go to `rockAngle` and back in turn: after two the bottle is upright, after three
  // it stands at the angle, so the completion sets it to 0. The callback holds only the bottle,
  // not the candy, which sink hides.
  ef::tween::localRotate(bottle, rockAngle, rockPass).ease(ef::Ease::Linear).loops(rockPasses, ef::Loop::Yoyo).onComplete([bottle] {
    bottle->setLocalRotation(0);
    Level::stopVibration();
  });
}

// `inBottle_` and `clips_` are not visited; awake builds the clips from the paths in
// `bubbleSound`.
void Level41Candies::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("candyDisolvePoss", candyDisolvePoss);
  v.field("bottleCap", bottleCap);
  v.field("bubleParticle", bubleParticle);
  v.field("bubleParticle2", bubleParticle2);
  v.field("candyPickSound", candyPickSound);
  v.field("candyDipSound", candyDipSound);
  v.field("bubblesSource", bubblesSource);
  v.field("levelEndBubblesSound", levelEndBubblesSound);
  v.field("bubbleSound", bubbleSound);
  v.field("pickAngle", pickAngle);
  v.field("heldOrder", heldOrder);
  v.field("inBottleOrder", inBottleOrder);
  v.field("sinkTime", sinkTime);
  v.field("rockAngle", rockAngle);
  v.field("rockPass", rockPass);
  v.field("rockPasses", rockPasses);
  v.field("endSoundDelay", endSoundDelay);
}

EF_REGISTER_COMPONENT(Level41Candies);

}  // namespace everyfix
