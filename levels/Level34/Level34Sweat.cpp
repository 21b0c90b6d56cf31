/*
 * Gives one pooled drop its route and keeps isFreeToSpawn in step with the spawner: onSpawned
 * clears it, onReturned sets it, and maySpawn answers from it.
 */
#include "levels/Level34/Level34Sweat.h"

#include "engine/fields.h"
#include "engine/render.h"

namespace everyfix {

void Level34Sweat::awake() {
  // A spawner set in the scene data wins over the one found above.
  if (!spawner) spawner = object().getComponentInParent<ef::Spawner>();
}

void Level34Sweat::Spawn() {
  if (!isFreeToSpawn || !spawner) return;
  spawner->spawn(object());
}

void Level34Sweat::adjustRoute(ef::SpawnRoute& route) {
  route.start = initialPos;
  route.end = finalPos;
  // The drop travels along y, so the two lane markers bound its x.
  route.laneMin = minXPos;
  route.laneMax = MaxXPos;
  route.axis = ef::SpawnAxis::Y;
  route.minTravelTime = minTravelTime;
  route.maxTravelTime = maxTravelTime;
}

void Level34Sweat::ResetSweat() {
  if (spawner && spawner->isLive(object())) {
    spawner->giveBack(object());  // parks it, and onReturned finishes the reset
    return;
  }
  // A drop that is not live gets no onReturned call from here, so it is moved, hidden and freed by
  // hand.
  if (initialPos) object().setPosition(initialPos->position());
  object().setActive(false);
  isFreeToSpawn = true;
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->setEnabled(true);
}

void Level34Sweat::onReturned(ef::Spawner&) {
  isFreeToSpawn = true;
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->setEnabled(true);
}

void Level34Sweat::fields(ef::FieldVisitor& v) {
  v.field("minXPos", minXPos);
  v.field("MaxXPos", MaxXPos);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("spawner", spawner);
  v.field("isFreeToSpawn", isFreeToSpawn);
  v.field("isFreeToEndSpawn", isFreeToEndSpawn);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
}

EF_REGISTER_COMPONENT(Level34Sweat);

}  // namespace everyfix
