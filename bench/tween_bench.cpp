// Per-frame cost of the tween system: 200 running tweens spread over 500 objects, a mix of
// kinds, all endless so the set stays the same. Target: the whole engine frame under 0.2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween.h"

using namespace ef;

namespace {

struct Setup {
  Engine e;
  // Owned by the engine, which took the unique_ptr; use it only while e lives.
  TweenSystem* sys;
  std::vector<Object*> objs;
  explicit Setup(int tweens) {
    sys = e.addSystem(std::make_unique<TweenSystem>());
    Object* root = e.scene().create("root");
    // Odd ones hang under root, even ones have no parent, so the tweens move both nested and
    // top-level objects.
    for (int i = 0; i < 500; ++i) objs.push_back(e.scene().create("o", i % 2 ? root : nullptr));
    for (int i = 0; i < tweens; ++i) {
      // 7 shares no factor with 500, so up to 500 tweens each get their own object: i = 72 gives
      // 504 % 500 = 4.
      Object* o = objs[(i * 7) % objs.size()];
      // Runs from 0.50 to 0.99 s, so the loop ends spread over different frames.
      float d = 0.5f + 0.01f * float(i % 50);
      switch (i % 6) {
        case 0: tween::localMove(o, {3, 2}, d).loops(-1, Loop::Yoyo); break;
        case 1: tween::localRotate(o, 90, d).relative().loops(-1, Loop::Incremental); break;
        case 2: tween::scale(o, 1.2f, d).ease(Ease::InOutSine).loops(-1, Loop::Yoyo); break;
        case 3: tween::shakePosition(o, d, {0.1f, 0.1f}).loops(-1); break;
        case 4: tween::jump(o, {1, 0}, 1, 2, d).loops(-1, Loop::Yoyo); break;
        case 5: tween::path(o, {{1, 1}, {2, 0}, {3, 1}}, d).loops(-1, Loop::Yoyo); break;
      }
    }
    e.frame(1.0 / 60);  // everything started
  }
};

void BM_TweenSystemOnly(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The system is driven here without frame(), so the clock has to be advanced by hand.
    s.e.clock().beginFrame(1.0 / 60);
    s.sys->animate(s.e);
  }
  state.counters["tweens"] = tween::activeCount();
}
BENCHMARK(BM_TweenSystemOnly)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_WholeEngineFrame(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.e.frame(1.0 / 60);
  state.counters["tweens"] = tween::activeCount();
}
// The run with 0 tweens is the baseline: the difference to the 200 run is the tweens' share.
BENCHMARK(BM_WholeEngineFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
