/*
 * Turns the grip's sideways movement into the tap's isBeingDrag flag. A press rearms the tap and
 * resets lastPos, update() compares each new position with it, and either letting go or an expired
 * grace calls ReleaseCallback().
 */
#include "levels/Level29/Level29TapDrag.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level29/Level29Tap.h"

namespace everyfix {

void Level29TapDrag::start() {
  Draggable::start();
  // Its grace and the tap's rates are set for 60 frames a second.
  if (ef::Engine::hasCurrent()) ef::Engine::current().clock().setTargetFrameRate(60);
  lastPos = object().position();
}

void Level29TapDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  lastPos = object().position();
  if (tap) tap->stopOnCompletion = false;
}

void Level29TapDrag::moveTowards(ef::Vec2 target) {
  ef::Object& o = object();
  const ef::Vec2 p = o.position();
  if (target.x != p.x) o.setPosition({target.x, p.y});
}

void Level29TapDrag::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  if (tap) tap->ReleaseCallback();
}

void Level29TapDrag::update() {
  if (!tap) return;
  const ef::Vec2 p = object().position();
  const float way = tap->IsLevelClear ? -1.0f : 1.0f;
  // lastPos advances only on effective moves, so with the tap open, going from 0.2 back to 0.1 and
  // up to 0.2 again counts for nothing until x passes 0.2.
  if ((p.x - lastPos.x) * way > kMoveEpsilon) {
    tap->isBeingDrag = true;
    minTimeToOff = 0.5f;
    lastPos = p;
    return;
  }
  if (minTimeToOff > 0) minTimeToOff -= 2 * ef::Time::deltaTime();
  // Testing isBeingDrag keeps an idle grip from calling ReleaseCallback() every frame.
  if (minTimeToOff <= 0 && tap->isBeingDrag) tap->ReleaseCallback();
}

void Level29TapDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("tap", tap);
  v.field("offset", offset);
  v.field("lastPos", lastPos);
  v.field("minTimeToOff", minTimeToOff);
}

EF_REGISTER_COMPONENT(Level29TapDrag);

}  // namespace everyfix
