/*
 * Turns the finger's moves on one ring into calls on the level. The drag keeps is_draging up to
 * date, the release passes its last value to RingReleased, and for a real pull the level calls
 * back into fall().
 */
#include "levels/Level34/Level34WeightRing.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level34/Level34.h"

namespace everyfix {

void Level34WeightRing::start() {
  Draggable::start();
  initialPoss = object().position();
}

void Level34WeightRing::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable || fallen_ || !_script || _script->ended()) return;
  Level::vibrate(VibrationType::rigid);
  _script->RingPressed();
  // Cleared so that a tap with no drag after it is released as not pulled off.
  is_draging = false;
  Draggable::onPointerDown(e);
}

void Level34WeightRing::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging()) return;
  Draggable::onPointerDrag(e);
  // Inside the dead zone the family has put it back exactly on its place.
  is_draging = pastDeadZone();
  if (_script) {
    _script->isLeft = isLeftRing();
    _script->isPicked = true;
  }
}

void Level34WeightRing::onPointerUp(const ef::PointerEvent& e) {
  // Read before the base class handles the release, which ends the drag.
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held || !_script) return;
  const bool pulledOff = is_draging;
  is_draging = false;
  _script->RingReleased(*this, pulledOff);
}

void Level34WeightRing::fall(float floorY) {
  fallen_ = true;
  is_dragable = false;
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
  auto& random = ef::Engine::current().random();
  // At the default times the spin lasts 0.6 to 1.0 s, so it is over by the time the 1.0 s fall
  // ends.
  ef::tween::localRotate(&object(), random.range(-360.0f, 360.0f), random.range(minTravelTime, maxTravelTime))
      .rotateMode(ef::RotateMode::Beyond360);
  ef::Object* self = &object();
  ef::tween::moveY(self, floorY, fallTime).onComplete([self] { self->setActive(false); });
}

void Level34WeightRing::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("id", id);
  v.field("initialPoss", initialPoss);
  v.field("is_draging", is_draging);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("fallTime", fallTime);
  v.field("offset", offset);
}

EF_REGISTER_COMPONENT(Level34WeightRing);

}  // namespace everyfix
