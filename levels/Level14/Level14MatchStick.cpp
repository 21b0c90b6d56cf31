/*
 * Adds a gate and a record of the press position to the base drag: with is_dragable off, a press
 * neither updates screenPoint nor reaches Draggable, so no drag begins from it.
 */
#include "levels/Level14/Level14MatchStick.h"

#include "engine/fields.h"

namespace everyfix {

void Level14MatchStick::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level14MatchStick::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("flame", flame);
  v.field("sparkPar", sparkPar);
  v.field("screenPoint", screenPoint);
  v.field("old_position", old_position);
  v.field("old_scale", old_scale);
  v.field("offset", offset);
}

EF_REGISTER_COMPONENT(Level14MatchStick);

}  // namespace everyfix
