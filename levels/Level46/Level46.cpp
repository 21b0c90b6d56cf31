/*
 * Dresses the sheep for scenario play when the level is enabled, and passes the end of the
 * shearing on with two delays, one per way of playing.
 */
#include "levels/Level46/Level46.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level46::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeSheep();
}

int Level46::ChangeSheep() {
  // With three bodies and two tails the bound passed is 2. A negative result leaves the template's
  // sprites in place.
  design_ = nextDesign(static_cast<int>(std::min(allSheeps.size(), allSheepTails.size())));
  if (design_ < 0) return design_;
  if (sheepRend && allSheeps[design_]) sheepRend->setSprite(allSheeps[design_]);
  if (sheepTailRend && allSheepTails[design_]) sheepTailRend->setSprite(allSheepTails[design_]);
  return design_;
}

void Level46::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level46::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("sheepRend", sheepRend);
  v.field("sheepTailRend", sheepTailRend);
  ef::spriteListField(v, "allSheeps", allSheeps);
  ef::spriteListField(v, "allSheepTails", allSheepTails);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level46);

}  // namespace everyfix
