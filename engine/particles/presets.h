// Ready-made particle effects for levels and the interface. Each returns settings to adjust and
// hand to a ParticleSystem; the one-shot ones do not play on awake, so call play() (or use
// `spawnEffect`, which plays at once and cleans up after itself).
#pragma once

#include "engine/math.h"
#include "engine/particles/settings.h"

namespace ef {

class Object;
class Scene;
class ParticleSystem;

namespace presets {

/// Completion confetti: one burst of 80 bright flakes that flutter down, about 3 s.
ParticleSettings confettiBurst();
/// Short hot sparks thrown up and falling fast (hammer strikes, breaking glass): 0.5 s.
ParticleSettings sparks();
/// A soft grey puff that spreads out and fades (a landing brick, a shoe on the floor).
ParticleSettings dustPuff();
/// Water drops flung up and out that fall back (a splash, spray).
ParticleSettings splash();
/// A slow rising smoke column; loops until stopped.
ParticleSettings smoke();

}  // namespace presets

/// Creates an object at world position `at` (under `parent` when given) carrying a particle
/// system with `s`, plays it, and destroys the object once its particles are gone (unless the
/// effect loops: stop it, and it goes when the last particle dies).
ParticleSystem* spawnEffect(Scene& scene, Vec2 at, ParticleSettings s, Object* parent = nullptr);

}  // namespace ef
