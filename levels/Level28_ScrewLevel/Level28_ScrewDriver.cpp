/*
 * Carries the driver with the finger and hands control to a screw on contact. A press starts the
 * base drag and sets isDrag, which lets onTriggerEnter lock onto an unfinished screw and start it
 * turning. While lockPosition is set, drag events no longer reach the base class and lateUpdate
 * places the driver from curScrew instead. The lock ends either through Release(), called by the
 * screw when it is home, or through letFall(), when the finger lifts or the level is won.
 */
#include "levels/Level28_ScrewLevel/Level28_ScrewDriver.h"

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "levels/Level28_ScrewLevel/Level28_Screw.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewLevel.h"

namespace everyfix {

void Level28_ScrewDriver::start() {
  if (!rigidbody2D) rigidbody2D = object().getComponent<ef::Rigidbody>();
  if (!boxCollider2D) boxCollider2D = object().getComponent<ef::BoxCollider>();
  physics = ef::DragPhysics::Velocity;
  body = rigidbody2D;
  is_allowed_to_return = false;
  Draggable::start();
  rt = &object();
  if (!rawImg) {
    for (int i = 0; i < object().childCount() && !rawImg; ++i) rawImg = object().child(i)->getComponent<ef::Image>();
  }
  if (!imageMaterial) imageMaterial = rawImg;
}

bool Level28_ScrewDriver::won() const { return levelController && levelController->isWin; }

void Level28_ScrewDriver::onPointerDown(const ef::PointerEvent& e) {
  if (won() || isTrigger()) return;
  Draggable::onPointerDown(e);  // weightless and still from now on
  // The base class may not have taken the press; then nothing below may mark the driver as held.
  if (!isDragging()) return;
  everHeld_ = true;
  if (rigidbody2D) rigidbody2D->setFreezeRotation(true);
  ef::tween::localRotate(&object(), 0, kUprightTime);
  isDrag = true;
  if (levelController) levelController->PlayPickSound();
}

void Level28_ScrewDriver::onPointerDrag(const ef::PointerEvent& e) {
  if (won() || !isDragging()) return;
  if (isTrigger()) {
    isDrag = false;
    return;
  }
  // Returning before the base handler keeps the finger from pulling the driver off the screw.
  if (lockPosition) {
    if (rigidbody2D) rigidbody2D->setBodyType(ef::BodyType::Kinematic);
    return;
  }
  isDrag = true;
  Draggable::onPointerDrag(e);
}

void Level28_ScrewDriver::onPointerUp(const ef::PointerEvent& e) {
  isDrag = false;
  // Read before the base handler runs, since that call may end the drag.
  const bool held = isDragging();
  Draggable::onPointerUp(e);  // gives the body its gravity back
  // Held still, the body may have fallen asleep: a sleeping body ignores its new gravity.
  if (held && rigidbody2D) rigidbody2D->wakeUp();
  if (!held || won() || isTrigger()) return;
  letFall();
}

// Unlike Release(), this also restores gravity and free rotation, and it stops a screw that is
// still turning, which keeps its height.
void Level28_ScrewDriver::letFall() {
  if (rigidbody2D) {
    rigidbody2D->setBodyType(ef::BodyType::Dynamic);
    rigidbody2D->setGravityScale(kReleasedGravity);
    rigidbody2D->setFreezeRotation(false);
  }
  lockPosition = false;
  if (curScrew) curScrew->StopTighten();
  curScrew = nullptr;
}

// isDrag stays as it is, so a driver still in the hand can lock onto the next screw without a new
// press.
void Level28_ScrewDriver::Release() {
  lockPosition = false;
  if (rigidbody2D) rigidbody2D->setBodyType(ef::BodyType::Dynamic);
  curScrew = nullptr;
}

void Level28_ScrewDriver::OnWin() { letFall(); }

void Level28_ScrewDriver::onTriggerEnter(ef::Collider& other) {
  // Requiring isDrag keeps a falling driver from locking on, and the lockPosition test keeps a
  // second screw from replacing curScrew while the first is turning.
  if (!isDrag || lockPosition || won() || !other.gameObject()) return;
  auto* screw = other.gameObject()->getComponent<Level28_Screw>();
  if (!screw || screw->isOk) return;
  curScrew = screw;
  lockPosition = true;
  if (rigidbody2D) {
    rigidbody2D->setBodyType(ef::BodyType::Kinematic);
    // Clears the speed left from the drag, as the position now comes from the screw.
    rigidbody2D->setVelocity({});
  }
  curScrew->StartTighten();
}

void Level28_ScrewDriver::onCollisionEnter(const ef::Collision&) {
  if (isDrag || !everHeld_) return;
  if (levelController) levelController->PlayDropSound();
}

// While locked the driver stands on the screw's head, whatever the screw did this frame.
void Level28_ScrewDriver::lateUpdate() {
  if (!lockPosition || !curScrew) return;
  object().setRotation(0);
  // With the default offset the driver's origin sits 175 / 192, about 0.91 world units, below the
  // screw's.
  object().setPosition(curScrew->object().position() + lockOffset / ef::kPixelsPerUnit);
  if (imageMaterial) imageMaterial->uvOffset = {static_cast<float>(ef::Time::time()) * scrollSpeed, 1};
}

void Level28_ScrewDriver::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("levelController", levelController);
  v.field("boxCollider2D", boxCollider2D);
  v.field("rigidbody2D", rigidbody2D);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("rawImg", rawImg);
  v.field("imageMaterial", imageMaterial);
  v.field("lockPosition", lockPosition);
  v.field("curScrew", curScrew);
  v.field("scrollSpeed", scrollSpeed);
  v.field("lockOffset", lockOffset);
}

EF_REGISTER_COMPONENT(Level28_ScrewDriver);

}  // namespace everyfix
