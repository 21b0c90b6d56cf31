/*
 * Shakes the camera from a single countdown: TriggerShake fills it, update drains it while placing
 * the camera at random offsets, and onDisable empties it early. The instance is claimed in awake,
 * and the rest position is read in start, before the first update writes to the camera.
 */
#include "presentation/effects/camera_shake.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/time.h"

namespace everyfix {

CameraShake* CameraShake::instance = nullptr;

void CameraShake::awake() {
  if (instance && instance != this) {
    // Keeps start, update and onDisable of this extra copy off the camera should they still run.
    duplicate_ = true;
    destroy();
    return;
  }
  instance = this;
}

void CameraShake::start() {
  if (duplicate_) return;
  if (!cameraTransform) {
    if (ef::Camera* cam = ef::Camera::main()) cameraTransform = cam->gameObject();
  }
  if (ef::Object* cam = cameraTransform.get()) initialPosition = cam->localPosition();
}

void CameraShake::TriggerShake() { shakeElapsedTime = shakeDuration; }

ef::Vec2 CameraShake::randomInDisc() {
  // Uniform over the disc: the radius goes with the square root of a uniform value, or points
  // would crowd the centre.
  ef::Random& rng = scene().engine() ? scene().engine()->random() : ef::Engine::current().random();
  const float angle = rng.value() * 6.28318530718f;
  // A value of 0.25 gives radius 0.5: a quarter of the points land in the inner disc that holds a
  // quarter of the area.
  const float radius = std::sqrt(rng.value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

void CameraShake::update() {
  ef::Object* cam = cameraTransform.get();
  if (duplicate_ || !cam) return;
  if (shakeElapsedTime > 0) {
    // Offsets are taken from the rest position, not the current one, so the jumps never add up to
    // a drift.
    cam->setLocalPosition(initialPosition + randomInDisc() * shakeMagnitude);
    shakeElapsedTime -= ef::Time::deltaTime() * dampingSpeed;
  } else {
    shakeElapsedTime = 0;
    cam->setLocalPosition(initialPosition);
  }
}

void CameraShake::onDisable() {
  if (duplicate_ || shakeElapsedTime <= 0) return;
  // Cleared so that enabling the component again does not resume the old shake.
  shakeElapsedTime = 0;
  if (ef::Object* cam = cameraTransform.get()) cam->setLocalPosition(initialPosition);
}

void CameraShake::onDestroy() {
  // A duplicate going away must not clear the pointer to the live shake.
  if (instance == this) instance = nullptr;
}

void CameraShake::fields(ef::FieldVisitor& v) {
  v.field("cameraTransform", cameraTransform);
  v.field("shakeDuration", shakeDuration);
  v.field("shakeMagnitude", shakeMagnitude);
  v.field("dampingSpeed", dampingSpeed);
  v.field("initialPosition", initialPosition);
  v.field("shakeElapsedTime", shakeElapsedTime);
}

EF_REGISTER_COMPONENT(CameraShake);

}  // namespace everyfix
