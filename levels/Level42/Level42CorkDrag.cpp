/*
 * Splits the pull in two: the drag handlers move the cork, note in isMoving whether it really
 * moved and start the creak, while update() watches the resulting height and winds the creak down.
 * Crossing the height runs pop() once, since isOut then ends every later update(). The level
 * receives the cork's last pose.
 */
#include "levels/Level42/Level42CorkDrag.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level42/Level42.h"

namespace everyfix {

void Level42CorkDrag::awake() {
  defPos = object().position();
  defRot = object().localRotation();
  lastFramePos = defPos;
}

void Level42CorkDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  watch_.reset(object());
}

void Level42CorkDrag::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  isMoving = true;
  Draggable::onPointerDrag(e);
  if (watch_.moved(object())) {
    isMoving = true;
    if (noiseSound && !noiseSound->isPlaying() && _script) _script->playSound(noiseSound);
  } else {
    isMoving = false;
  }
  lastFramePos = object().position();
}

void Level42CorkDrag::update() {
  if (isOut) return;
  // Tests the cork's own height, not the finger's: with the finger at 4.0 the lagging cork may
  // still be below 1.8.
  if (object().position().y > popHeight) {
    pop();
    return;
  }
  // One pending stop at a time; resumed movement doesn't cancel it, so StopSound() checks isMoving
  // again.
  if (!isMoving && !isInvoking("StopSound")) invoke("StopSound", 0.25f, [this] { StopSound(); });
}

void Level42CorkDrag::pop() {
  is_dragable = false;
  is_allowed_to_return = false;
  if (auto* box = object().getComponent<ef::Collider>()) box->setEnabled(false);
  isOut = true;
  // Must precede StopSound(), which leaves the creak running while isMoving is set.
  isMoving = false;
  cancelInvoke("StopSound");
  StopSound();
  Level::vibrate(VibrationType::success, false);
  const ef::Vec2 at = object().position();
  const float angle = object().rotation();
  // Hidden before the flying cork shows: one cork on screen at every frame.
  object().setActive(false);
  if (_script) _script->MakeTissueOut(at, angle);
}

void Level42CorkDrag::StopSound() {
  if (!isMoving && noiseSound) noiseSound->stop();
}

void Level42CorkDrag::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  isMoving = false;
  // Silences the creak at once, without the quarter-second wait.
  if (noiseSound) noiseSound->stop();
}

void Level42CorkDrag::returnToStart() {
  Draggable::returnToStart();
  // A cork knocked to 12° while held gets its waking angle back too.
  object().setLocalRotation(defRot);
}

void Level42CorkDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("noiseSound", noiseSound);
  v.field("defPos", defPos);
  v.field("defRot", defRot);
  v.field("isOut", isOut);
  v.field("isMoving", isMoving);
  v.field("lastFramePos", lastFramePos);
  v.field("popHeight", popHeight);
}

EF_REGISTER_COMPONENT(Level42CorkDrag);

}  // namespace everyfix
