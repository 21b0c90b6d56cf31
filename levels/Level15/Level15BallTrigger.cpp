/*
 * Matches the entering collider by its object's exact name, and reports the landing only when
 * `_script` is set.
 */
#include "levels/Level15/Level15BallTrigger.h"

#include "engine/fields.h"
#include "levels/Level15/Level15.h"

namespace everyfix {

void Level15BallTrigger::onTriggerEnter(ef::Collider& other) {
  if (_script && other.object().name() == "Ball") _script->BallLanded();
}

void Level15BallTrigger::fields(ef::FieldVisitor& v) { v.field("_script", _script); }

EF_REGISTER_COMPONENT(Level15BallTrigger);

}  // namespace everyfix
