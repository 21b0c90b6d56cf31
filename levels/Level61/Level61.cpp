/*
 * Holds the level's side of the keep-up: the ball counts the hits, asks here for the label and the
 * target, and calls levelCleared when the target is met.
 */
#include "levels/Level61/Level61.h"

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level61::start() { ResetDesignEvent(1); }

// 7 gives "07" and 12 gives "12"; a negative number gets no zero.
std::string Level61::counterLabel(int n) { return (n >= 0 && n <= 9 ? "0" : "") + std::to_string(n); }

void Level61::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level61::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("is_dragable", is_dragable);
  v.field("tapsToWin", tapsToWin);
  v.field("scenarioTapsToWin", scenarioTapsToWin);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level61);

}  // namespace everyfix
