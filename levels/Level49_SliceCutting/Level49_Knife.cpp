/*
 * Turns a vertical drag into one cut per stroke. The base class handles placement and raises
 * Struck at the bottom and Rearmed at the top; the handlers here pass the cut to the level and
 * load the next stroke. The level's cuttingOrder selects the stroke, so takeStroke must run after
 * that count changes and before startPos is used.
 */
#include "levels/Level49_SliceCutting/Level49_Knife.h"

#include "engine/fields.h"
#include "levels/Level49_SliceCutting/Level49_SliceCutting.h"

namespace everyfix {

Level49_Knife::Level49_Knife() {
  DragSpeed = 1;
  axis = ef::DragAxis::YOnly;
  clampY = true;
  is_allowed_to_return = false;  // it goes to the stroke's top, not to where it was pressed
  // The cut advances cuttingOrder, but the knife keeps the old stroke until it is lifted or let
  // go, so it stays at the foot it has just reached.
  Struck.subscribe([this] {
    if (levelController) levelController->CutNext();
    stopSawing();
  });
  // Lifted back to the top: the next slice's stroke, if one is left.
  Rearmed.subscribe([this] {
    if (!levelController || !levelController->slicesRemain()) return;
    takeStroke();
    levelController->SortKnife();
  });
}

void Level49_Knife::start() {
  StrokeDrag::start();
  // Must come before takeStroke(), which builds startPos from this x.
  actualStartPosX = object().position();
  takeStroke();
}

// An index past either list leaves that end of the stroke as it was.
void Level49_Knife::takeStroke() {
  const int at = levelController ? levelController->cuttingOrder : 0;
  if (at < 0) return;
  const auto i = static_cast<size_t>(at);
  if (i < allStartPos.size() && allStartPos[i]) {
    ResetPoint = allStartPos[i];
    startPos = {actualStartPosX.x, ResetPoint->position().y};
  }
  if (i < allTargets.size()) TargetPoint = allTargets[i];
  // The lower limit is given as an object, the upper as the point startPos, which has the knife's
  // own x.
  clampMinObject = TargetPoint;
  clampMaxObject = nullptr;
  clampMax = startPos;
  rearmObject = ResetPoint;
}

bool Level49_Knife::won() const { return levelController && levelController->isWin; }

void Level49_Knife::onPointerDown(const ef::PointerEvent& e) {
  if (won() || isDrag || !levelController || !levelController->slicesRemain()) return;
  takeStroke();
  levelController->SortKnife();
  isDrag = true;
  StrokeDrag::onPointerDown(e);
  Level::vibrate(VibrationType::rigid, true);
  levelController->SetSawing(true);
}

void Level49_Knife::onPointerDrag(const ef::PointerEvent& e) {
  if (won()) return;
  StrokeDrag::onPointerDrag(e);
}

void Level49_Knife::onPointerUp(const ef::PointerEvent& e) {
  // Remembered before the flag is cleared, so letting go after a refused press does not move the
  // knife.
  const bool held = isDrag;
  isDrag = false;
  StrokeDrag::onPointerUp(e);
  if (!held) return;
  // After a cut this loads the next slice's stroke, so the jump below goes to the new top. With no
  // slice left, the last stroke's top is used.
  if (levelController && levelController->slicesRemain()) takeStroke();
  object().setPosition(startPos);
  stopSawing();
}

void Level49_Knife::stopSawing() {
  Level::stopVibration();
  if (levelController) levelController->SetSawing(false);
}

void Level49_Knife::fields(ef::FieldVisitor& v) {
  StrokeDrag::fields(v);
  v.field("levelController", levelController);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("startPos", startPos);
  v.field("TargetPoint", TargetPoint);
  v.field("ResetPoint", ResetPoint);
  v.field("allTargets", allTargets);
  v.field("allStartPos", allStartPos);
  v.field("actualStartPosX", actualStartPosX);
  v.field("isNext", armed);
}

EF_REGISTER_COMPONENT(Level49_Knife);

}  // namespace everyfix
