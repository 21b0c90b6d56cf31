/*
 * Plays the ending as one timed coroutine: the fever cools, the thermometer and bandage slide out,
 * the happy girl replaces the sick one, and the level is cleared about 4 s after
 * MoveOutThermometer() is called.
 */
#include "levels/Level70/Level70.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level70::MoveOutThermometer() {
  // Lets one call through; a repeated one would run a second ending over the first.
  if (!endOnce()) return;
  startSequence(ending());
}

ef::Sequence Level70::ending() {
  co_await ef::wait(0.5);
  // The fever goes down: both columns sink together while the blue one comes in over the red.
  if (redImg) ef::tween::fill(redImg, kCooledFill, 1.0);
  if (blueImg) {
    ef::tween::fill(blueImg, kCooledFill, 1.0);
    ef::tween::fade(blueImg, 1.0f, 1.0);
  }
  playSound(coolSound);
  // The cooling tweens are not awaited; this wait outlasts their 1 s by half a second.
  co_await ef::wait(1.5);

  if (thermometer && thermoOutPos) ef::tween::move(thermometer, thermoOutPos->position(), 0.5);
  if (bandage && bandageOutPos) ef::tween::move(bandage, bandageOutPos->position(), 0.5);
  // Matches the length of both moves, so the girls are swapped once the objects have arrived.
  co_await ef::wait(0.5);

  if (sickGirl) sickGirl->setActive(false);
  if (happyGirl) happyGirl->setActive(true);
  playSound(happySound);
  co_await ef::wait(1.5);
  levelCleared();
}

void Level70::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("sickGirl", sickGirl);
  v.field("happyGirl", happyGirl);
  v.field("thermometer", thermometer);
  v.field("thermoOutPos", thermoOutPos);
  v.field("bandage", bandage);
  v.field("bandageOutPos", bandageOutPos);
  v.field("redImg", redImg);
  v.field("blueImg", blueImg);
  v.field("coolSound", coolSound);
  v.field("happySound", happySound);
}

EF_REGISTER_LEVEL(Level70);

}  // namespace everyfix
