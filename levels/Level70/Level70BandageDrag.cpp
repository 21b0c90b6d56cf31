/*
 * A one-way hand-over from the finger to the level: a press goes through the base drag, and the
 * first trigger entry by the named spot starts a coroutine that ends dragging, slides the pad over
 * and then calls the level.
 */
#include "levels/Level70/Level70BandageDrag.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level70/Level70.h"

namespace everyfix {

void Level70BandageDrag::awake() {
  mode = ef::DragMode::Interface;
  if (!canvas) canvas = scene().findComponent<ef::Canvas>();
  if (!rectTransform) rectTransform = &object();
}

void Level70BandageDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  if (_Script) _Script->playSound(pickSound);
}

void Level70BandageDrag::onTriggerEnter(ef::Collider& other) {
  if (applied_ || other.object().name() != kSpotName) return;
  // Set before the coroutine starts, so another entry during its wait returns at the guard above.
  applied_ = true;
  targetObj = &other.object();
  startSequence(ApplyBandage());
}

ef::Sequence Level70BandageDrag::ApplyBandage() {
  // Both flags drop before the slide, so neither the finger nor a return competes with the tween.
  is_dragable = false;
  is_allowed_to_return = false;
  if (_Script) _Script->playSound(applySound);
  ef::tween::move(&object(), targetObj->position(), 0.5);
  co_await ef::wait(0.25);
  if (_Script) _Script->BandageApplied();
}

void Level70BandageDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_Script", _Script);
  v.field("canvas", canvas);
  v.field("rectTransform", rectTransform);
  v.field("targetObj", targetObj);
  v.field("old_position", old_position);
  v.field("pickSound", pickSound);
  v.field("applySound", applySound);
}

EF_REGISTER_COMPONENT(Level70BandageDrag);

}  // namespace everyfix
