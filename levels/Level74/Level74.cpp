/*
 * Counts removed slices, unlocks the mask, and turns its peel into the ending. Slices call
 * CucumberRemoved, the cover's onFlipped event leads to OnFlipped, and the Animator enabled there
 * reports back by name through onAnimationEvent. That last step plays a sound or completes the
 * level.
 */
#include "levels/Level74/Level74.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level74::start() {
  if (cover) cover->onFlipped.subscribe([this] { OnFlipped(); });
}

void Level74::CucumberRemoved() {
  ++counter;
  // The first slice makes counter 1 and leaves the mask locked; the second makes it 2.
  if (counter > 1 && cover) cover->interactable = true;
}

void Level74::OnFlipped() {
  // Set before any effect, so a repeated call cannot replay the sound or restart the slide.
  if (peeled_) return;
  peeled_ = true;
  playSound(flipSound);
  if (cover) cover->interactable = false;
  for (ef::Object* eye : eyes)
    if (eye) eye->setActive(true);
  if (lips.size() > 0 && lips[0]) lips[0]->setActive(false);
  if (lips.size() > 1 && lips[1]) lips[1]->setActive(true);
  if (auto* anim = object().getComponent<ef::Animator>()) anim->setEnabled(true);
  if (cover) ef::tween::moveY(&cover->object(), kOutOfViewY, kLeaveTime);
}

void Level74::ShowLevelCompleteDialogue() {
  // Once a run, however the success comes: the ending's own call, or markCleared, which has
  // taken the run's end already and comes here next.
  if (isLevelCleared) return;
  endOnce();
  Level::ShowLevelCompleteDialogue();
}

void Level74::onAnimationEvent(const std::string& name) {
  if (name == "PlayHappySound") playSound(happySound);
  else if (name == "ShowLevelCompleteDialogue") ShowLevelCompleteDialogue();
}

void Level74::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cover", cover);
  v.field("eyes", eyes);
  v.field("lips", lips);
  v.field("flipSound", flipSound);
  v.field("sliceSound", sliceSound);
  v.field("happySound", happySound);
  v.field("counter", counter);
}

EF_REGISTER_LEVEL(Level74);

}  // namespace everyfix
