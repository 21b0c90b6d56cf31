/*
 * Takes a blade that meets the cutter through throw, sound, buzz and count, in that order.
 */
#include "levels/Level16/Level16HarvestTrigger.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level16/Level16.h"

namespace everyfix {

void Level16HarvestTrigger::onTriggerEnter(ef::Collider& other) {
  // throwBlade disables the collider, so a blade already thrown is turned away here and not
  // counted twice.
  if (!_script || !other.enabled() || !other.gameObject()->compareTag("grass")) return;
  _script->throwBlade(*other.gameObject());
  const int n = static_cast<int>(std::min<size_t>(leaveCutSound.size(), 2));
  if (n > 0) _script->playSound(leaveCutSound[ef::Engine::current().random().range(0, n - 1)]);
  Level::vibrate(VibrationType::rigid);
  // Counted last, because this call may win and throw all the rest.
  _script->GrassLeaveCutted();
}

void Level16HarvestTrigger::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("leaveCutSound", leaveCutSound);
}

EF_REGISTER_COMPONENT(Level16HarvestTrigger);

}  // namespace everyfix
