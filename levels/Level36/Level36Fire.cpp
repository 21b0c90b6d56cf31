/*
 * Runs two independent sequences for a flame: a flicker on the picture and regrowth on its parent
 * object. They scale different objects, so flickering never disturbs the size the jet works on.
 * The jet's events switch regrowth on and off through `regrow()` and `holdBack()`, until
 * `putOut()` blocks it.
 */
#include "levels/Level36/Level36Fire.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level36Fire::start() {
  if (fireSound && Level::canPlaySounds()) fireSound->play();
  startSequence(Flicker());
}

ef::Sequence Level36Fire::Flicker() {
  ef::Object* picture = &object();
  const double phase = flickerSpeed * 0.5;
  for (;;) {
    co_await ef::tween::scale(picture, maxScale, phase).finished();
    // Not awaited, so the fade runs alongside the shrink. At `flickerSpeed` 0.5 a phase is 0.25 s
    // and a cycle about 0.75 s.
    ef::tween::fade(picture, minAlpha, phase);
    co_await ef::tween::scale(picture, minScale, phase).finished();
    co_await ef::tween::fade(picture, maxAlpha, phase).finished();
  }
}

ef::Sequence Level36Fire::ResizingFire(ef::Object* fire) {
  ef::Random& random = ef::Engine::current().random();
  // Tested before each step: y 0.97 grows to 0.99, then the loop ends.
  while (isResizeFire && !out_ && fire && fire->localScale().y <= kFullScale) {
    fire->setLocalScale(fire->localScale() + ef::Vec2{kGrowStep, kGrowStep});
    co_await ef::wait(random.range(minFireTime, maxFireTime));
  }
}

void Level36Fire::regrow() {
  if (out_) return;
  isResizeFire = true;
  if (regrowth_.running()) return;
  regrowth_ = startSequence(ResizingFire(flameObject()));
}

void Level36Fire::holdBack() {
  isResizeFire = false;
  regrowth_.stop();
}

void Level36Fire::putOut() {
  // Set first, so a later `regrow()` returns at once.
  out_ = true;
  holdBack();
  if (fireSound) fireSound->stop();
}

void Level36Fire::fields(ef::FieldVisitor& v) {
  v.field("flickerSpeed", flickerSpeed);
  v.field("maxScale", maxScale);
  v.field("minScale", minScale);
  v.field("minAlpha", minAlpha);
  v.field("maxAlpha", maxAlpha);
  v.field("fireSound", fireSound);
  v.field("minFireTime", minFireTime);
  v.field("maxFireTime", maxFireTime);
  v.field("isResizeFire", isResizeFire);
}

EF_REGISTER_COMPONENT(Level36Fire);

}  // namespace everyfix
