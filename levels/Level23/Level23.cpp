#include "levels/Level23/Level23.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/physics.h"

namespace everyfix {

void Level23::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeFinger();
}

int Level23::ChangeFinger() {
  const int count = static_cast<int>(fingers.size());
  if (count == 0) return -1;
  const int r = GetRandomNumber(0, count);
  // A counter saved by a build with more designs must not index past the list.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  for (ef::Object* f : fingers)
    if (f) f->setActive(false);
  if (fingers[design_]) fingers[design_]->setActive(true);
  return design_;
}

void Level23::NailRemoveCallBack() {
  ++index;
  // A hand with fewer nails than cuts simply has no next one.
  if (index > kLastNailSwitchedOn || index >= static_cast<int>(nails.size()) || !nails[index]) return;
  if (auto* box = nails[index]->getComponent<ef::BoxCollider>()) box->setEnabled(true);
}

void Level23::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level23::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("nails", nails);
  v.field("index", index);
  v.field("fingers", fingers);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level23);

}  // namespace everyfix
