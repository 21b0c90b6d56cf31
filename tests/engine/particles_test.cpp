// Particle systems: emission counts, lifetimes, stop and freeze, motion, determinism, presets,
// and the scene-text fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/fields.h"
#include "engine/particles.h"

using namespace ef;

namespace {

// Steps particle systems through a real engine at chosen frame sizes and compares counts,
// positions, colours and play states with values worked out by hand. Most tests take quiet
// settings from still() or burst(), switch on the one feature they study, and hand them to a Rig,
// whose engine already has the simulation added. They then call play() or emit(), advance the
// clock with run() or frame(), and read the particles back. Later tests build their own engine, to
// control the seed, to leave the simulation out, or to watch effects destroy themselves.
struct Rig {
  Engine e;
  Object* obj;
  ParticleSystem* ps;
  explicit Rig(ParticleSettings s) {
    e.addSystem(std::make_unique<ParticleSimulation>());
    obj = e.scene().create("Emitter");
    ps = obj->addComponent<ParticleSystem>(std::move(s));
  }
};

// Emits nothing by itself and its particles do not move, so a test adds just the source it needs.
// The ten-second life outlasts the runs that keep the default, which makes the live count equal
// the number emitted.
ParticleSettings still(float lifetime = 10) {
  ParticleSettings s;
  s.playOnAwake = false;
  s.rateOverTime = 0;
  s.startLifetime = lifetime;
  s.startSpeed = 0;
  return s;
}

// One cycle of a second that does not loop, with `count` particles due `at` seconds into it.
ParticleSettings burst(float at, int count) {
  ParticleSettings s = still();
  s.looping = false;
  s.duration = 1;
  s.bursts = {{at, count}};
  return s;
}

// Sorted so that two runs can be compared whatever order their particles are stored in.
std::vector<float> sortedY(const ParticleSystem& ps) {
  std::vector<float> y;
  for (auto& p : ps.particles()) y.push_back(p.position.y);
  std::sort(y.begin(), y.end());
  return y;
}

}  // namespace

TEST(ParticleSystemTest, BurstEmitsExactlyItsCountWhateverTheFrameSize) {
  struct Case { float at; int count; int cycles; double dt; size_t expected; };
  const Case cases[] = {
      {0, 30, 1, 1.0 / 60, 30}, {0.5f, 30, 1, 0.3, 30}, {0.5f, 30, 1, 2.0, 30},  // one frame past everything
      {0.1f, 5, 4, 1.0 / 60, 20}, {0.1f, 5, 4, 0.7, 20},                        // repeated cycles
      {0, 500, 1, 0.1, 100},                                                    // held to maxParticles
  };
  for (auto& c : cases) {
    ParticleSettings s = burst(c.at, c.count);
    // With 4 cycles, a burst at 0.1 s repeats at 0.2, 0.3 and 0.4 s: 4 x 5 = 20, even when one 0.7
    // s frame spans them all.
    s.bursts[0].cycles = c.cycles;
    s.bursts[0].interval = 0.1f;
    s.maxParticles = 100;
    Rig r(s);
    r.ps->play();
    r.e.run(2.0, c.dt);
    EXPECT_EQ(r.ps->particleCount(), c.expected) << "at=" << c.at << " dt=" << c.dt;
  }
}

TEST(ParticleSystemTest, RateOverOneSecondGivesTheRateWithinOne) {
  for (float rate : {10.0f, 37.0f, 100.0f})
    for (double dt : {1.0 / 60, 1.0 / 30, 0.07, 0.25}) {
      ParticleSettings s = still();
      s.rateOverTime = rate;
      Rig r(s);
      r.ps->play();
      r.e.run(1.0, dt);  // whole frames: 0.07 s frames end at 1.05 s
      // The expected count uses the time really played: at 0.07 s a frame, a rate of 100 should
      // give about 105 particles, not 100.
      const double elapsed = r.e.clock().time();
      ASSERT_LT(elapsed, 1.06);
      // Particles are whole and rate times time may not be: 37 x 1.05 = 38.85, so a difference of
      // up to one is allowed.
      EXPECT_NEAR(static_cast<double>(r.ps->particleCount()), rate * elapsed, 1.0) << rate << " dt=" << dt;
    }
}

// A particle must be aged from its own moment of birth, not from the end of the frame that made
// it. At 0.25 s a frame two are born per frame, and they must still stand 1/8 apart.
TEST(ParticleSystemTest, StreamIsTheSameWhateverTheFrameRate) {
  std::vector<std::vector<float>> runs;
  // These steps are exact in binary, so each run ends at exactly 1 s and the eighth birth, due at
  // that very moment, is counted.
  for (double dt : {1.0 / 64, 0.125, 0.25}) {
    ParticleSettings s = still();
    s.rateOverTime = 8;
    s.startSpeed = 1;
    // No spread: at speed 1 straight up, a particle's height equals its age.
    s.angle = 0;
    Rig r(s);
    r.ps->play();
    r.e.run(1.0, dt);
    runs.push_back(sortedY(*r.ps));
  }
  ASSERT_EQ(runs[0].size(), 8u);
  for (auto& run : runs) {
    ASSERT_EQ(run.size(), runs[0].size());
    for (size_t i = 0; i < run.size(); ++i) EXPECT_NEAR(run[i], runs[0][i], 1e-4f);
  }
  EXPECT_NEAR(runs[0].back(), 0.875f, 1e-4f);  // the first one, born at 1/8 s
}

TEST(ParticleSystemTest, LifetimeEndsParticlesAndOneShotStopsPlaying) {
  Rig r(burst(0, 10));
  // Changed after the component was made but before play(), so the new lifetime applies to the
  // whole burst.
  r.ps->settings().startLifetime = 0.5f;
  r.ps->play();
  r.e.run(0.45, 0.05);
  EXPECT_EQ(r.ps->particleCount(), 10u);
  EXPECT_TRUE(r.ps->isPlaying());
  r.e.run(0.1, 0.05);
  EXPECT_EQ(r.ps->particleCount(), 0u);
  EXPECT_TRUE(r.ps->isEmitting());  // the one-second cycle is still running
  // Now 1.05 s in, past the cycle's end. isEmitting() follows the cycle, while isPlaying() also
  // stays true as long as particles live, so both are false only here.
  r.e.run(0.5, 0.05);
  EXPECT_FALSE(r.ps->isEmitting());
  EXPECT_FALSE(r.ps->isPlaying());
}

TEST(ParticleSystemTest, StopLetsParticlesFinishThenPlayRestartsTheCycle) {
  ParticleSettings s = still(1.0f);
  s.rateOverTime = 20;
  s.bursts = {{0, 3}};
  Rig r(s);
  r.ps->play();
  r.e.run(0.5, 0.125);
  const size_t alive = r.ps->particleCount();
  // 20 a second for 0.5 s gives 10, plus the burst of 3.
  EXPECT_EQ(alive, 13u);
  r.ps->stop();
  // The oldest particles are 0.8 s old after this, still short of their one-second life.
  r.e.run(0.3, 0.1);
  EXPECT_EQ(r.ps->particleCount(), alive);  // none born, none old enough to die yet
  EXPECT_FALSE(r.ps->isEmitting());
  EXPECT_TRUE(r.ps->isPlaying());
  // Ends 1.55 s after play(); the youngest particle, born by 0.5 s, is gone by 1.5 s.
  r.e.run(0.75, 0.05);
  EXPECT_EQ(r.ps->particleCount(), 0u);
  EXPECT_FALSE(r.ps->isPlaying());

  r.ps->play();
  r.ps->play();  // while emitting: nothing
  // 20 x 0.0625 = 1.25, so one from the rate; the burst of 3 makes it 4.
  r.e.frame(0.0625);
  EXPECT_EQ(r.ps->particleCount(), 4u);  // the burst at 0 again, plus one from the rate
  // clear() removes the particles but leaves the cycle running, unlike stop().
  r.ps->clear();
  EXPECT_EQ(r.ps->particleCount(), 0u);
  EXPECT_TRUE(r.ps->isEmitting());
}

TEST(ParticleSystemTest, GameSpeedZeroFreezesEverything) {
  ParticleSettings s = still();
  s.rateOverTime = 10;
  s.startSpeed = 1;
  s.bursts = {{0.5f, 5}};
  Rig r(s);
  r.ps->play();
  r.e.run(0.25, 0.125);
  auto before = sortedY(*r.ps);
  // 10 x 0.25 = 2.5 gives two; the burst at 0.5 s is not due yet.
  ASSERT_EQ(before.size(), 2u);
  r.e.clock().setTimeScale(0);
  // Frames still run but game time stands still. At normal speed these two seconds would add 20
  // particles and set off the burst.
  r.e.run(2.0, 0.1);
  EXPECT_EQ(sortedY(*r.ps), before);
  EXPECT_FLOAT_EQ(r.ps->time(), 0.25f);
  r.e.clock().setTimeScale(1);
  // Resumes at 0.25 s and ends at 0.625 s, so the rate's total is 6 and the burst falls inside the
  // span.
  r.e.run(0.375, 0.125);
  EXPECT_EQ(r.ps->particleCount(), 11u);  // 6 from the rate and the burst of 5
}

TEST(ParticleSystemTest, MotionShapesAndSimulationSpace) {
  ParticleSettings s = still();
  s.startSpeed = 2;
  s.angle = 0;
  s.gravityModifier = 1;
  Rig r(s);
  r.obj->setPosition({1, 1});
  r.obj->setRotation(90);  // up is now -x
  // emit() needs no play(): the particle is made at once and still moves and ages in the frames
  // that follow.
  r.ps->emit(1);
  r.e.run(0.5, 0.05);
  ASSERT_EQ(r.ps->particleCount(), 1u);
  // Local space: gravity pulls towards world down, expressed in the emitter's frame.
  Vec2 p = r.ps->particles()[0].position;
  EXPECT_NEAR(p.x, 1 - 2 * 0.5f, 1e-3f);
  // Free fall over 0.5 s is 0.5 x 9.81 x 0.25 = 1.23 units; the factor 0.9 leaves room for the
  // error of 0.05 s steps.
  EXPECT_LT(p.y, 1 - 0.5f * 9.81f * 0.25f * 0.9f);
  r.obj->setPosition({4, 1});
  // A frame of no length adds no motion of the particle's own, so the whole shift of 3 comes from
  // the emitter.
  r.e.frame(0);
  EXPECT_NEAR(r.ps->particles()[0].position.x, p.x + 3, 1e-4f);  // rides along

  ParticleSettings w = still();
  w.space = SimulationSpace::World;
  w.shape = EmitterShape::Circle;
  w.radius = 0.5f;
  w.fromEdge = true;
  Rig rw(w);
  rw.ps->emit(20);
  for (auto& q : rw.ps->particles()) EXPECT_NEAR(q.position.length(), 0.5f, 1e-4f);
  // In world space the emitter's move must not carry the particles along: they stay 0.5 from the
  // origin, where they were born.
  rw.obj->setPosition({3, 0});
  rw.e.frame(0.1);
  for (auto& q : rw.ps->particles()) EXPECT_NEAR(q.position.length(), 0.5f, 1e-4f);  // stays put
}

TEST(ParticleSystemTest, ColourAndSizeFollowTheirLifetimeKeys) {
  ParticleSettings s = still(2);
  s.startColor = Color{1, 0.5f, 1, 1};
  s.startSize = 0.4f;
  s.colorOverLifetime = {{{0, Color::white()}, {1, {0, 1, 1, 0}}}};
  s.sizeOverLifetime = {{{0, 1}, {1, 0}}};
  Rig r(s);
  r.ps->emit(1);
  // Halfway through a two-second life both curves are at 0.5, and their values multiply the
  // starting ones: red 1 x 0.5, green 0.5 x 1, size 0.4 x 0.5 = 0.2.
  r.e.run(1.0, 0.25);
  const Particle& p = r.ps->particles()[0];
  EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.size, 0.2f, 1e-5f);
}

TEST(ParticleSystemTest, SameSeedRepeatsAndTheGameRandomStreamIsUntouched) {
  auto runOnce = [](uint64_t seed, float* nextGameRandom) {
    Engine e;
    // Seeded before the particle system exists, because that system takes its own seed from this
    // stream.
    e.random().seed(seed);
    e.addSystem(std::make_unique<ParticleSimulation>());
    auto* ps = e.scene().create("fx")->addComponent<ParticleSystem>(presets::confettiBurst());
    ps->play();
    e.run(0.5, 1.0 / 60);
    *nextGameRandom = e.random().value();
    return sortedY(*ps);
  };
  float g1, g2, g3;
  auto a = runOnce(7, &g1), b = runOnce(7, &g2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g1, g2);
  // A second generator with the same seed stands in for the game's. After one skipped draw its
  // next value must match, which shows that hundreds of frames' worth of particle draws would not
  // shift game randomness.
  Random ref(7);
  ref.generator()();  // the one draw that seeded the particle system
  EXPECT_EQ(g1, ref.value());
  EXPECT_NE(runOnce(8, &g3), a);
}

TEST(ParticleSystemTest, PlayOnAwakeIsDecidedAtTheFirstStep) {
  ParticleSettings s;
  s.rateOverTime = 10;
  Engine e;  // no ParticleSimulation: systems step themselves
  auto* on = e.scene().create("on")->addComponent<ParticleSystem>(s);
  auto* off = e.scene().create("off")->addComponent<ParticleSystem>(s);
  // Switched off after the component was added and before any frame; it must still count, so the
  // choice cannot be made on adding.
  off->settings().playOnAwake = false;
  e.run(0.55, 0.05);
  EXPECT_EQ(on->particleCount(), 5u);
  EXPECT_EQ(off->particleCount(), 0u);
  EXPECT_FALSE(off->isPlaying());
}

TEST(ParticleSystemTest, PresetEffectsPlayAndCleanUpAfterThemselves) {
  for (auto make : {presets::confettiBurst, presets::sparks, presets::dustPuff, presets::splash}) {
    Engine e;
    e.addSystem(std::make_unique<ParticleSimulation>());
    // The Ref turns false when the component is destroyed, so it can still be tested after the
    // effect has removed itself.
    Ref<ParticleSystem> fx = spawnEffect(e.scene(), {0, 2}, make());
    e.frame(1.0 / 60);
    ASSERT_TRUE(fx);
    EXPECT_EQ(static_cast<int>(fx->particleCount()), make().bursts.at(0).count);
    e.run(6.0, 1.0 / 60);
    EXPECT_FALSE(fx) << "effect object left behind";
  }
  Engine e;
  e.addSystem(std::make_unique<ParticleSimulation>());
  Ref<ParticleSystem> smoke = spawnEffect(e.scene(), {0, 0}, presets::smoke());
  e.run(8.0, 1.0 / 60);
  ASSERT_TRUE(smoke);  // loops until stopped
  EXPECT_GT(smoke->particleCount(), 10u);
  smoke->stop();
  // No new smoke is born after stop(); four seconds are enough for the rest to fade and the object
  // to go.
  e.run(4.0, 1.0 / 60);
  EXPECT_FALSE(smoke);
}

namespace {
// Sees only the text-coded fields.
struct CustomFields : FieldVisitor {
  using FieldVisitor::field;
  // The setters found by fields(), by field name; calling one writes into the visited component's
  // settings.
  std::map<std::string, CustomSlot> slots;
  std::vector<CustomSlot> bursts;
  void field(const char*, bool&) override {}
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Color&) override {}
  void field(const char*, Object*&) override {}
  void componentField(const char*, const ComponentSlot&) override {}
  void listField(const char* name, const ListSlot& s) override {
    if (std::string(name) != "bursts") return;
    // Makes two bursts in the component itself, then visits them so that each hands its setter to
    // custom().
    s.resize(2);
    for (size_t i = 0; i < 2; ++i) s.visitElement(*this, i);
  }
  // List elements arrive without a name, so they are kept in visiting order instead of by key.
  void custom(const char* name, const CustomSlot& s) override {
    if (*name) slots[name] = s;
    else bursts.push_back(s);
  }
  void enumField(const char*, int&, const std::vector<const char*>&) override {}
};
}  // namespace

TEST(ParticleSystemTest, SceneTextForGradientsCurvesAndBursts) {
  Engine e;
  auto* ps = e.scene().create("fx")->addComponent<ParticleSystem>();
  CustomFields v;
  ps->fields(v);
  std::string err;
  ASSERT_TRUE(v.slots.at("colorOverLifetime").set("0 1 1 1 1; 1 1 0 0 0", err)) << err;
  // Each key is a time followed by r g b a. Green runs from 1 to 0, so it is 0.5 halfway.
  EXPECT_NEAR(ps->settings().colorOverLifetime.evaluate(0.5f).g, 0.5f, 1e-6f);
  // A trailing semicolon is accepted. From 2 down to 0, the value a quarter of the way is 1.5.
  ASSERT_TRUE(v.slots.at("sizeOverLifetime").set("0 2; 1 0;", err)) << err;
  EXPECT_FLOAT_EQ(ps->settings().sizeOverLifetime.evaluate(0.25f), 1.5f);
  EXPECT_FALSE(v.slots.at("sizeOverLifetime").set("1 0; 0 2", err));  // out of order
  EXPECT_FALSE(v.slots.at("colorOverLifetime").set("0 1 1", err));
  EXPECT_FLOAT_EQ(ps->settings().sizeOverLifetime.evaluate(0.25f), 1.5f);  // a bad text changes nothing
  ASSERT_EQ(v.bursts.size(), 2u);
  ASSERT_TRUE(v.bursts[0].set("0.5 12", err));
  // Time, count, cycles, interval. The refused text on the next line must leave these values as
  // they are, which the last two checks confirm.
  ASSERT_TRUE(v.bursts[1].set("1 4 3 0.2", err));
  EXPECT_FALSE(v.bursts[1].set("soon", err));
  const auto& b = ps->settings().bursts;
  EXPECT_EQ(b[0].count, 12);
  EXPECT_EQ(b[0].cycles, 1);  // left out: one cycle, not zero
  EXPECT_EQ(b[1].cycles, 3);
  EXPECT_FLOAT_EQ(b[1].interval, 0.2f);
}

TEST(ParticleSystemTest, CompoundEffectPlaysAndStopsWithItsChildren) {
  Engine e;
  e.addSystem(std::make_unique<ParticleSimulation>());
  Object* root = e.scene().create("Celebration");
  auto* main = root->addComponent<ParticleSystem>(burst(0, 5));
  auto* child = e.scene().create("Stars", root)->addComponent<ParticleSystem>(still(0.5f));
  child->settings().rateOverTime = 10;
  main->settings().destroyWhenDone = true;
  main->settings().startLifetime = 0.2f;
  // Starts the child too, although its settings do not play on awake.
  main->play();
  EXPECT_TRUE(child->isEmitting());
  e.run(1.0, 0.05);
  // By 1 s the parent's cycle is over and its 0.2 s particles are dead. Its object must stay all
  // the same, since destroyWhenDone waits for the children.
  EXPECT_FALSE(main->isPlaying());
  EXPECT_TRUE(main->isPlaying(true));  // the stars still stream
  main->stop();
  EXPECT_FALSE(child->isEmitting());
  Ref<Object> alive(root);
  // Longer than the 0.5 s life of a star born just before stop().
  e.run(0.6, 0.05);
  EXPECT_FALSE(alive);  // went once the last child particle died
}
