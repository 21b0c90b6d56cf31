#include "presentation/effects/paint_drag.h"

#include "engine/fields.h"

namespace everyfix {

void PaintDrag::rem_event_function() { ActionMoveEvent(); }

void PaintDrag::setMaskInput(bool on) {
  if (ef::EraseMask* mask = _scratchCard.get()) mask->setInputEnabled(on);
}

void PaintDrag::onPointerDown(const ef::PointerEvent& e) {
  ef::Draggable::onPointerDown(e);
  if (!isDragging()) return;
  screenPoint = e.screenPosition;
  setMaskInput(true);
}

void PaintDrag::onPointerUp(const ef::PointerEvent& e) {
  ef::Draggable::onPointerUp(e);
  setMaskInput(false);
}

void PaintDrag::onDisable() {
  if (isDragging()) setMaskInput(false);
}

void PaintDrag::onDestroy() {
  if (isDragging()) setMaskInput(false);
}

void PaintDrag::fields(ef::FieldVisitor& v) {
  ef::Draggable::fields(v);
  v.field("_scratchCard", _scratchCard);
}

EF_REGISTER_COMPONENT(PaintDrag);

}  // namespace everyfix
