/*
 * Turns the antenna with the pointer and fades the static by its angle. After the intro enables
 * the collider, a press starts turning, and update applies the turn before tune recomputes the
 * noise. The release then judges the alpha last put on the screen and, if it is low enough,
 * reports to the level.
 */
#include "levels/Level8/Level8Antena.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/input.h"
#include "levels/Level8/Level8.h"

namespace everyfix {

void Level8Antena::start() {
  animator_ = object().getComponent<ef::Animator>();
  collider_ = object().getComponent<ef::Collider>();
  if (collider_) collider_->setEnabled(false);
  startSequence(intro());
}

ef::Sequence Level8Antena::intro() {
  if (animator_) animator_->setEnabled(true);
  co_await ef::wait(introTime);
  if (animator_) animator_->setEnabled(false);
  if (collider_ && !fixed_) collider_->setEnabled(true);
}

void Level8Antena::onPointerDown(const ef::PointerEvent& e) {
  if (fixed_) return;
  initialPosition = e.screenPosition;
  isRotating = true;
  playSound(noiseSound);
}

void Level8Antena::update() {
  if (isRotating) turn();
  tune();
}

void Level8Antena::turn() {
  const ef::Vec2 pointer = ef::Input::pointerPosition();
  const float dx = pointer.x - initialPosition.x;
  // At 0.15 degrees per pixel, a 100 pixel slide right from 10 gives -5; fmod keeps the sign, so
  // 360 is added to make 355.
  float z = std::fmod(object().localRotation() - dx * rotationSpeed, 360.0f);
  if (z < 0) z += 360;
  if (z >= 360) z = 0;  // fmod of a tiny negative plus 360 can round up to 360
  object().setLocalRotation(z);
  // Moves the baseline on, so the next frame turns only by new movement.
  initialPosition = pointer;
}

float Level8Antena::noiseFor(float z) {
  // At 50 this gives 5 / 35, about 0.143. Noise falls towards 0 near 55, then jumps back to 1.
  return z > kRangeLow && z < kRangeHigh ? (kRangeHigh - z) / (kRangeHigh - kRangeLow) : 1.0f;
}

void Level8Antena::tune() {
  if (fixed_ || !noSignalScreen || !noSignalScreen->gameObject()->activeSelf()) return;
  const float z = angle();
  inRange = z > kRangeLow && z < kRangeHigh;
  const float a = noiseFor(z);
  if (inRange) alpha = a;
  noSignalScreen->setColor(ef::Color{1, 1, 1, a});
  // Started once per stay in the sweet spot: restarting it every frame would only ever sound its
  // first few milliseconds.
  if (inRange && a <= kClearAlpha && pointSmoothBeepSound && !pointSmoothBeepSound->isPlaying())
    playSound(pointSmoothBeepSound);
  flicker();
}

void Level8Antena::flicker() {
  // Unsigned overflow wraps by design. The top 24 bits divided by 2^24 give an offset in [0, 1).
  grain_ = grain_ * 1664525u + 1013904223u;
  const float u = static_cast<float>(grain_ >> 8) / 16777216.0f;
  grain_ = grain_ * 1664525u + 1013904223u;
  const float v = static_cast<float>(grain_ >> 8) / 16777216.0f;
  noSignalScreen->uvOffset = {u, v};
}

void Level8Antena::onPointerUp(const ef::PointerEvent&) {
  isRotating = false;
  if (noiseSound) noiseSound->stop();
  if (fixed_ || !noSignalScreen) return;
  // Reads the image's colour because the alpha field keeps its last in-range value after the
  // antenna leaves the band.
  if (noSignalScreen->color().a > kClearAlpha) return;
  fixed_ = true;
  if (collider_) collider_->setEnabled(false);
  noSignalScreen->setColor(ef::Color{1, 1, 1, 0});
  noSignalScreen->gameObject()->setActive(false);
  if (_script) _script->PictureFixed();
}

float Level8Antena::angle() const {
  float z = std::fmod(object().localRotation(), 360.0f);
  if (z < 0) z += 360;
  return z >= 360 ? 0 : z;
}

void Level8Antena::playSound(ef::AudioSource* s) const {
  if (_script) _script->playSound(s);
}

void Level8Antena::fields(ef::FieldVisitor& v) {
  // The component pointers are not listed here; start() looks them up.
  v.field("_script", _script);
  v.field("noSignalScreen", noSignalScreen);
  v.field("rotationSpeed", rotationSpeed);
  v.field("introTime", introTime);
  v.field("initialPosition", initialPosition);
  v.field("isRotating", isRotating);
  v.field("inRange", inRange);
  v.field("alpha", alpha);
  v.field("noiseSound", noiseSound);
  v.field("pointSmoothBeepSound", pointSmoothBeepSound);
}

EF_REGISTER_COMPONENT(Level8Antena);

}  // namespace everyfix
