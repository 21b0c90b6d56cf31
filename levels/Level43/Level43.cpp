#include "levels/Level43/Level43.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/render.h"

namespace everyfix {

void Level43::onEnable() {
  // Once per visit: a restart builds the level afresh. The main sequence keeps the template's design.
  if (isSimple() || changed_) return;
  changed_ = true;
  ChangeBuilding();
}

int Level43::ChangeBuilding() {
  const int d = nextDesign(static_cast<int>(buildings.size()));
  if (d < 0) return -1;
  n = d;
  for (ef::Object* b : buildings)
    if (b) b->setActive(false);
  if (buildings[n]) buildings[n]->setActive(true);
  return n;
}

void Level43::levelCleared() {
  if (ended() || clearing()) return;
  // The third design has a little extra to show once it stands straight.
  if (!isSimple() && n == 2 && n < static_cast<int>(buildings.size()) && buildings[n] &&
      buildings[n]->childCount() > 1) {
    if (auto* img = buildings[n]->child(1)->getComponent<ef::Image>()) img->setEnabled(true);
  }
  clearAfter(completeDelay, resetDelay);
}

void Level43::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("buildings", buildings);
  v.field("n", n);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level43);

}  // namespace everyfix
