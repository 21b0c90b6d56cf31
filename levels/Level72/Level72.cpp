/*
 * Counts the swaps under way and ends the run once every clip reports a match. A sock raises the
 * count, asks for a check and lowers the count on landing; the check is a coroutine that sleeps
 * until the count is zero.
 */
#include "levels/Level72/Level72.h"

#include <functional>

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level72/Level72_SockSet.h"

namespace everyfix {

void Level72::setSockSets(bool on) {
  for (Level72_SockSet* s : allSockSets)
    if (s) s->setTriggerEnabled(on);
}

void Level72::swapLanded(Level72_SockSet* a, Level72_SockSet* b) {
  if (swaps_ > 0) --swaps_;
  if ((a && a->IsRightSocksPlaced()) || (b && b->IsRightSocksPlaced())) playSound(pairSound);
}

bool Level72::allPaired() const {
  // Without this an empty list would pass the loop and count as solved.
  if (allSockSets.empty()) return false;
  for (const Level72_SockSet* s : allSockSets)
    if (!s || !s->IsRightSocksPlaced()) return false;
  return true;
}

void Level72::CheckWithWait() {
  if (checking_ || !canTakeInput) return;
  checking_ = true;
  startSequence(checkWhenLanded());
}

ef::Sequence Level72::checkWhenLanded() {
  co_await ef::waitUntil(std::function<bool()>(std::bind(&Level72::landed, this)));
  // Cleared before the test, so a failed test leaves the next swap free to ask again.
  checking_ = false;
  if (!canTakeInput || !allPaired() || !endOnce()) co_return;
  canTakeInput = false;
  levelCleared();
}

void Level72::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("allSockSets", allSockSets);
  v.field("canTakeInput", canTakeInput);
  v.field("liftedSortingOrder", liftedSortingOrder);
  v.field("pickSound", pickSound);
  v.field("swapSound", swapSound);
  v.field("pairSound", pairSound);
}

EF_REGISTER_LEVEL(Level72);

}  // namespace everyfix
