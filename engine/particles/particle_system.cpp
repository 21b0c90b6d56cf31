// Particle emission and simulation.
#include <algorithm>
#include <cmath>

#include "engine/particles.h"

namespace ef {

// Each step first ages the living particles, then walks the elapsed time through emission cycles,
// giving every new particle the age it would have reached by the end of the frame. Motion is kept
// in simulation space, and the world-space values for drawing are derived from it afterwards.
// Stepping comes from the shared simulation's list when the component could join it on enabling,
// otherwise from its own late update. Play, stop and enabling mostly set flags and moments that
// the next step reads.
EF_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;   // world units per second², as the physics world uses
constexpr int kMaxCyclesPerStep = 1000;  // a hitch over a tiny looping duration cannot stall the frame
}  // namespace

ParticleSystem::~ParticleSystem() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<ParticleSimulation>()) s->remove(this);
}

// Prefers the engine of the component's own scene and falls back to the current one. With neither
// it returns null, and a step then does nothing.
Clock* ParticleSystem::clock() const {
  if (gameObject() && scene().engine()) return &scene().engine()->clock();
  return Engine::hasCurrent() ? &Engine::current().clock() : nullptr;
}

void ParticleSystem::setSeed(uint64_t seed) {
  seed_ = static_cast<int>(seed);
  if (seed != 0) {
    random_.seed(seed);
    seeded_ = true;
  } else {
    seeded_ = false;
  }
}

// Takes the seed from the field if nonzero, then from the engine's generator, then the constant 1.
// Emitting and stepping call this too when no seed is set yet; the flag keeps a later call from
// restarting the sequence.
void ParticleSystem::awake() {
  if (!seeded_) {
    uint64_t s = seed_ != 0 ? static_cast<uint64_t>(seed_)
                            : (Engine::hasCurrent() ? Engine::current().random().generator()() : 1);
    random_.seed(s);
    seeded_ = true;
  }
}

template <class F>
void ParticleSystem::eachBelow(F fn) const {
  if (!gameObject()) return;
  for (Object* child : object().children())
    for (ParticleSystem* p : child->getComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::play(bool withChildren) {
  // Runs before the early return, so systems below start even when this one is already emitting.
  // They get false because the walk already reaches the deeper ones.
  if (withChildren) eachBelow([](ParticleSystem& p) { p.play(false); });
  if (emitting_) return;
  Clock* c = clock();
  emitFrom_ = c ? c->now() : 0;  // the cycle starts now, even in the middle of a frame
  emitting_ = true;
  played_ = true;
  awakePending_ = false;
  cycleTime_ = 0;
  rateDebt_ = 0;
}

void ParticleSystem::stop(bool withChildren) {
  if (withChildren) eachBelow([](ParticleSystem& p) { p.stop(false); });
  emitting_ = false;
  // A stop before the first step also cancels a pending play on awake.
  awakePending_ = false;
}

void ParticleSystem::clear(bool withChildren) {
  if (withChildren) eachBelow([](ParticleSystem& p) { p.clear(false); });
  particles_.clear();
}

bool ParticleSystem::isPlaying(bool withChildren) const {
  bool alive = emitting_ || !particles_.empty();
  if (withChildren) eachBelow([&](ParticleSystem& p) { alive = alive || p.isPlaying(false); });
  return alive;
}

void ParticleSystem::emit(int count) {
  if (!seeded_) awake();
  for (int i = 0; i < count; ++i) spawn(0);
  played_ = true;
}

void ParticleSystem::spawn(float age) {
  const auto& s = settings_;
  if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
  Particle p;
  // The floor keeps the age / lifetime division in updateDerived away from zero.
  p.lifetime = std::max(1e-4f, s.startLifetime.sample(random_));
  Vec2 pos, dir{0, 1};
  switch (s.shape) {
    case EmitterShape::Cone: {
      pos = {s.radius > 0 ? random_.range(-s.radius, s.radius) : 0.0f, 0};
      float a = (s.angle > 0 ? random_.range(-s.angle, s.angle) : 0.0f) * kDegToRad;
      // Angle 0 points along +y and positive angles lean towards -x.
      dir = {-std::sin(a), std::cos(a)};
      break;
    }
    case EmitterShape::Circle: {
      float th = random_.range(0.0f, s.arc) * kDegToRad;
      // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
      // radius, a circle holding a quarter of the disc.
      float r = s.fromEdge ? s.radius : s.radius * std::sqrt(random_.value());
      dir = {std::cos(th), std::sin(th)};
      pos = dir * r;
      break;
    }
    case EmitterShape::Box:
      pos = {random_.range(-s.boxSize.x / 2, s.boxSize.x / 2), random_.range(-s.boxSize.y / 2, s.boxSize.y / 2)};
      break;
  }
  float speed = s.startSpeed.sample(random_);
  p.startSize = s.startSize.sample(random_);
  p.simRotation = s.startRotation.sample(random_);
  p.rotationSpeed = s.rotationSpeed.sample(random_);
  p.startColor = s.startColor.sample(random_);
  if (s.space == SimulationSpace::World && gameObject()) {
    const Affine& m = object().localToWorld();
    pos = m.apply(pos);
    // Normalized so that the object's scale does not change the start speed.
    dir = m.applyVector(dir).normalized();
    p.simRotation += object().rotation();
  }
  p.simPosition = pos;
  p.velocity = dir * speed;
  if (age >= p.lifetime) return;  // born and gone within this frame
  particles_.push_back(p);
  Particle& q = particles_.back();
  if (age > 0) simulateOne(q, age, gravity());
  updateDerived(q, frame());
}

Vec2 ParticleSystem::gravity() const {
  Vec2 g{0, -kGravity * settings_.gravityModifier};
  // Turns the world's downward pull into local axes, so particles of a rotated object still fall
  // down in the world.
  if (settings_.space == SimulationSpace::Local && gameObject()) g = object().worldToLocal().applyVector(g);
  return g;
}

void ParticleSystem::simulateOne(Particle& p, float dt, Vec2 g) const {
  p.age += dt;
  p.velocity += g * dt;
  // Clamped so that strong drag stops a particle instead of reversing it: drag 5 over 0.3 s would
  // give a factor of -0.5.
  if (settings_.drag > 0) p.velocity *= std::max(0.0f, 1 - settings_.drag * dt);
  p.simPosition += p.velocity * dt;
  p.simRotation += p.rotationSpeed * dt;
}

ParticleSystem::Frame ParticleSystem::frame() const {
  if (settings_.space == SimulationSpace::Local && gameObject()) return {object().localToWorld(), object().rotation()};
  return {};
}

void ParticleSystem::updateDerived(Particle& p, const Frame& f) const {
  float t = clamp01(p.age / p.lifetime);
  p.color = p.startColor * settings_.colorOverLifetime.evaluate(t);
  p.size = p.startSize * settings_.sizeOverLifetime.evaluate(t);
  p.position = f.toWorld.apply(p.simPosition);
  p.rotation = p.simRotation + f.rotation;
}

void ParticleSystem::simulate(float dt) {
  if (dt > 0) {
    const Vec2 g = gravity();
    for (auto& p : particles_) simulateOne(p, dt, g);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
  }
  // Refreshed even when no time passed, so local-space particles follow an object moved while the
  // game is frozen.
  const Frame f = frame();
  for (auto& p : particles_) updateDerived(p, f);
}

void ParticleSystem::emitWindow(double from, double to, double after) {
  // Particles born at cycle time x are aged by the rest of the window plus what follows it.
  for (auto& b : settings_.bursts)
    for (int i = 0; i < std::max(1, b.cycles); ++i) {
      double bt = b.time + i * b.interval;
      // Half-open, so a burst on the border of two windows fires only in the later one.
      if (bt >= from && bt < to)
        for (int n = 0; n < b.count; ++n) spawn(static_cast<float>(to - bt + after));
    }
  const double rate = settings_.rateOverTime;
  if (rate <= 0) return;
  const double debt = rateDebt_;
  rateDebt_ += rate * (to - from);
  const int n = static_cast<int>(std::floor(rateDebt_));
  for (int j = 1; j <= n; ++j) {
    // The debt carried in brings the first birth forward. With rate 10, debt 0.4 and a window from
    // 0 to 0.1, the sum is 1.4: one particle is born at 0.06, aged 0.04 plus what follows, and 0.4
    // carries over.
    double born = from + (j - debt) / rate;
    spawn(static_cast<float>(std::max(0.0, to - born) + after));
  }
  rateDebt_ -= n;
}

void ParticleSystem::step() {
  Clock* c = clock();
  if (!c) return;
  if (!seeded_) awake();
  const double now = c->now();
  double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  if (awakePending_) {
    awakePending_ = false;
    if (settings_.playOnAwake && !emitting_) {
      emitting_ = played_ = true;
      cycleTime_ = rateDebt_ = 0;
    }
  }
  // Must precede emission: new particles already get their age in spawn and would otherwise be
  // aged twice.
  simulate(static_cast<float>(dt));
  // After a play() call only the time since that call emits, not the whole frame.
  double left = emitFrom_ >= 0 ? std::clamp(now - emitFrom_, 0.0, dt) : dt;
  emitFrom_ = -1;
  // Each pass covers at most the rest of one cycle. A 0.5 s step over a looping 0.2 s duration
  // gives windows of 0.2, 0.2 and 0.1, with 0.3, 0.1 and 0 left to age their particles.
  for (int cycles = 0; emitting_ && left > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
    const double dur = std::max(1e-3f, settings_.duration);
    const double span = std::min(left, dur - cycleTime_);
    left -= span;
    emitWindow(cycleTime_, cycleTime_ + span, left);
    cycleTime_ += span;
    if (cycleTime_ >= dur - 1e-9) {
      if (settings_.looping) cycleTime_ = 0;
      else emitting_ = false;
    }
  }
  // Waits until something has played, so an idle system is not destroyed before its start, and
  // until the systems below have finished too.
  if (settings_.destroyWhenDone && played_ && !isPlaying(true) && !object().destroying())
    scene().destroy(gameObject());
}

// --- lifecycle -------------------------------------------------------------------------------

void ParticleSystem::onEnable() {
  Clock* c = clock();
  // Time spent disabled is skipped instead of being simulated in one jump.
  lastTime_ = c ? c->now() : 0;
  awakePending_ = true;
  if (Engine::hasCurrent())
    if (auto* s = Engine::current().system<ParticleSimulation>()) {
      s->add(this);
      inSystem_ = true;
    }
}

void ParticleSystem::onDisable() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<ParticleSimulation>()) s->remove(this);
  inSystem_ = false;
}

void ParticleSystem::lateUpdate() {
  if (!inSystem_) step();
}

// --- system ----------------------------------------------------------------------------------

void ParticleSimulation::add(ParticleSystem* p) {
  if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void ParticleSimulation::remove(ParticleSystem* p) {
  auto it = std::find(systems_.begin(), systems_.end(), p);
  if (it == systems_.end()) return;
  // Erasing here would shift the entries under the running loop, so the slot is emptied and
  // animate sweeps it out afterwards.
  if (iterating_) *it = nullptr;
  else systems_.erase(it);
}

void ParticleSimulation::animate(Engine&) {
  iterating_ = true;
  // Count fixed up front and access by index: a step may add systems, which can reallocate the
  // list, and those wait for the next frame.
  const size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i)
    if (ParticleSystem* p = systems_[i]) p->step();
  iterating_ = false;
  systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
}

}  // namespace ef
