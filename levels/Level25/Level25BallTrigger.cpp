/*
 * Ends the level on the ball's first entry; isLevelCompleted is raised before the level is told,
 * so later entries return early.
 */
#include "levels/Level25/Level25BallTrigger.h"

#include "engine/fields.h"
#include "levels/Level25/Level25.h"
#include "levels/Level25/Level25BallDrag.h"

namespace everyfix {

void Level25BallTrigger::onTriggerEnter(ef::Collider& other) {
  // The ball is matched by object name, so renaming it in the template would keep the level from
  // clearing.
  if (isLevelCompleted || other.object().name() != "Ball") return;
  if (auto* drag = other.object().getComponent<Level25BallDrag>()) drag->is_dragable = false;
  isLevelCompleted = true;
  if (_script) {
    _script->playSound(ballHitSound);
    _script->levelCleared();
  }
}

void Level25BallTrigger::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("isLevelCompleted", isLevelCompleted);
  v.field("ballHitSound", ballHitSound);
}

EF_REGISTER_COMPONENT(Level25BallTrigger);

}  // namespace everyfix
