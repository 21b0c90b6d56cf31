/*
 * Answers each trigger entry with sound and vibration, then passes the one named "end" on to
 * Level6::EndReached, which itself ignores repeats within a round.
 */
#include "levels/Level6/Level6ZipTrigger.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level6/Level6.h"

namespace everyfix {

void Level6ZipTrigger::onTriggerEnter(ef::Collider& other) {
  if (_script) _script->playSound(zipSound);
  Level::vibrate(VibrationType::rigid);
  if (other.gameObject()->name() == "end" && _script) _script->EndReached();
}

void Level6ZipTrigger::fields(ef::FieldVisitor& v) {
  v.field("zipSound", zipSound);
  v.field("_script", _script);
}

EF_REGISTER_COMPONENT(Level6ZipTrigger);

}  // namespace everyfix
