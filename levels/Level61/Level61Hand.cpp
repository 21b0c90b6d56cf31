/*
 * Adds the racket's tilt, the ball's nudges and a vibration to the base drag. start() hands the
 * hand's own settings to the base class and parks the ball; after that each accepted drag event
 * releases the ball, runs the base drag and ends in nudge(). A press turns the vibration on, and
 * buzzing_ lets either the release or a disable turn it off.
 */
#include "levels/Level61/Level61Hand.h"

#include <algorithm>

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "levels/Level61/Level61.h"
#include "levels/Level61/Level61Ball.h"

namespace everyfix {

void Level61Hand::start() {
  // The drag family does the x slide; the hand's own fields set it up.
  DragSpeed = std::clamp(racketSpeed, 0.0f, 1.0f);
  axis = ef::DragAxis::XOnly;
  clampX = true;
  clampMinObject = minX;
  clampMaxObject = maxX;
  is_allowed_to_return = false;
  Draggable::start();
  // The ball waits in the air until the first slide.
  if (ball) {
    if (auto* b = ball->getComponent<Level61Ball>()) b->wait();
  }
}

// A hand exactly on a marker counts as the middle, and a missing marker drops its zone.
int Level61Hand::zoneOf(float x) const {
  if (leftOffset && x > leftOffset->position().x) return 1;
  if (rightOffset && x < rightOffset->position().x) return -1;
  return 0;
}

void Level61Hand::onPointerDown(const ef::PointerEvent& e) {
  Level::vibrate(VibrationType::rigid, true);
  buzzing_ = true;
  initialPoss = object().position();
  Draggable::onPointerDown(e);
}

void Level61Hand::onPointerDrag(const ef::PointerEvent& e) {
  // Once the level clears is_dragable, a held finger no longer moves the hand, frees the ball or
  // nudges it.
  if (!_script || !_script->is_dragable) return;
  if (ball) {
    if (auto* b = ball->getComponent<Level61Ball>()) b->release();
  }
  Draggable::onPointerDrag(e);
  nudge(ef::Time::deltaTime());
}

// One zone a step: the right zone's push and lean are not followed by the middle's.
void Level61Hand::nudge(float dt) {
  const int zone = zoneOf(object().position().x);
  const float goal = zone > 0 ? handRotationLeft : zone < 0 ? handRotationRight : 0.0f;
  // At a rate of 2, a 0.02 s frame closes 4% of the tilt; the clamp keeps a frame over 0.5 s from
  // overshooting.
  const float t = std::clamp(racketSpeed2 * dt, 0.0f, 1.0f);
  float now = object().rotation();
  // A rotation of 350 is taken as -10, so the lean goes the short way round.
  if (now > 180) now -= 360;
  object().setRotation(now + (goal - now) * t);
  auto* rb = ball ? ball->getComponent<ef::Rigidbody>() : nullptr;
  if (!rb || rb->bodyType() != ef::BodyType::Dynamic) return;
  const float strength = ef::Engine::current().random().range(0.5f, 1.5f) * dt;
  rb->addForce({zone < 0 ? strength : -strength, 0}, ef::ForceMode::Impulse);
}

void Level61Hand::onPointerUp(const ef::PointerEvent& e) {
  if (buzzing_) Level::stopVibration();
  buzzing_ = false;
  Draggable::onPointerUp(e);
}

// Covers a hand disabled in mid-press, before any release arrives.
void Level61Hand::onDisable() {
  if (buzzing_) Level::stopVibration();
  buzzing_ = false;
}

void Level61Hand::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("initialPoss", initialPoss);
  v.field("minX", minX);
  v.field("maxX", maxX);
  v.field("racketSpeed", racketSpeed);
  v.field("racketSpeed2", racketSpeed2);
  v.field("handRotationLeft", handRotationLeft);
  v.field("handRotationRight", handRotationRight);
  v.field("leftOffset", leftOffset);
  v.field("rightOffset", rightOffset);
  v.field("ball", ball);
}

EF_REGISTER_COMPONENT(Level61Hand);

}  // namespace everyfix
