/*
 * Holds the hair count and the cat flag that together decide the rug level, and picks the rug
 * shown in scenario play.
 */
#include "levels/Level53/Level53.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level53/Level53RollerHandle.h"

namespace everyfix {

void Level53::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeCow();
}

int Level53::ChangeCow() {
  design_ = nextDesign(static_cast<int>(allCows.size()));
  // A negative design must not index the list; an empty entry leaves the current rug showing,
  // though its number is still returned.
  if (design_ >= 0 && cowRender && allCows[design_]) cowRender->setSprite(allCows[design_]);
  return design_;
}

bool Level53::CheckCleared() {
  // Both conditions must hold at once: a 41st hair with `onCat` set does not win until a later
  // call finds the flag cleared.
  if (totalHairs < kHairsToClear || onCat) return false;
  if (rollerHandle) rollerHandle->finish();
  levelCleared();
  return true;
}

void Level53::levelCleared() { clearAfter(0, resetDelay); }

void Level53::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("totalHairs", totalHairs);
  v.field("onCat", onCat);
  v.field("cowRender", cowRender);
  ef::spriteListField(v, "allCows", allCows);
  v.field("rollerHandle", rollerHandle);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level53);

}  // namespace everyfix
