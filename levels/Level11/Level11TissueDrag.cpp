/*
 * Lets the player drag one tissue upwards and hands it to the level once it is high enough.
 * Pointer events move the tissue and keep `isMoving` current, while `update()` polls the height
 * and the stillness. `takeOut()` then locks the tissue before calling the level, and `isOut` keeps
 * that from happening twice.
 */
#include "levels/Level11/Level11TissueDrag.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level11/Level11.h"

namespace everyfix {

void Level11TissueDrag::start() {
  defPos = object().position();
  defRot = object().rotation();
  // Seeds the comparison in `onPointerDrag()`; from a zero vector the first step would count as
  // movement even if the tissue had not moved.
  lastFramePos = object().position();
}

void Level11TissueDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  lastPointerWorld_ = e.worldPosition;
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level11TissueDrag::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  lastPointerWorld_ = e.worldPosition;
  isMoving = true;
  ef::Object& o = object();
  const float targetY = dragTarget(e).y;
  if (targetY > minDragY) {
    ef::Vec2 p = o.position();
    // Covers a fixed share of the remaining gap per drag step: from 1.0 towards 2.0 at `DragSpeed`
    // 0.5 it reaches 1.5, then 1.75. The clamp prevents overshooting.
    p.y += (targetY - p.y) * std::clamp(DragSpeed, 0.0f, 1.0f);
    o.setPosition(p);
  }
  const ef::Vec2 now = o.position();
  const ef::Vec2 d = now - lastFramePos;
  if (std::max(std::abs(d.x), std::abs(d.y)) > moveEpsilon) {
    isMoving = true;
    // Starting it only when silent keeps each drag step from restarting the clip.
    if (noiseSound && !noiseSound->isPlaying() && _script) _script->playSound(noiseSound);
  } else {
    isMoving = false;
  }
  lastFramePos = now;
  ActionMoveEvent();
}

void Level11TissueDrag::update() {
  // A flying tissue stays above `outY`, so without this check every frame would count as another
  // pull.
  if (isOut) return;
  if (object().position().y > outY) {
    takeOut();
    return;
  }
  // At most one stop is pending at a time; `StopSound()` checks `isMoving` again, so movement in
  // the meantime keeps the sound going.
  if (!isMoving && !isInvoking("StopSound")) invoke("StopSound", 0.25f, [this] { StopSound(); });
}

void Level11TissueDrag::takeOut() {
  is_dragable = false;
  // Already flying off: a release must not put it back in the slot.
  is_allowed_to_return = false;
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
  isOut = true;
  if (noiseSound) noiseSound->stop();
  Level::vibrate(VibrationType::success, false);
  // Passes the finger's target, not the smoothed position that lags behind it. The pointer's x
  // counts here, unlike during the drag.
  if (_script) _script->MakeTissueOut(lastPointerWorld_ + offset + offsetToBeAdded);
}

void Level11TissueDrag::StopSound() {
  if (!isMoving && noiseSound) noiseSound->stop();
}

void Level11TissueDrag::onPointerUp(const ef::PointerEvent& e) {
  // A release without a drag in progress, such as after an ignored press, changes nothing.
  if (!isDragging()) return;
  ef::tween::localRotate(&object(), 0, 0.01f);
  Draggable::onPointerUp(e);
  isMoving = false;
  if (noiseSound) noiseSound->stop();
}

// The positions and angle recorded by `start()` are not listed, since they are taken afresh for
// each tissue.
void Level11TissueDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("noiseSound", noiseSound);
  v.field("isOut", isOut);
  v.field("isMoving", isMoving);
  v.field("minDragY", minDragY);
  v.field("outY", outY);
  v.field("moveEpsilon", moveEpsilon);
}

EF_REGISTER_COMPONENT(Level11TissueDrag);

}  // namespace everyfix
