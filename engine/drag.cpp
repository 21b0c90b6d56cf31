#include "engine/drag.h"

#include "engine/camera.h"
#include "engine/fields.h"

namespace ef {

void Draggable::onPointerDown(const PointerEvent& e) {
  if (!is_dragable) return;
  dragging_ = true;
  old_position = object().localPosition();
  old_scale = object().localScale();
  offset = mode == DragMode::Interface ? Vec2{} : object().position() - e.worldPosition;
  ActionDownEvent();
}

Vec2 Draggable::dragTarget(const PointerEvent& e) const {
  // Pointer positions are reference pixels and a canvas is laid out in reference pixels, so the
  // canvas scale between them is 1.
  if (mode == DragMode::Interface) return object().anchoredPosition() + e.delta + offsetToBeAdded;
  return e.worldPosition + offset + offsetToBeAdded;
}

void Draggable::moveTowards(Vec2 target) {
  Object& o = object();
  if (mode == DragMode::Interface) {
    Vec2 cur = o.anchoredPosition();
    Vec2 next = target;
    if (axis == DragAxis::XOnly) next.y = cur.y;
    if (axis == DragAxis::YOnly) next.x = cur.x;
    o.setAnchoredPosition(next);
    return;
  }
  Vec2 cur = o.position();
  Vec2 next = cur + (target - cur) * clamp01(DragSpeed);
  if (axis == DragAxis::XOnly) next.y = cur.y;
  if (axis == DragAxis::YOnly) next.x = cur.x;
  o.setPosition(next);
}

void Draggable::returnToStart() { object().setLocalPosition(old_position); }

void Draggable::onPointerDrag(const PointerEvent& e) {
  if (!is_dragable || !dragging_) return;
  moveTowards(dragTarget(e));
  ActionMoveEvent();
}

void Draggable::onPointerUp(const PointerEvent&) {
  bool was = dragging_;
  dragging_ = false;
  if (!was) return;
  if (is_allowed_to_return) returnToStart();
  ActionUpEvent();
}

void Draggable::fields(FieldVisitor& v) {
  v.field("is_dragable", is_dragable);
  v.field("is_allowed_to_return", is_allowed_to_return);
  v.field("DragSpeed", DragSpeed);
  v.field("axis", axis, {"Both", "XOnly", "YOnly"});
  v.field("mode", mode, {"World", "Interface"});
  v.field("offsetToBeAdded", offsetToBeAdded);
}

EF_REGISTER_COMPONENT(Draggable);

}  // namespace ef
