/*
 * Ties a mask's erasing to a drag: an accepted press switches the held mask's input on, and a
 * release, or disabling or destruction mid-drag, switches it off.
 */
#include "engine/erase_tool.h"

#include "engine/fields.h"

namespace ef {

void EraseTool::rem_event_function() { ActionMoveEvent(); }

void EraseTool::setMaskInput(bool on) {
  if (EraseMask* mask = _scratchCard.get()) mask->setInputEnabled(on);
}

void EraseTool::setMask(EraseMask* mask) {
  if (mask == _scratchCard.get()) return;
  const bool stroke = isDragging();
  // Must come before the reassignment: setMaskInput reaches only the mask in _scratchCard, so
  // afterwards the old one could not be switched off from here.
  if (stroke) setMaskInput(false);
  _scratchCard = mask;
  if (stroke) setMaskInput(true);
}

void EraseTool::onPointerDown(const PointerEvent& e) {
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  screenPoint = e.screenPosition;
  setMaskInput(true);
}

void EraseTool::onPointerUp(const PointerEvent& e) {
  Draggable::onPointerUp(e);
  setMaskInput(false);
}

void EraseTool::onDisable() {
  if (isDragging()) setMaskInput(false);
}

void EraseTool::onDestroy() {
  if (isDragging()) setMaskInput(false);
}

void EraseTool::fields(FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_scratchCard", _scratchCard);
}

EF_REGISTER_COMPONENT(EraseTool);

}  // namespace ef
