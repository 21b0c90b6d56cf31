/*
 * Drags one ball through its rigid body and keeps the live count of its own jar. Presses and drag
 * steps must pass mayDrag(), which refuses them once the level clears allowDraging; the trigger
 * handlers count on regardless. colCount also marks whether this ball is in the level's count, so
 * the two have to change together.
 */
#include "levels/Level54/Level54Balls.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/scene.h"
#include "levels/Level54/Level54.h"

namespace everyfix {

void Level54Balls::start() {
  Draggable::start();
  if (!rb) rb = object().getComponent<ef::Rigidbody>();
  body = rb;
  physics = ef::DragPhysics::Velocity;
  is_allowed_to_return = false;
}

void Level54Balls::update() {
  if (_script) _script->CheckWin();
}

bool Level54Balls::mayDrag() const { return is_dragable && _script && _script->allowDraging; }

void Level54Balls::onPointerDown(const ef::PointerEvent& e) {
  Level::vibrate(VibrationType::rigid);
  if (!mayDrag()) return;
  // Read at each press and held to 0..1: a ballSpeed of 1.5 becomes 1, which closes the whole gap
  // without overshooting.
  DragSpeed = std::clamp(_script->ballSpeed, 0.0f, 1.0f);
  Draggable::onPointerDown(e);
  // The base class may turn the press down, so the sound waits until a drag has really begun.
  if (isDragging()) _script->PlayPickSound();
}

void Level54Balls::onPointerDrag(const ef::PointerEvent& e) {
  if (!mayDrag()) return;
  Draggable::onPointerDrag(e);
}

void Level54Balls::letGo() {
  // Calls the base release directly, since the level has already cleared allowDraging by the time
  // it lets go.
  if (isDragging()) Draggable::onPointerUp(ef::PointerEvent{});
}

bool Level54Balls::isOwnJar(const ef::Collider& c) const { return c.gameObject()->compareTag(ownJarTag()); }

int* Level54Balls::ownCount() const {
  if (!_script) return nullptr;
  return ballID == kRed ? &_script->redBallCount : &_script->greenBallCount;
}

void Level54Balls::stayInOwnJar() {
  int* count = ownCount();
  if (!count) return;
  // Only the step from 0 adds the ball: an entry and two stays make colCount 3 but raise the jar's
  // count by 1.
  if (colCount == 0) ++*count;
  ++colCount;
}

void Level54Balls::onTriggerEnter(ef::Collider& other) {
  const ef::Object* o = other.gameObject();
  if (!o->compareTag("GreenJar") && !o->compareTag("RedJar")) return;
  if (_script) _script->PlayDropSound();
  // The step it arrives in is its first step inside: counted from here (stays follow).
  if (isOwnJar(other)) stayInOwnJar();
}

void Level54Balls::onTriggerStay(ef::Collider& other) {
  if (isOwnJar(other)) stayInOwnJar();
}

void Level54Balls::onTriggerExit(ef::Collider& other) {
  if (!isOwnJar(other)) return;
  int* count = ownCount();
  if (count && colCount > 0) --*count;
  colCount = 0;
}

void Level54Balls::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("rb", rb);
  v.field("ballID", ballID);
  v.field("colCount", colCount);
}

EF_REGISTER_COMPONENT(Level54Balls);

}  // namespace everyfix
