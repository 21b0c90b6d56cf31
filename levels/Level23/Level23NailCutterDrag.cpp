/*
 * Turns a drop of the clipper on a nail into a timed cut. Trigger callbacks keep `nails_` current
 * and mirror its newest entry in `targetObj`; the release reads that and starts `cut`, a sequence
 * that locks the drag flags, waits twice, then reports to the level and unlocks them unless this
 * was the last cut.
 */
#include "levels/Level23/Level23NailCutterDrag.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level23/Level23.h"

namespace everyfix {

namespace {
bool isNail(const ef::Collider& c) { return c.object().compareTag(Level23NailCutterDrag::kNailTag); }
}  // namespace

void Level23NailCutterDrag::onTriggerStay(ef::Collider& other) {
  if (!isNail(other)) return;
  nails_.stay(other);
  targetObj = nails_.newestObject();
}

// With two nails under the jaws, leaving one falls back to the other; with none left `targetObj`
// is null.
void Level23NailCutterDrag::onTriggerExit(ef::Collider& other) {
  if (!isNail(other)) return;
  nails_.exit(other);
  targetObj = nails_.newestObject();
}

// The cut starts before the family's release, so the clipper is no longer allowed to return.
void Level23NailCutterDrag::onPointerUp(const ef::PointerEvent& e) {
  // `is_dragable` is off during a cut, so a second release cannot start an overlapping sequence.
  if (isDragging() && is_dragable && !(_Script && _Script->ended())) {
    if (auto* jaws = object().getComponent<ef::BoxCollider>()) nails_.refresh(*jaws, isNail);
    targetObj = nails_.newestObject();
    if (targetObj) startSequence(cut(targetObj));
  }
  Draggable::onPointerUp(e);
}

// The nail is held as a Ref and looked up again after the first wait, since it may be gone by
// then.
ef::Sequence Level23NailCutterDrag::cut(ef::Ref<ef::Object> nail) {
  // 1. Held on the nail.
  cutting_ = true;
  is_dragable = false;
  is_allowed_to_return = false;
  co_await ef::wait(closeDelay);
  // 2. Snip: the tip falls away and can no longer be cut.
  setLeverDown(true);
  if (!nailCutSound.empty() && _Script && ef::Engine::hasCurrent()) {
    // Two sounds give the bounds 0 and 1; the empty check above keeps the upper one from being -1.
    const int pick = ef::Engine::current().random().range(0, static_cast<int>(nailCutSound.size()) - 1);
    _Script->playSound(nailCutSound[pick]);
  }
  if (ef::Object* n = nail.get()) {
    if (ef::Object* to = Level::dropTargetOf(*n)) ef::tween::move(n, to->position(), cutTime);
    if (auto* box = n->getComponent<ef::BoxCollider>()) box->setEnabled(false);
  }
  co_await ef::wait(cutTime);
  // 3. The lever up, the next nail ready, the clipper back where it was picked up.
  setLeverDown(false);
  if (_Script) _Script->NailRemoveCallBack();
  ++counter;
  cutting_ = false;
  // With `cutsToClear` 2, the first cut makes 1 and unlocks below; the second makes 2 and leaves
  // both flags off, so the clipper goes back but stays locked.
  if (counter >= cutsToClear) {
    returnToStart();
    if (_Script) _Script->levelCleared();
    co_return;
  }
  is_dragable = true;
  is_allowed_to_return = true;
  returnToStart();
}

void Level23NailCutterDrag::setLeverDown(bool down) {
  if (nailUpperPart1) nailUpperPart1->setActive(down);
  if (nailUpperPart2) nailUpperPart2->setActive(!down);
}

void Level23NailCutterDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_Script", _Script);
  v.field("nailUpperPart1", nailUpperPart1);
  v.field("nailUpperPart2", nailUpperPart2);
  v.field("targetObj", targetObj);
  v.field("counter", counter);
  v.field("nailCutSound", nailCutSound);
  v.field("closeDelay", closeDelay);
  v.field("cutTime", cutTime);
  v.field("cutsToClear", cutsToClear);
  v.field("old_position", old_position);
}

EF_REGISTER_COMPONENT(Level23NailCutterDrag);

}  // namespace everyfix
