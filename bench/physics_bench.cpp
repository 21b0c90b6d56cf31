// Physics step cost: 200 bodies in a walled pile and 50 triggers (half of them swept through
// the pile by their transforms every step), stepped at the fixed 50 Hz. Target: under 0.3 ms a
// step on the reference machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics.h"

using namespace ef;

namespace {

// Adds every trigger callback to one tally owned by World. The callbacks dereference events
// unchecked, so it has to be set before the first physics step; World does that as it adds the
// component.
struct Counter : Component {
  int* events = nullptr;
  void onTriggerEnter(Collider&) override { ++*events; }
  void onTriggerStay(Collider&) override { ++*events; }
  void onTriggerExit(Collider&) override { ++*events; }
};

// The trigger counters hold a pointer to the events member, so a World must stay at one address
// for as long as it is stepped.
struct World {
  Engine engine;
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  std::vector<Object*> movers;
  int events = 0;
  double t = 0;

  explicit World(bool allowSleep) {
    Scene& s = engine.scene();
    auto wall = [&](Vec2 pos, Vec2 size) {
      Object* o = s.create("wall");
      o->setPosition(pos);
      o->addComponent<BoxCollider>()->setSize(size);
    };
    wall({0, -5}, {12, 0.5f});
    wall({-6, 0}, {0.5f, 10});
    wall({6, 0}, {0.5f, 10});
    for (int i = 0; i < 200; ++i) {
      Object* o = s.create("body");
      // Ten rows of twenty: i = 45 is column 5, row 2, at (-2.5, -1.8).
      o->setPosition({-5 + (i % 20) * 0.5f, -3 + (i / 20) * 0.6f});
      if (i % 2) o->addComponent<CircleCollider>()->setRadius(0.2f);
      else o->addComponent<BoxCollider>()->setSize({0.35f, 0.35f});
      o->addComponent<Rigidbody>()->setSleepingAllowed(allowSleep);
    }
    for (int i = 0; i < 50; ++i) {
      Object* o = s.create("trigger");
      o->setPosition({-5 + (i % 10) * 1.1f, -4 + (i / 10) * 1.5f});
      auto* c = o->addComponent<BoxCollider>();
      c->setSize({0.6f, 0.6f});
      c->setTrigger(true);
      o->addComponent<Counter>()->events = &events;
      // Odd i only, so 25 triggers sweep and 25 stay put.
      if (i % 2) movers.push_back(o);
    }
  }

  void step() {
    t += Clock::kFixedDeltaTime;
    for (size_t i = 0; i < movers.size(); ++i) {
      Vec2 p = movers[i]->position();
      // Keeps x and swings y around -0.5 by 3.5, from -4 to 3. Adding i shifts the phase, so the
      // movers don't rise together. The move comes before the physics step, which then works on
      // the new positions.
      movers[i]->setPosition({p.x, -4 + 3.5f + 3.5f * static_cast<float>(std::sin(t + i))});
    }
    phys->step(Clock::kFixedDeltaTime);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  World w(state.range(0) != 0);
  for (int i = 0; i < 150; ++i) w.step();  // let the pile settle (3 s)
  for (auto _ : state) w.step();
  state.counters["pairs"] = static_cast<double>(w.phys->activePairCount());
  state.counters["events/step"] = benchmark::Counter(w.events, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(0)->ArgName("sleep")->Unit(benchmark::kMillisecond);

void BM_PhysicsStepFromDrop(benchmark::State& state) {
  // The first 3 s after the drop: everything awake and piling up.
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(true);
    state.ResumeTiming();
    for (int i = 0; i < 150; ++i) w->step();
    state.PauseTiming();
    // Destroyed by hand while the clock is stopped; left to the end of the scope, the teardown
    // would be timed.
    w.reset();
    state.ResumeTiming();
  }
  // Counts steps as items, so the reported rate is steps per second, not drops.
  state.SetItemsProcessed(state.iterations() * 150);
}
BENCHMARK(BM_PhysicsStepFromDrop)->Unit(benchmark::kMillisecond);

void BM_PointQuery(benchmark::State& state) {
  World w(true);
  for (int i = 0; i < 150; ++i) w.step();
  float x = -5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.phys->collidersAtPoint({x, -3}));
    // Walks the query point along y = -3 in steps of 0.01 and wraps just past 5, so successive
    // queries don't repeat one spot.
    x = x > 5 ? -5 : x + 0.01f;
  }
}
BENCHMARK(BM_PointQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
