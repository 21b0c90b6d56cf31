/*
 * Passes a blade hit on to the log and the level.
 */
#include "levels/Level19/Level19AxeTrigger.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level19/Level19.h"
#include "levels/Level19/Level19WoodLog.h"

namespace everyfix {

void Level19AxeTrigger::onTriggerEnter(ef::Collider& other) {
  if (other.object().tag() != "wood") return;
  auto* log = other.object().getComponent<Level19WoodLog>();
  // Tested before the sound and the count, so touching a split log again does neither.
  if (!log || log->burst()) return;
  if (_script) _script->playSound(axeStrikeSound);
  log->BurstWoodLog();
  // Counted last: this call may clear the level.
  if (_script) _script->WoodLogCut();
}

void Level19AxeTrigger::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("axeStrikeSound", axeStrikeSound);
}

EF_REGISTER_COMPONENT(Level19AxeTrigger);

}  // namespace everyfix
