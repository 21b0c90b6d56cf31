/*
 * Hands both ending delays to clearAfter when the man has had his exercise, and calls
 * ResetDesignEvent at the start only outside simple play.
 */
#include "levels/Level40/Level40.h"

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level40::start() {
  if (!isSimple()) ResetDesignEvent(1);
}

void Level40::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level40::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("manTransform", manTransform);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level40);

}  // namespace everyfix
