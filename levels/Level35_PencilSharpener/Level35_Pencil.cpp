/*
 * Moves one pencil under the finger in two modes: freely on the table, or along a fixed line
 * through the sharpener's mouth once enterMouth() has set isLockX. A press needs the controller's
 * consent, each drag works out a target and limits it by the controller's sharpening flags, and a
 * release drops the pencil or sets it in a groove. lockPosition overrides the finger and pins the
 * pencil to sharpPosition until leaveMouth() lifts both locks.
 */
#include "levels/Level35_PencilSharpener/Level35_Pencil.h"

#include <algorithm>

#include "engine/fields.h"
#include "levels/Level35_PencilSharpener/Level35_PencilDetector.h"
#include "levels/Level35_PencilSharpener/Level35_PencilSharpener.h"

namespace everyfix {

void Level35_Pencil::awake() { setShadow(false); }

void Level35_Pencil::start() {
  Draggable::start();
  if (!body) body = rigidbody2D;
  setShadow(true);
  setSortingOrder(Level35_PencilSharpener::kRestOrder);
  startPos = position();
  lastCurrentPosition = startPos;
}

// The pin is renewed each frame, even while the pencil is held. With no drag the velocity is
// zeroed too, so a bump cannot set the pencil drifting, and one left in the mouth is kept on the
// mouth's line with its x unchanged.
void Level35_Pencil::update() {
  if (lockPosition && levelController && levelController->sharpPosition)
    placeAt(levelController->sharpPosition->position());
  if (!isDrag) {
    if (rigidbody2D) rigidbody2D->setVelocity({});
    if (isLockX && !lockPosition) placeAt({position().x, mouthY()});
  }
}

// Press: the family makes the body weightless and still and takes the grip.
void Level35_Pencil::onPointerDown(const ef::PointerEvent& e) {
  if (!levelController || !levelController->acceptsPress(*this)) return;
  if (boxCollider2D && boxCollider2D->isTrigger()) return;
  Draggable::onPointerDown(e);
  // The base class may decline the press, so nothing is changed before this check.
  if (!isDragging()) return;
  isDrag = true;
  // A pencil gripped again in the mouth stays drawn behind the sharpener.
  if (!isLockX) {
    setSortingOrder(Level35_PencilSharpener::kHeldOrder);
    setShadow(false);
    levelController->OnTheTriggersOfPencils();
    isPlaced = false;
  }
  levelController->PlayPickSound();
}

void Level35_Pencil::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging() || !levelController) return;
  Level35_PencilSharpener& level = *levelController;
  // 1.
  if (level.isWin) return;
  if (boxCollider2D && boxCollider2D->isTrigger()) {
    // The collider can become a trigger in mid-drag. The pencil then stops following the finger,
    // and update() treats it as not held.
    isDrag = false;
    return;
  }
  // 2. (weightless and still: the family holds that every physics step)
  isDrag = true;
  ef::Vec2 target{e.worldPosition.x + offset.x, 0};
  // 3.
  if (isLockX) {
    target.y = mouthY();
    if (level.isPencilSharpening && !level.isPencilSharpeningAnimation) {
      // Further in means a smaller x. With the last x at 2.0, a finger at 2.3 leaves the pencil at
      // 2.0 and one at 1.7 takes it to 1.7.
      target.x = std::min(target.x, lastCurrentPosition.x);  // only further in
    } else if (level.isPencilSharpeningAnimation && !lockPosition) {
      // The mirror case: with the last x at 1.0, a finger at 0.8 leaves it at 1.0. Once the target
      // reaches the detector's x, the detector is told that the pencil is backing out.
      target.x = std::max(target.x, lastCurrentPosition.x);  // only back out
      if (detector && target.x >= detector->object().position().x) detector->BackWardFunc();
    }
    // Never through the back of the sharpener, however fast the finger.
    if (level.sharpPosition) target.x = std::max(target.x, level.sharpPosition->position().x);
  } else {
    target.y = e.worldPosition.y + offset.y;
  }
  // 4. The family puts it there.
  if (!lockPosition) {
    moveTowards(target);
    lastPosi = target;
  }
  // 5.
  lastCurrentPosition = position();
  ActionMoveEvent();
}

void Level35_Pencil::onPointerUp(const ef::PointerEvent& e) {
  isDrag = false;
  // Read before the base class ends the drag, or each release would look like one that had held
  // nothing.
  const bool taken = isDragging();
  Draggable::onPointerUp(e);  // the pencil's own gravity (none) back
  if (!taken || !levelController) return;
  Level35_PencilSharpener& level = *levelController;
  // A pencil let go while it is being sharpened keeps its drawing order and its hidden shadow, as
  // it is still in the mouth.
  if (level.isWin || (boxCollider2D && boxCollider2D->isTrigger()) || level.isPencilSharpening) return;
  setSortingOrder(Level35_PencilSharpener::kRestOrder);
  setShadow(true);
  if (rigidbody2D) rigidbody2D->setVelocity({});
  isPlaced = false;
  if (level.isAvailableToSort) {
    ef::Collider* groove = nullptr;
    if (auto* physics = ef::PhysicsSystem::of(scene())) {
      // Looks for triggers on the groove layer alone, and at the finger's position rather than the
      // pencil's centre.
      ef::QueryFilter filter{static_cast<uint32_t>(level.trigLayer), ef::TriggerFilter::Only};
      auto hits = physics->overlapPoint(e.worldPosition, filter);
      if (!hits.empty()) groove = hits.front();
    }
    if (groove && groove->isTrigger()) {
      // The groove gives just the height; x returns to where the pencil started. A start at x -1
      // and a groove at y 2 put it at (-1, 2).
      placeAt({startPos.x, groove->object().position().y});
      isPlaced = true;
    }
    // Runs whether or not a groove was hit.
    level.OffTheTriggersOfPencils();
  }
  level.PlayDropSound();
}

// Stops the body even when the position is already right, so leftover speed cannot carry it off.
void Level35_Pencil::placeAt(ef::Vec2 world) {
  if (world != position()) object().setPosition(world);
  if (rigidbody2D) rigidbody2D->setVelocity({});
}

// Orders are kept relative to the level's base: with a base of 100, order 5 is stored as 105 and
// sortingOrder() gives back 5.
void Level35_Pencil::setSortingOrder(int order) {
  if (canvas && levelController) canvas->sortingOrder = levelController->sortingBase() + order;
}

int Level35_Pencil::sortingOrder() const {
  if (!canvas || !levelController) return 0;
  return canvas->sortingOrder - levelController->sortingBase();
}

void Level35_Pencil::enterMouth() {
  isLockX = true;
  setSortingOrder(Level35_PencilSharpener::kMouthOrder);
}

// Lifts both locks together; with lockPosition still set, update() would pull the pencil straight
// back to sharpPosition.
void Level35_Pencil::leaveMouth() {
  isLockX = false;
  lockPosition = false;
  setSortingOrder(Level35_PencilSharpener::kHeldOrder);
  if (HeadObjCol) HeadObjCol->setActive(false);
}

void Level35_Pencil::setShadow(bool shown) {
  if (shadowObj) shadowObj->setActive(shown);
}

// Without a detector this is the pencil's own height, so locking to it changes nothing.
float Level35_Pencil::mouthY() const { return detector ? detector->object().position().y : position().y; }

void Level35_Pencil::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("levelController", levelController);
  v.field("boxCollider2D", boxCollider2D);
  v.field("rigidbody2D", rigidbody2D);
  v.field("detector", detector);
  v.field("canvas", canvas);
  v.field("shadowObj", shadowObj);
  v.field("HeadObj", HeadObj);
  v.field("HeadObjCol", HeadObjCol);
  v.field("ashes", ashes);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("isLockX", isLockX);
  v.field("lockPosition", lockPosition);
  v.field("isPlaced", isPlaced);
  v.field("startPos", startPos);
  v.field("lastCurrentPosition", lastCurrentPosition);
  v.field("lastPosi", lastPosi);
}

EF_REGISTER_COMPONENT(Level35_Pencil);

}  // namespace everyfix
