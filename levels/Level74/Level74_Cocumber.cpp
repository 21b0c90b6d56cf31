/*
 * Lets a slice follow the drag until it has been pulled far enough, then drops it and reports to
 * the level. A press records the starting position, each drag compares against it, and comeOff
 * ends the dragging.
 */
#include "levels/Level74/Level74_Cocumber.h"

#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level74/Level74.h"

namespace everyfix {

void Level74_Cocumber::awake() {
  mode = ef::DragMode::Interface;
  if (!canvas) canvas = scene().findComponent<ef::Canvas>();
  if (!rectTransform) rectTransform = &object();
}

void Level74_Cocumber::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  initialPos = object().anchoredPosition();
}

void Level74_Cocumber::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDrag(e);
  // Straight-line distance in any direction: a pull of (12, 16) measures exactly 20 and still
  // holds.
  if ((object().anchoredPosition() - initialPos).length() > kPullOff) comeOff();
}

void Level74_Cocumber::comeOff() {
  // Later drag events now return early, so one slice cannot be counted twice.
  is_dragable = false;
  is_allowed_to_return = false;  // the release leaves it falling
  removed_ = true;
  ef::tween::moveY(&object(), Level74::kOutOfViewY, Level74::kLeaveTime);
  if (!_script) return;
  _script->playSound(_script->sliceSound);
  _script->CucumberRemoved();
}

void Level74_Cocumber::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("canvas", canvas);
  v.field("rectTransform", rectTransform);
  v.field("old_position", old_position);
  v.field("initialPos", initialPos);
}

EF_REGISTER_COMPONENT(Level74_Cocumber);

}  // namespace everyfix
