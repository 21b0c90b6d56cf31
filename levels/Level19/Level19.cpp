/*
 * Counts the splits the axe's blade reports and, in the main sequence, clears the level once
 * `logsToClear` is reached; scenario play keeps the count but never compares it.
 */
#include "levels/Level19/Level19.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level19/Level19Axe.h"

namespace everyfix {

void Level19::start() {
  playSound(bgSound);
  if (!isSimple()) ResetDesignEvent(1);  // one design only
}

void Level19::WoodLogCut() {
  ++counter;
  if (isSimple() && counter >= logsToClear) levelCleared();
}

void Level19::levelCleared() {
  // Taps are refused before the completion runs.
  if (axe)
    if (auto* a = axe->getComponent<Level19Axe>()) a->is_dragable = false;
  markCleared();
}

void Level19::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("axe", axe);
  v.field("counter", counter);
  v.field("bgSound", bgSound);
  v.field("logsToClear", logsToClear);
  v.field("replaceDelay", replaceDelay);
}

EF_REGISTER_LEVEL(Level19);

}  // namespace everyfix
