// Particle systems: a component that emits and moves small coloured quads, simulated in game time
// (game speed 0 freezes them) and drawn by the renderer from `particles()`.
//
//   auto* fx = obj->addComponent<ParticleSystem>(presets::sparks());
//   fx->play();
//   ... fx->stop();          // no new particles; those alive finish their lives
//
// Systems run in the animate phase of the ParticleSimulation system (add one to the engine;
// without it each system steps itself in lateUpdate). Each system draws from its own random
// generator, seeded from the engine's when it wakes (or from `seed`), so runs repeat exactly and
// particle effects never shift the game's own random numbers.
//
// Traps:
//  - Settings may change at any time; they apply to particles emitted afterwards.
//  - Particles emitted inside a frame are aged by the part of the frame after their emission
//    moment, so a stream looks the same whatever the frame rate.
//  - playOnAwake is decided at the first step, so code can change settings right after adding.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/particles/presets.h"
#include "engine/particles/settings.h"

namespace ef {

struct Particle {
  Vec2 position;  ///< world units (what the renderer draws)
  float size = 1;  ///< world units, full width, after the size-over-lifetime curve
  float rotation = 0;  ///< degrees, world
  Color color;  ///< after the colour-over-lifetime gradient
  float age = 0, lifetime = 1;  ///< seconds
  // Simulation state, in the system's simulation space.
  Vec2 simPosition, velocity;
  float startSize = 1, simRotation = 0, rotationSpeed = 0;
  Color startColor;
};

class ParticleSystem : public Component {
 public:
  EF_COMPONENT(ParticleSystem)
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings s) : settings_(std::move(s)) {}
  ~ParticleSystem() override;

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  /// Starts emitting from the beginning of a cycle, measured from now. Does nothing while
  /// already emitting. Particles still alive from before stay. A compound effect is a system
  /// with more systems on active objects below it: `withChildren` plays them all, as do `stop`
  /// and `clear`.
  void play(bool withChildren = true);
  /// Stops emitting; living particles finish their lives.
  void stop(bool withChildren = true);
  /// Removes every living particle (emission goes on if it was on).
  void clear(bool withChildren = true);
  /// Emits `count` particles at once, whether playing or not.
  void emit(int count);
  /// Emitting, or particles still alive (here, or in a system below with `withChildren`).
  bool isPlaying(bool withChildren = false) const;
  bool isEmitting() const { return emitting_; }
  /// Seconds into the current emission cycle.
  float time() const { return static_cast<float>(cycleTime_); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Reseeds this system's generator (0 = take a seed from the engine's generator).
  void setSeed(uint64_t seed);

  /// Advances by the game time since the last step (the system calls it).
  void step();

  void fields(FieldVisitor& v) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  template <class F>
  void eachBelow(F fn) const;
  void simulate(float dt);
  void emitWindow(double from, double to, double frameEnd);
  void spawn(float age);
  struct Frame {  // simulation space to world
    Affine toWorld{};
    float rotation = 0;
  };
  Frame frame() const;
  void simulateOne(Particle& p, float dt, Vec2 gravity) const;
  void updateDerived(Particle& p, const Frame& f) const;
  Vec2 gravity() const;
  Clock* clock() const;

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  Random random_;
  int seed_ = 0;
  bool seeded_ = false;
  bool emitting_ = false;
  bool awakePending_ = false;
  bool played_ = false;
  bool inSystem_ = false;
  double cycleTime_ = 0;  // seconds into the current cycle
  double rateDebt_ = 0;   // fraction of a particle owed by rate emission
  double lastTime_ = 0;
  double emitFrom_ = -1;  // moment play() was called since the last step, -1 when not
};

/// Steps every enabled particle system once per frame, in the animate phase.
class ParticleSimulation : public System {
 public:
  void animate(Engine& e) override;
  /// For the particle system itself: joins or leaves the list to step.
  void add(ParticleSystem* p);
  void remove(ParticleSystem* p);

 private:
  std::vector<ParticleSystem*> systems_;
  bool iterating_ = false;
};

}  // namespace ef
