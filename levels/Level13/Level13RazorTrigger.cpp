/*
 * Counts the hairs the blade takes and ends the run at the target. onTriggerEnter drops single
 * hairs through fall(), then HairsRemoved drops the rest and tells the level. A hair's enabled box
 * collider is the mark that it is still on the leg.
 */
#include "levels/Level13/Level13RazorTrigger.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level13/Level13.h"

namespace everyfix {

void Level13RazorTrigger::fall(ef::Object& hair) {
  if (auto* box = hair.getComponent<ef::BoxCollider>()) box->setEnabled(false);
  ef::Random& random = ef::Engine::current().random();
  ef::tween::moveY(&hair, random.range(-12.0f, -10.0f), 2);
  ef::tween::rotate(&hair, random.range(-360.0f, 360.0f), 3);
}

void Level13RazorTrigger::onTriggerEnter(ef::Collider& other) {
  // A shaved hair's collider is off: it never counts twice.
  if (removed_ || !other.enabled() || !other.object().compareTag(kHairTag)) return;
  ef::Random& random = ef::Engine::current().random();
  // Both ends are included: 0 takes the hair, 1 leaves it.
  if (random.range(0, 1) != 0) return;  // missed this pass; a later one may take it
  fall(other.object());
  ++numberOfRemovedHairs;
  if (numberOfRemovedHairs >= kHairsToClear) HairsRemoved();
  // With a single sound n is 1 and the index is 0; with none, nothing plays.
  const int n = static_cast<int>(std::min<size_t>(hairRemoveSound.size(), 2));
  if (n > 0 && _Script) _Script->playSound(hairRemoveSound[random.range(0, n - 1)]);
}

void Level13RazorTrigger::HairsRemoved() {
  if (removed_) return;
  removed_ = true;
  for (ef::Object* hair : hairs) {
    if (!hair) continue;
    auto* box = hair->getComponent<ef::BoxCollider>();
    // Hairs shaved earlier are passed over, so their fall is not started again. Those dropped here
    // do not raise `numberOfRemovedHairs`.
    if (box && box->enabled()) fall(*hair);
  }
  if (_Script) _Script->LevelCleared();
}

void Level13RazorTrigger::fields(ef::FieldVisitor& v) {
  v.field("_Script", _Script);
  v.field("hairs", hairs);
  v.field("numberOfRemovedHairs", numberOfRemovedHairs);
  v.field("hairRemoveSound", hairRemoveSound);
}

EF_REGISTER_COMPONENT(Level13RazorTrigger);

}  // namespace everyfix
