#include "levels/Level13/Level13.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level13/Level13Razor.h"

namespace everyfix {

void Level13::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeLegs();
}

int Level13::ChangeLegs() {
  design_ = nextDesign(static_cast<int>(allLegs.size()));
  if (design_ >= 0 && legRend && allLegs[design_]) legRend->sprite = allLegs[design_];
  return design_;
}

void Level13::LevelCleared() {
  if (razor)
    if (auto* r = razor->getComponent<Level13Razor>()) r->is_dragable = false;
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level13::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("razor", razor);
  v.field("legRend", legRend);
  ef::spriteListField(v, "allLegs", allLegs);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level13);

}  // namespace everyfix
