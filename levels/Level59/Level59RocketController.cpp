/*
 * Turns a held press into thrust, sideways push and tilt for the rocket. The press only records
 * its offset and sets holding_; fixedUpdate then fires on each physics step until the release, or
 * until is_dragable is cleared, which silences the engine even with the finger still down. start()
 * must run before the first press, since the side test and the moon's reset rely on the values it
 * captures.
 */
#include "levels/Level59/Level59RocketController.h"

#include <algorithm>
#include <cmath>

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/numbers.h"
#include "engine/time.h"
#include "levels/Level59/Level59.h"

namespace everyfix {

void Level59RocketController::start() {
  if (Rocket) initialPos = Rocket->position();
  if (Rocket && !rocketRB) rocketRB = Rocket->getComponent<ef::Rigidbody>();
  if (moonLand) initialMoonSize = moonLand->localScale();
  showFlames(false, false);
}

int Level59RocketController::sideOf(float offsetX) const {
  // The offset is measured from the controller, so the split falls on the rocket's start column
  // while the controller's own x is 0.
  if (offsetX > initialPos.x) return 1;
  if (offsetX < initialPos.x) return -1;
  return 0;
}

float Level59RocketController::tiltTarget(float currentDeg) const {
  // With the default limits, an offset of (1.35, -1.25) lies at about -42.8°, clamps to -40 and
  // asks for -20 from upright. A left press clamps in the same negative range and is negated
  // below, so it leans by a positive angle.
  const float angle = std::clamp(std::atan2(offset.y, offset.x) * 57.29578f, minAngle, maxAngle);
  const float a = ef::quaternionZ(currentDeg);
  const int side = sideOf(offset.x);
  if (side > 0) return a + (angle - a) * 0.5f;
  if (side < 0) return a + (-angle - a) * 0.5f;
  return currentDeg;
}

void Level59RocketController::onPointerDown(const ef::PointerEvent& e) {
  holding_ = true;
  offset = e.worldPosition - object().position();
  // After touchdown a press still trembles the moon, but the engine stays off and silent.
  if (_script && _script->is_dragable) Level::vibrate(VibrationType::rigid, true);
  if (moonLand) {
    // A second press must end the earlier endless yoyo first, or two tweens would drive the same
    // scale.
    moonTween.kill();
    const float y = static_cast<float>(ef::Engine::current().random().range(100, 101));
    moonTween = ef::tween::scaleY(moonLand, y, 0.2).loops(-1, ef::Loop::Yoyo);
  }
}

void Level59RocketController::fixedUpdate() {
  if (!holding_) return;
  if (!_script || !_script->is_dragable) {
    stopEngine();
    return;
  }
  fire(ef::Time::fixedDeltaTime());
}

void Level59RocketController::fire(float dt) {
  if (!rocketRB) return;
  if (rocketTap && Level::canPlaySounds() && !rocketTap->isPlaying()) rocketTap->play();
  // Lift goes along world up, whatever the tilt: at 5 units/s² a step of 0.02 s adds 0.1 units/s.
  rocketRB->setVelocity(rocketRB->velocity() + ef::Vec2{0, 1} * (tourqueAmount * dt));
  const int side = sideOf(offset.x);
  if (side == 0) return;  // straight up: no push, no flame, no tilt
  // This is the controller's right, not the rocket's, so leaning doesn't turn the push.
  const ef::Vec2 right = object().right();
  rocketRB->addForce(right * (static_cast<float>(side) * upthurst * dt), ef::ForceMode::Impulse);
  rocketRB->moveRotation(tiltTarget(rocketRB->rotation()));
  showFlames(side > 0, side < 0);
}

void Level59RocketController::onPointerUp(const ef::PointerEvent&) {
  if (!holding_) return;
  holding_ = false;
  Level::stopVibration();
  if (moonLand) {
    // The tween has to die before the size is restored, or its next update would overwrite it.
    moonTween.kill();
    moonLand->setLocalScale(initialMoonSize);
  }
  stopEngine();
  // Only while flying: after touchdown the rocket belongs to its landing.
  if (rocketRB && _script && _script->is_dragable) {
    rocketRB->setVelocity({});
    rocketRB->setAngularVelocity(0);
    Rocket->setRotation(0);
  }
}

void Level59RocketController::stopEngine() {
  if (rocketTap) rocketTap->stop();
  showFlames(false, false);
}

void Level59RocketController::onDisable() {
  // Being disabled in the middle of a hold ends it here; a release that arrives later finds
  // holding_ false and does nothing.
  if (holding_) Level::stopVibration();
  holding_ = false;
  stopEngine();
}

void Level59RocketController::showFlames(bool right, bool left) {
  if (!Rocket) return;
  if (ef::Object* f = Rocket->child(0)) f->setActive(right);
  if (ef::Object* f = Rocket->child(1)) f->setActive(left);
}

void Level59RocketController::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("tourqueAmount", tourqueAmount);
  v.field("upthurst", upthurst);
  v.field("initialPos", initialPos);
  v.field("Rocket", Rocket);
  v.field("rocketRB", rocketRB);
  v.field("minAngle", minAngle);
  v.field("maxAngle", maxAngle);
  v.field("offset", offset);
  v.field("moonLand", moonLand);
  v.field("initialMoonSize", initialMoonSize);
  v.field("rocketTap", rocketTap);
}

EF_REGISTER_COMPONENT(Level59RocketController);

}  // namespace everyfix
