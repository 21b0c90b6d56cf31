#include "levels/Level20_PenBalance/Level20_Hand.h"

#include <algorithm>
#include <memory>

#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "levels/Level20_PenBalance/Level20_PenBalance.h"

namespace everyfix {

void Level20_Hand::start() { startPos = object().position(); }

bool Level20_Hand::frozen() const {
  return !levelController || levelController->isWin || levelController->isDeath;
}

// Press: the drag starts, with the clock and the lean.
void Level20_Hand::onPointerDown(const ef::PointerEvent& e) {
  if (frozen() || isDrag) return;
  offset = object().position() - e.worldPosition;
  isDrag = true;
  levelController->StartClock();
  startTiltig = true;
}

// Drag: the hand follows the finger along x only, inside its band.
void Level20_Hand::onPointerDrag(const ef::PointerEvent& e) {
  if (frozen() || !isDrag) return;
  float x = e.worldPosition.x + offset.x;
  if (left) x = std::max(x, left->position().x);
  if (right) x = std::min(x, right->position().x);
  object().setPosition({x, object().position().y});
}

// Release: only the drag ends; the clock and the lean go on.
void Level20_Hand::onPointerUp(const ef::PointerEvent&) { isDrag = false; }

void Level20_Hand::update() {
  if (ef::Input::pointerHeld()) fingerMoved(ef::Input::pointerDelta().x);
  stepLean(ef::Time::deltaTime());
}

void Level20_Hand::fingerMoved(float dx) {
  if (frozen() || !isDrag) return;
  penRotationValue += dx * degreesPerPixel;
}

void Level20_Hand::stepLean(float dt) {
  if (frozen() || !startTiltig) return;
  // 1. The pen leans further over by itself.
  penRotationValue += penRotationValue > 0 ? tiltSpeed * dt : -tiltSpeed * dt;
  // 2. Never past the limits; the pen shows the lean.
  penRotationValue = std::clamp(penRotationValue, minRot, maxRot);
  ef::Object* pen = levelController->_pen;
  if (pen) pen->setLocalRotation(penRotationValue);
  // 3. The warning buzz while the lean is past the warning angle.
  const bool beyond = penRotationValue > warnAngle || penRotationValue < -warnAngle;
  if (beyond && !isVibarting) {
    isVibarting = true;
    Level::vibrate(VibrationType::rigid, true);
  } else if (!beyond) {
    StopWarning();
  }
  // 4. At a limit the pen goes.
  if (penRotationValue == minRot || penRotationValue == maxRot) fall();
}

void Level20_Hand::fall() {
  isDrag = false;
  StopWarning();
  levelController->FailLevel();
  ef::Rigidbody* rb = levelController->_penRb2D;
  if (!rb) return;
  // The turn goes through the body, which is dynamic now: each frame its angular velocity is set
  // to reach the tweened angle, so the turn and gravity act on the same body instead of a
  // transform tween teleporting it against the simulation.
  const float dir = penRotationValue > 0 ? 1.0f : -1.0f;
  const float from = rb->rotation();
  auto turned = std::make_shared<float>(0);
  tween = ef::tween::to([turned] { return *turned; }, [turned](float v) { *turned = v; }, dir * fallTurn,
                        fallTime)
              .ease(ef::Ease::Linear)
              .target(&rb->object())
              .onUpdate([rb, from, turned] {
                const float error = from + *turned - rb->rotation();
                rb->setAngularVelocity(error / ef::Clock::kFixedDeltaTime);
              });
}

void Level20_Hand::StopWarning() {
  if (!isVibarting) return;
  isVibarting = false;
  Level::stopVibration();
}

void Level20_Hand::ResetAllValues() {
  isDrag = false;
  penRotationValue = 0;
  offset = {};
  startTiltig = false;
  StopWarning();
  tween.kill();
  tween = {};
}

void Level20_Hand::onDisable() { StopWarning(); }

void Level20_Hand::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("offset", offset);
  v.field("DragSpeed", DragSpeed);
  v.field("isDrag", isDrag);
  v.field("left", left);
  v.field("right", right);
  v.field("startPos", startPos);
  v.field("penRotationValue", penRotationValue);
  v.field("startTiltig", startTiltig);
  v.field("minRot", minRot);
  v.field("maxRot", maxRot);
  v.field("warnAngle", warnAngle);
  v.field("tiltSpeed", tiltSpeed);
  v.field("degreesPerPixel", degreesPerPixel);
  v.field("fallTurn", fallTurn);
  v.field("fallTime", fallTime);
  v.field("isVibarting", isVibarting);
}

EF_REGISTER_COMPONENT(Level20_Hand);

}  // namespace everyfix
