/*
 * Keeps the level's tomato count, schedules the hint hand and ends the run. start() launches a
 * sequence that waits, then looks at the count once. Tomatoes report through tomatoIn(), which
 * requests the clear, and put the hand away through stopHint().
 */
#include "levels/Level51/Level51.h"

#include "core/level_registry.h"
#include "engine/animator.h"
#include "engine/fields.h"

namespace everyfix {

void Level51::start() {
  if (!isSimple()) ResetDesignEvent(1);
  startSequence(FirstTimeAnimation());
}

ef::Sequence Level51::FirstTimeAnimation() {
  co_await ef::wait(hintDelay);
  // Tested after the wait, so a tomato counted meanwhile cancels the hint; only start() launches
  // this sequence.
  if (tomatoesCount != 0 || !jerryForAnimation) co_return;
  jerryForAnimation->setActive(true);
  if (auto* anim = jerryForAnimation->getComponent<ef::Animator>()) anim->setEnabled(true);
}

bool Level51::hinting() const {
  auto* anim = jerryForAnimation ? jerryForAnimation->getComponent<ef::Animator>() : nullptr;
  return anim && anim->enabled() && jerryForAnimation->activeInHierarchy();
}

void Level51::stopHint() {
  if (!jerryForAnimation) return;
  if (auto* anim = jerryForAnimation->getComponent<ef::Animator>()) anim->setEnabled(false);
  jerryForAnimation->setActive(false);
}

void Level51::tomatoIn() {
  ++tomatoesCount;
  // Equality, so with 14 to win the fourteenth call clears the level and a fifteenth only raises
  // the count.
  if (tomatoesCount == tomatoesToWin) levelCleared();
}

void Level51::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level51::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("tomatoesCount", tomatoesCount);
  v.field("FallenTomatoes", FallenTomatoes);
  v.field("fruitPluckSound", fruitPluckSound);
  v.field("leafPluckSound", leafPluckSound);
  v.field("stretchedSound", stretchedSound);
  v.field("jarSound", jarSound);
  v.field("dragSpeed", dragSpeed);
  v.field("jerryForAnimation", jerryForAnimation);
  v.field("tomatoesToWin", tomatoesToWin);
  v.field("hintDelay", hintDelay);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level51);

}  // namespace everyfix
