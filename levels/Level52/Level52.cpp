/*
 * Keeps the two tallies that decide the cob level: leaves torn off and kernels let go loose. The
 * leaves and kernels report in through their `_script` pointer. The second leaf switches the
 * covered kernels' colliders back on, and the kernel that reaches `kernelsToWin` starts the
 * ending.
 */
#include "levels/Level52/Level52.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level52/Level52Corn.h"

namespace everyfix {

void Level52::start() {
  if (!isSimple()) ResetDesignEvent(1);
  pops_.load(cornSound);
  lockBlocked(true);
}

void Level52::lockBlocked(bool locked) {
  // A plucked kernel has switched its own collider off; unlocking it here would let a finger catch
  // it mid-fall.
  for (Level52Corn* k : blockedCorn)
    if (k && !k->plucked()) k->setTouchable(!locked);
}

void Level52::leafRemoved(int leafNumber) {
  bool& removed = leafNumber == 1 ? leaf1Removed : leaf2Removed;
  if (removed) return;
  removed = true;
  if (++leafCounter == 2) lockBlocked(false);
}

void Level52::kernelPlucked() {
  // Kernels let go once the ending has begun no longer add to the count.
  if (ended() || clearing()) return;
  if (++cornSeedCounter == kernelsToWin) {
    Level::vibrate(VibrationType::success);
    levelCleared();
  }
}

void Level52::wiggle() {
  // Leaves call this on every drag step, so an unguarded play would keep restarting the clip.
  if (corn && !corn->isPlaying("Wiggle")) corn->play("Wiggle");
}

void Level52::pickPop() { pops_.putOn(cornSource); }

void Level52::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level52::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("blockedCorn", blockedCorn);
  v.field("leafCounter", leafCounter);
  v.field("cornSeedCounter", cornSeedCounter);
  v.field("kernelsToWin", kernelsToWin);
  v.field("leaf1Removed", leaf1Removed);
  v.field("leaf2Removed", leaf2Removed);
  v.field("corn", corn);
  v.field("cornSource", cornSource);
  v.field("cornSound", cornSound);
  v.field("cornStretchSound", cornStretchSound);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level52);

}  // namespace everyfix
