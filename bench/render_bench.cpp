// Draw-list cost for a busy scene, and a whole frame rasterised by the software renderer.
#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render.h"

using namespace ef;

namespace {

// 250 world sprites on mixed layers plus 250 interface images in nested panels (500 drawn).
struct BusyScene {
  Engine engine;
  std::unique_ptr<Platform> platform = createPlatform({.headless = true});
  // The initialiser uses both engine and platform, so those two must stay declared above it. The
  // render system gets only a raw pointer; the platform remains owned here.
  RenderSystem* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  BusyScene() {
    Scene& s = engine.scene();
    Object* cam = s.create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    PixelImage px{32, 32, std::vector<uint8_t>(32 * 32 * 4, 200)};
    SpriteHandle sp = makeSprite(std::move(px), "box");
    const char* layers[] = {"Background", "Default", "Foreground"};
    for (int i = 0; i < 250; ++i) {
      Object* o = s.create(std::to_string(i));
      o->setPosition({(i % 10) * 0.5f - 2.5f, (i / 10) * 0.35f - 4.5f});
      auto* sr = o->addComponent<SpriteRenderer>();
      sr->setSprite(sp);
      sr->sortingLayer = layers[i % 3];
      // Layer and order both vary with i, so creation order is not drawing order: i = 5 is
      // Foreground with order 35 % 11 = 2.
      sr->sortingOrder = (i * 7) % 11;
    }
    Object* canvasObj = s.create("Canvas");
    canvasObj->addComponent<Canvas>();
    for (int p = 0; p < 25; ++p) {
      Object* panel = s.createRect(std::to_string(p), canvasObj, {200, 120});
      panel->setAnchoredPosition({(p % 5) * 210.0f - 420, (p / 5) * 300.0f - 600});
      panel->addComponent<Image>()->sprite = sp;
      // The first panel of each row (0, 5, 10, 15, 20) becomes a nested canvas that sorts by its
      // own number.
      if (p % 5 == 0) {
        auto* c = panel->addComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = p;
      }
      // Nine elements and their panel make 10 images, times 25 panels gives the 250. They sit
      // three by three around the centre: k = 5 lands at (50, 0), and k = 4, the middle one, is
      // the filled image.
      for (int k = 0; k < 9; ++k) {
        Object* e = s.createRect("e", panel, {40, 40});
        e->setAnchoredPosition({(k % 3) * 50.0f - 50, (k / 3) * 40.0f - 40});
        auto* img = e->addComponent<Image>();
        img->type = k == 4 ? ImageType::Filled : ImageType::Simple;
        img->setFillAmount(0.6f);
      }
    }
    // The benchmarks call the render system directly and run no further engine frame, so this is
    // the only one the scene gets before it is measured.
    engine.frame(1.0 / 60);
  }
};

}  // namespace

static void BM_DrawListBuild500(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) {
    scene.rs->buildDrawList();
    benchmark::DoNotOptimize(scene.rs->drawList().data());
  }
  state.counters["items"] = static_cast<double>(scene.rs->drawList().size());
}
BENCHMARK(BM_DrawListBuild500)->Unit(benchmark::kMicrosecond);

// Captures the same unchanged scene each time, into one image kept outside the loop.
static void BM_SoftwareFrame500(benchmark::State& state) {
  BusyScene scene;
  PixelImage img;
  for (auto _ : state) {
    scene.rs->captureFrame(img);
    benchmark::DoNotOptimize(img.rgba.data());
  }
}
BENCHMARK(BM_SoftwareFrame500)->Unit(benchmark::kMillisecond);

// The scene has to be registered before it can be loaded by name. It then runs a single frame, and
// the loop redraws that still moment, so no animation or logic enters the figure.
static void BM_EngineDemoFrame(benchmark::State& state) {
  Engine engine;
  auto platform = createPlatform({.headless = true});
  auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  registerEngineDemo(engine);
  engine.loadSceneNow("EngineDemo");
  engine.frame(1.0 / 60);
  PixelImage img;
  for (auto _ : state) {
    rs->captureFrame(img);
    benchmark::DoNotOptimize(img.rgba.data());
  }
}
BENCHMARK(BM_EngineDemoFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
