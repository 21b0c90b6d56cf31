#include "levels/Level42/Level42.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level42::onEnable() {
  // Once per visit: the level is enabled when it is built, and a restart builds it afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeShirts();
}

int Level42::ChangeShirts() {
  const int count = static_cast<int>(allLevels.size());
  if (count == 0) return -1;
  const int r = GetRandomNumber(0, count);
  // A saved counter from a build with more designs must not index past the lists.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  for (ef::Object* bottle : allLevels)
    if (bottle) bottle->setActive(false);
  if (allLevels[design_]) allLevels[design_]->setActive(true);
  if (design_ < static_cast<int>(allCorks.size())) cork = allCorks[design_];
  return design_;
}

void Level42::MakeTissueOut(ef::Vec2 pos, float angle) {
  if (!markCleared()) return;
  if (cork) {
    // It leaves from where the pulled cork was, so nothing jumps.
    cork->setPosition(pos);
    cork->setRotation(angle);
    cork->setActive(true);
    ef::tween::moveY(cork, flightHeight, flightTime);
  }
  playSound(liqSound);
  playSound(gasSound);
  if (par) par->play();
  // The simple arrangement's completion sequence is run by markCleared() itself.
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level42::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cork", cork);
  v.field("par", par);
  v.field("liqSound", liqSound);
  v.field("gasSound", gasSound);
  v.field("allLevels", allLevels);
  v.field("allCorks", allCorks);
  v.field("flightHeight", flightHeight);
  v.field("flightTime", flightTime);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level42);

}  // namespace everyfix
