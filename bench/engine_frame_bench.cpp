// What one frame of the engine costs the game's main thread when nothing is rasterised: the
// application shell as the headless game builds it (every system: physics, tweens, animators,
// particles, audio without a device, haptics, input, the render system's draw list), on a scene of
// 500 drawn objects — 250 world sprites and 250 interface images — with 200 tweens running.
// Target: under 0.2 ms a frame on one core. Also the same for the game's own scenes left alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scenes.h"
#include "engine/app.h"
#include "engine/camera.h"
#include "engine/render.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/tween.h"

using namespace ef;

namespace {

std::string scratchDir() {
  auto dir = std::filesystem::temp_directory_path() / "everyfix_bench_frame";
  std::filesystem::create_directories(dir);
  return dir.string();
}

PixelImage square(uint8_t shade) { return {32, 32, std::vector<uint8_t>(32 * 32 * 4, shade)}; }

// The busy level: world sprites on three layers in a loose grid, and an interface of 25 panels
// of 9 elements each (some filled dials, some nested canvases with their own sorting).
class BusyLevel {
 public:
  explicit BusyLevel(int tweens) {
    AppOptions o;
    o.headless = true;
    o.dataDir = scratchDir();
    app_ = std::make_unique<App>(o);
    if (!app_->init()) throw std::runtime_error("the headless platform did not start");
    Scene& s = app_->engine().scene();
    Object* cam = s.create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();

    SpriteHandle box = makeSprite(square(200), "box");
    const char* layers[] = {"Background", "Default", "Foreground"};
    for (int i = 0; i < 250; ++i) {
      Object* o = s.create("Sprite" + std::to_string(i));
      o->setPosition({(i % 10) * 0.5f - 2.5f, (i / 10) * 0.35f - 4.5f});
      auto* sr = o->addComponent<SpriteRenderer>();
      sr->setSprite(box);
      sr->sortingLayer = layers[i % 3];
      sr->sortingOrder = (i * 7) % 11;
      sprites_.push_back(o);
    }
    Object* canvasObj = s.createRect("Canvas", nullptr, {1080, 1920});
    canvasObj->addComponent<Canvas>()->sortingLayer = "UI";
    for (int p = 0; p < 25; ++p) {
      Object* panel = s.createRect("Panel" + std::to_string(p), canvasObj, {200, 120});
      panel->setAnchoredPosition({(p % 5) * 210.0f - 420, (p / 5) * 300.0f - 600});
      panel->addComponent<Image>()->sprite = box;
      if (p % 5 == 0) {
        auto* c = panel->addComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = p;
      }
      images_.push_back(panel);
      for (int k = 0; k < 9; ++k) {
        Object* e = s.createRect("Element" + std::to_string(k), panel, {40, 40});
        e->setAnchoredPosition({(k % 3) * 50.0f - 50, (k / 3) * 40.0f - 40});
        auto* img = e->addComponent<Image>();
        img->sprite = box;
        img->type = k == 4 ? ImageType::Filled : ImageType::Simple;
        img->setFillAmount(0.6f);
        images_.push_back(e);
      }
    }
    startTweens(tweens);
    app_->stepWith(kFrame);  // every component started, every tween begun
  }

  void frame() { app_->stepWith(kFrame); }
  RenderSystem& render() { return *app_->render(); }
  size_t objectCount() const { return sprites_.size() + images_.size(); }

  static constexpr double kFrame = 1.0 / 60;

 private:
  // Endless tweens of the kinds levels use most, half on world sprites and half on interface
  // images, so both the transform and the canvas paths move every frame.
  void startTweens(int n) {
    for (int i = 0; i < n; ++i) {
      double d = 0.5 + 0.01 * (i % 50);
      if (i % 2 == 0) {
        Object* o = sprites_[(i * 7) % sprites_.size()];
        switch (i / 2 % 4) {
          case 0: tween::localMove(o, o->localPosition() + Vec2{0.3f, 0.2f}, d).loops(-1, Loop::Yoyo); break;
          case 1: tween::localRotate(o, 90, d).relative().loops(-1, Loop::Incremental); break;
          case 2: tween::scale(o, 1.2f, d).ease(Ease::InOutSine).loops(-1, Loop::Yoyo); break;
          case 3: tween::fade(o, 0.3f, d).loops(-1, Loop::Yoyo); break;
        }
      } else {
        Object* o = images_[(i * 5) % images_.size()];
        switch (i / 2 % 3) {
          case 0: tween::anchorMove(o, o->anchoredPosition() + Vec2{30, 0}, d).loops(-1, Loop::Yoyo); break;
          case 1: tween::fill(o, 1.0f, d).loops(-1, Loop::Yoyo); break;
          case 2: tween::scale(o, 0.8f, d).loops(-1, Loop::Yoyo); break;
        }
      }
    }
  }

  std::unique_ptr<App> app_;
  std::vector<Object*> sprites_, images_;
};

void BM_EngineFrame(benchmark::State& state) {
  BusyLevel level(static_cast<int>(state.range(0)));
  int drawnBefore = level.render().framesDrawn();
  for (auto _ : state) level.frame();
  state.counters["objects"] = static_cast<double>(level.objectCount());
  state.counters["drawItems"] = static_cast<double>(level.render().drawList().size());
  state.counters["tweens"] = tween::activeCount();
  // A headless frame must never rasterise; if it did, this figure would measure the painter.
  if (level.render().framesDrawn() != drawnBefore) state.SkipWithError("a headless frame rasterised");
}
BENCHMARK(BM_EngineFrame)->ArgName("tweens")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// The game's own scenes as they run with nobody touching them: the menu's idle animations, the
// gameplay scene on its first level, the demos. Each is loaded, given a second to settle, then
// timed frame by frame.
void BM_SceneFrame(benchmark::State& state, const std::string& scene) {
  Settings settings = Settings::load(Settings::defaultPath());
  DesktopServices services(settings, true);
  ScopedServices scoped(services.services());
  AppOptions o;
  o.headless = true;
  o.dataDir = scratchDir();
  App app(o);
  if (!app.init()) {
    state.SkipWithError("the headless platform did not start");
    return;
  }
  registerEngineDemo(app.engine());
  registerMediaDemo(app.engine());
  everyfix::registerGameScenes(app.engine());
  if (!app.engine().loadSceneNow(scene)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) app.stepWith(BusyLevel::kFrame);
  for (auto _ : state) app.stepWith(BusyLevel::kFrame);
  state.counters["objects"] = static_cast<double>(app.engine().scene().objectCount());
  if (app.engine().scene().name() != scene) state.SkipWithError("the scene left by itself; the figure mixes scenes");
}

const bool kSceneFrames = [] {
  for (const char* scene : {"MainMenu", "Levels", "EngineDemo", "MediaDemo"})
    benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + scene).c_str(), BM_SceneFrame, std::string(scene))
        ->Iterations(300)  // 5 s of frames: the menu moves on by itself after 7 s without input
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
