#include "levels/Level25/Level25.h"

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level25::start() {
  if (!isSimple()) ResetDesignEvent(1);  // one design
}

// The goal used to call the completion dialogue in scenario play too, which ran the main
// sequence's completion there; markCleared only records the success in scenario play.
void Level25::levelCleared() {
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level25::ResetLevel() { ResetLevelWithAd(); }

void Level25::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level25);

}  // namespace everyfix
