#include "levels/Level59/Level59.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level59::start() {
  // The galaxy keeps turning, each loop adding its quarter turn to the last.
  if (galaxy) ef::tween::localRotate(galaxy, galaxyTurn, galaxyLoopTime).relative().loops(-1, ef::Loop::Incremental);
  if (!isSimple()) ResetDesignEvent(1);
}

void Level59::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level59::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("galaxy", galaxy);
  v.field("is_dragable", is_dragable);
  v.field("galaxyTurn", galaxyTurn);
  v.field("galaxyLoopTime", galaxyLoopTime);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level59);

}  // namespace everyfix
