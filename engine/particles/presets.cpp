// The stock effects. Sized for the portrait screen: 10 world units tall, about 5.6 wide.
#include "engine/particles/presets.h"

#include "engine/particles.h"

namespace ef {

namespace {

/// Full colour for most of the life, then fading out.
Gradient fadeOut(float from = 0.7f) {
  // White keys leave the start colour as it is, and only the alpha falls after `from`. With 0.7, t
  // = 0.85 lies halfway to the last key and gives alpha 0.5. Keep `from` within 0..1 so the keys
  // stay in ascending order.
  return {{{0, Color::white()}, {from, Color::white()}, {1, {1, 1, 1, 0}}}};
}

ParticleSettings oneShot(float duration, int count) {
  ParticleSettings s;
  s.duration = duration;
  s.looping = false;
  s.playOnAwake = false;
  // The default rate of 10 per second would add a trickle beside the burst, so it is switched off
  // and all particles come at time 0.
  s.rateOverTime = 0;
  s.bursts = {{0, count}};
  s.space = SimulationSpace::World;
  return s;
}

}  // namespace

namespace presets {

ParticleSettings confettiBurst() {
  ParticleSettings s = oneShot(3, 80);
  s.maxParticles = 200;
  s.startLifetime = {2, 3};
  s.startSpeed = {5, 9};
  s.startSize = {0.12f, 0.22f};
  s.startRotation = {0, 360};
  s.rotationSpeed = {-360, 360};
  // A palette that is not empty wins over the two blend colours, so each flake takes one of these
  // six and never a mixture.
  s.startColor.palette = {Color::hex(0xff4d6d), Color::hex(0xffd23f), Color::hex(0x3bceac),
                          Color::hex(0x4d96ff), Color::hex(0xb15eff), Color::hex(0xff8c42)};
  s.gravityModifier = 0.5f;
  s.drag = 1.2f;
  s.angle = 35;
  s.radius = 0.3f;
  s.colorOverLifetime = fadeOut(0.8f);
  s.sortingOrder = 100;
  return s;
}

ParticleSettings sparks() {
  ParticleSettings s = oneShot(0.5f, 25);
  s.startLifetime = {0.25f, 0.5f};
  s.startSpeed = {3, 7};
  s.startSize = {0.05f, 0.1f};
  s.startColor = {Color::hex(0xfff3a0), Color::hex(0xff9a1f)};
  s.gravityModifier = 1;
  s.angle = 60;
  s.colorOverLifetime = fadeOut(0.5f);
  // A spark 0.1 wide at birth shrinks to 0.02 by the end of its life.
  s.sizeOverLifetime = {{{0, 1}, {1, 0.2f}}};
  s.sortingOrder = 50;
  return s;
}

ParticleSettings dustPuff() {
  ParticleSettings s = oneShot(0.6f, 14);
  s.startLifetime = {0.6f, 1.0f};
  s.startSpeed = {0.5f, 1.5f};
  s.startSize = {0.3f, 0.6f};
  s.startRotation = {0, 360};
  s.rotationSpeed = {-45, 45};
  // Both ends share alpha 0.6, so the random blend changes the tint but not the opacity.
  s.startColor = {{0.72f, 0.68f, 0.62f, 0.6f}, {0.85f, 0.82f, 0.78f, 0.6f}};
  s.drag = 2;
  s.shape = EmitterShape::Circle;
  s.radius = 0.2f;
  s.arc = 180;  // the upper half: dust does not go into the floor
  s.colorOverLifetime = fadeOut(0.3f);
  s.sizeOverLifetime = {{{0, 0.6f}, {1, 1.4f}}};
  s.sortingOrder = 50;
  return s;
}

ParticleSettings splash() {
  ParticleSettings s = oneShot(0.5f, 30);
  s.startLifetime = {0.5f, 0.9f};
  s.startSpeed = {3, 6};
  s.startSize = {0.08f, 0.16f};
  s.startColor = {Color::hex(0xbfe9ff), Color::hex(0x5ab8f0)};
  s.gravityModifier = 1.2f;
  s.angle = 40;
  s.radius = 0.15f;
  s.colorOverLifetime = fadeOut(0.6f);
  s.sortingOrder = 50;
  return s;
}

ParticleSettings smoke() {
  ParticleSettings s;
  s.duration = 5;
  s.looping = true;
  s.rateOverTime = 8;
  s.startLifetime = {2, 3};
  s.startSpeed = {0.4f, 0.8f};
  s.startSize = {0.4f, 0.7f};
  s.startRotation = {0, 360};
  s.rotationSpeed = {-30, 30};
  s.startColor = {{0.45f, 0.45f, 0.45f, 0.5f}, {0.6f, 0.6f, 0.6f, 0.5f}};
  s.angle = 10;
  s.radius = 0.1f;
  s.space = SimulationSpace::World;
  // Puffs fade in over the first fifth of their life, 0.4 s for a 2 s puff, so they do not pop
  // into view at the emitter.
  s.colorOverLifetime = {{{0, {1, 1, 1, 0}}, {0.2f, Color::white()}, {1, {1, 1, 1, 0}}}};
  s.sizeOverLifetime = {{{0, 0.5f}, {1, 1.8f}}};
  s.sortingOrder = 40;
  return s;
}

}  // namespace presets

ParticleSystem* spawnEffect(Scene& scene, Vec2 at, ParticleSettings s, Object* parent) {
  Object* o = scene.create("Effect", parent);
  o->setPosition(at);
  // `s` is this call's own copy, so forcing these two flags leaves the caller's settings alone.
  // Since the object is destroyed when the effect is done, the returned pointer must not be kept
  // past that point.
  s.destroyWhenDone = true;
  s.playOnAwake = false;
  auto* ps = o->addComponent<ParticleSystem>(std::move(s));
  ps->play();
  return ps;
}

}  // namespace ef
