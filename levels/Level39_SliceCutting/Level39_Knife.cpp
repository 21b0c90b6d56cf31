/*
 * Turns the stroke's signals into calls on the level: a strike cuts the next slice, and a rearm
 * moves the knife's canvas behind the one after it. `isDrag` marks a press accepted here, and the
 * release uses it to decide whether the knife must return.
 */
#include "levels/Level39_SliceCutting/Level39_Knife.h"

#include "engine/fields.h"
#include "levels/Level39_SliceCutting/Level39_SliceCutting.h"

namespace everyfix {

Level39_Knife::Level39_Knife() {
  DragSpeed = 1;
  axis = ef::DragAxis::YOnly;
  clampY = true;
  is_allowed_to_return = false;  // it goes back to startPos, not to where it was pressed
  // `levelController` is still null in the constructor, so both handlers look it up when they run.
  Struck.subscribe([this] {
    if (levelController) levelController->CutNext();
  });
  Rearmed.subscribe([this] {
    if (levelController) levelController->SortKnife();
  });
}

void Level39_Knife::start() {
  StrokeDrag::start();
  startPos = object().position();
  // Set here rather than in the constructor because `TargetPoint` and the resting position are not
  // known there.
  clampMinObject = TargetPoint;
  clampMaxObject = nullptr;
  clampMax = startPos;
  rearmObject = ResetPoint;
}

bool Level39_Knife::won() const { return levelController && levelController->isWin; }

void Level39_Knife::onPointerDown(const ef::PointerEvent& e) {
  if (won() || isDrag) return;
  // Sorted at the press too, so the order is right before the first chop, when nothing has been
  // rearmed yet.
  if (levelController) levelController->SortKnife();
  isDrag = true;
  StrokeDrag::onPointerDown(e);
}

void Level39_Knife::onPointerDrag(const ef::PointerEvent& e) {
  if (won()) return;
  StrokeDrag::onPointerDrag(e);
}

void Level39_Knife::onPointerUp(const ef::PointerEvent& e) {
  // Kept before `isDrag` is cleared: a release without an accepted press must not move the knife.
  // There is no win check, so a knife held through the win still returns.
  const bool held = isDrag;
  isDrag = false;
  StrokeDrag::onPointerUp(e);
  if (held) object().setPosition(startPos);
}

void Level39_Knife::fields(ef::FieldVisitor& v) {
  StrokeDrag::fields(v);
  v.field("levelController", levelController);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("startPos", startPos);
  v.field("TargetPoint", TargetPoint);
  v.field("ResetPoint", ResetPoint);
  // The inherited `armed` goes under the key "isNext", so data must use that name.
  v.field("isNext", armed);
}

EF_REGISTER_COMPONENT(Level39_Knife);

}  // namespace everyfix
