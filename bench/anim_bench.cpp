// Per-frame cost of a busy level: 20 animators, each moving, turning, scaling and tinting a few
// children, and 10 particle systems holding about 100 particles each. Target: well under a
// millisecond per frame on a desktop, so a phone keeps its 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/particles.h"
#include "engine/props.h"

using namespace ef;

namespace {

struct Tint : Component, HasColor {
  Color c;
  Color color() const override { return c; }
  void setColor(Color v) override { c = v; }
};

std::shared_ptr<AnimatorController> busyController() {
  auto clip = AnimationClip::make("busy").length(1.5f).event(0.75f, "Mid");
  for (int i = 0; i < 3; ++i) {
    std::string part = "Part" + std::to_string(i);
    clip.position(part, {{0, {0, 0}}, {0.75f, {0.5f, 1}}, {1.5f, {0, 0}}}, Interp::Smooth)
        .rotation(part, {{0, 0}, {1.5f, 360}})
        .scale(part, {{0, {1, 1}}, {0.75f, {1.2f, 0.8f}}, {1.5f, {1, 1}}})
        .alpha(part, {{0, 1}, {0.75f, 0.3f}, {1.5f, 1}});
  }
  auto c = std::make_shared<AnimatorController>();
  c->state("Busy", clip);
  return c;
}

void buildScene(Engine& e, int animators, int emitters) {
  e.addSystem(std::make_unique<AnimatorSystem>());
  e.addSystem(std::make_unique<ParticleSimulation>());
  auto ctrl = busyController();
  for (int a = 0; a < animators; ++a) {
    Object* root = e.scene().create("Anim" + std::to_string(a));
    for (int i = 0; i < 3; ++i) e.scene().create("Part" + std::to_string(i), root)->addComponent<Tint>();
    auto* anim = root->addComponent<Animator>();
    anim->setController(ctrl);
    anim->onEvent("Mid", [] {});
  }
  for (int p = 0; p < emitters; ++p) {
    ParticleSettings s = presets::smoke();
    s.rateOverTime = 100;  // with 1 s lives: about 100 alive at any moment
    s.startLifetime = 1;
    s.maxParticles = 100;
    s.gravityModifier = 0.2f;
    s.colorOverLifetime = {{{0, Color::white()}, {0.5f, {1, 1, 1, 0.6f}}, {1, {1, 1, 1, 0}}}};
    Object* o = e.scene().create("Fx" + std::to_string(p));
    o->setPosition({-2.5f + p * 0.5f, -3});
    o->addComponent<ParticleSystem>(s);
  }
}

// range(0) animators and range(1) particle systems.
void BM_Frame(benchmark::State& state) {
  Engine e;
  buildScene(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  e.run(2.0);  // warm up: particle counts at their steady level
  size_t particles = 0;
  for (auto& c : e.scene().findComponents<ParticleSystem>()) particles += c->particleCount();
  for (auto _ : state) e.frame(1.0 / 60);
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_Frame)->ArgNames({"animators", "emitters"})->Args({20, 10})->Args({20, 0})->Args({0, 10})
    ->Unit(benchmark::kMicrosecond);

// A frame of the bare engine with as many objects and nothing animated, for comparison.
void BM_EmptyFrameBaseline(benchmark::State& state) {
  Engine e;
  for (int a = 0; a < 30; ++a) e.scene().create("Obj" + std::to_string(a));
  for (auto _ : state) e.frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
