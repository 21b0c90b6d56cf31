/*
 * Answers the spawner for one bubble: whether it may go, along which route, and what to restore
 * when it is back.
 */
#include "levels/Level41/Level41Bubbles.h"

#include "engine/fields.h"
#include "engine/render.h"
#include "levels/Level41/Level41.h"

namespace everyfix {

// `isFreeToSpawn` is off from onSpawned to onReturned, so a rising bubble is not sent again.
// Without a level only the bubble's own flags decide.
bool Level41Bubbles::maySpawn() const {
  return isFreeToSpawn && isFreeToEndSpawn && (!_script || _script->isFizzBubbles);
}

// A marker that is not set leaves the route's own value in place.
void Level41Bubbles::adjustRoute(ef::SpawnRoute& route) {
  if (initialPos) route.start = initialPos;
  if (finalPos) route.end = finalPos;
  if (minXPos) route.laneMin = minXPos;
  if (MaxXPos) route.laneMax = MaxXPos;
  route.axis = ef::SpawnAxis::Y;
  route.minTravelTime = minTravelTime;
  route.maxTravelTime = maxTravelTime;
}

void Level41Bubbles::onReturned(ef::Spawner&) {
  isFreeToSpawn = true;
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->setEnabled(true);
}

void Level41Bubbles::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("minXPos", minXPos);
  v.field("MaxXPos", MaxXPos);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("isFreeToSpawn", isFreeToSpawn);
  v.field("isFreeToEndSpawn", isFreeToEndSpawn);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
}

EF_REGISTER_COMPONENT(Level41Bubbles);

}  // namespace everyfix
