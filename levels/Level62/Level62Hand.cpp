#include "levels/Level62/Level62Hand.h"

#include <algorithm>
#include <cmath>

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level62/Level62.h"

namespace everyfix {

void Level62Hand::start() {
  restAngle_ = object().rotation();
  if (rb) rb->setBodyType(ef::BodyType::Kinematic);
}

float Level62Hand::flipAngle(float t, float top, float speed) {
  if (speed <= 0 || top == 0) return 0;
  const float half = std::abs(top) / speed;  // seconds up (and as many down)
  if (t <= 0 || t >= 2 * half) return 0;
  const float up = t <= half ? t : 2 * half - t;
  return top * (up / half);
}

void Level62Hand::onPointerDown(const ef::PointerEvent& e) {
  if (tapCount++ != 0) return;
  if (boxCollider) boxCollider->setEnabled(false);
  Level::vibrate(VibrationType::rigid);
  offset = e.worldPosition - object().position();
  if (_script) _script->playSound(BallHitSound);
  if (rb) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
  phase_ = Phase::Flipping;
  flipTime_ = 0;
}

// The flip goes in whole physics steps: each step asks the body for the angle the flip has at
// the end of that step, which the physics reaches by turning (angular velocity), not by a jump.
void Level62Hand::fixedUpdate() {
  if (phase_ != Phase::Flipping || !rb) return;
  flipTime_ += ef::Time::fixedDeltaTime();
  rb->moveRotation(restAngle_ + flipAngle(flipTime_, finalRotation, handSpeed));
  if (flipTime_ >= 2 * std::abs(finalRotation) / std::max(handSpeed, 1e-3f)) {
    phase_ = Phase::Ready;
    tapCount = 0;
    if (boxCollider) boxCollider->setEnabled(true);
  }
}

void Level62Hand::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("rb", rb);
  v.field("boxCollider", boxCollider);
  v.field("offset", offset);
  v.field("finalRotation", finalRotation);
  v.field("handSpeed", handSpeed);
  v.field("BallHitSound", BallHitSound);
  v.field("tapCount", tapCount);
}

EF_REGISTER_COMPONENT(Level62Hand);

}  // namespace everyfix
