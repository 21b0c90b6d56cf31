// How long a scene takes to come up from its file: read, parse, build every object and component,
// wake them, and run the first frame (where start() runs). The gameplay scene reloads itself for
// every next level, restart and replay, so this is the pause the player sits through each time.
// Target: under 30 ms.
//
// "Fixture" is a generated file of about 200 objects shaped like a level with its interface:
// vector-art sprites, colliders and bodies, tween animations, an interface of panels, images,
// texts and buttons. "Levels" is the real gameplay scene, measured once its files exist.
// Art is warm after the first load (rasterised pictures stay cached), as on every reload in play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/scenes.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/scene_file.h"
#include "engine/services.h"
#include "engine/settings.h"

using namespace ef;

namespace {

std::filesystem::path scratchDir() {
  auto dir = std::filesystem::temp_directory_path() / "everyfix_bench_scene";
  std::filesystem::create_directories(dir);
  return dir;
}

const char* const kArt[] = {"assets/ui/button_primary.svg", "assets/ui/coin.svg",      "assets/ui/panel.svg",
                            "assets/ui/star_full.svg",      "assets/ui/hint_bulb.svg", "assets/ui/icon_close.svg"};

// Writes the fixture and returns its path and object count.
std::pair<std::filesystem::path, int> writeFixture() {
  std::ostringstream j;
  int count = 0;
  bool first = true;
  auto entry = [&](const std::string& body) {
    j << (first ? "\n    " : ",\n    ") << "{" << body << "}";
    first = false;
    ++count;
  };
  auto art = [](int i) { return std::string(kArt[i % 6]); };
  j << "{\n  \"objects\": [";
  entry(R"("name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}])");
  entry(R"("name": "Level")");
  for (int i = 0; i < 70; ++i) {
    std::ostringstream o;
    o << R"("parent": "Level", "name": "Item)" << i << R"(", "position": [)" << (i % 7) * 0.7 - 2.1 << ", "
      << (i / 7) * 0.8 - 4 << R"(], "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" << art(i)
      << R"(", "sortingOrder": )" << i % 5 << "}}";
    if (i % 2 == 0) o << R"(, {"type": "BoxCollider", "fields": {"size": [0.5, 0.5], "isTrigger": )" << (i % 4 == 0 ? "true" : "false") << "}}";
    if (i % 10 == 1) o << R"(, {"type": "Rigidbody", "fields": {"bodyType": "Kinematic"}}, {"type": "CircleCollider", "fields": {"radius": 0.3}})";
    if (i % 5 == 3)
      o << R"(, {"type": "TweenAnimation", "fields": {"kind": "LocalMove", "endValue": [0.2, 0.4], "duration": 1.5, "loops": -1, "loopType": "Yoyo", "relative": true}})";
    o << "]";
    entry(o.str());
  }
  entry(R"("name": "Canvas", "sizeDelta": [1080, 1920], "components": [{"type": "Canvas"}])");
  entry(R"("parent": "Canvas", "name": "TopBar", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 180], "components": [{"type": "Image", "fields": {"sprite": "assets/ui/top_bar.svg", "type": "Sliced"}}])");
  for (int p = 0; p < 8; ++p) {
    std::string panel = "Panel" + std::to_string(p);
    std::ostringstream o;
    o << R"("parent": "Canvas", "name": ")" << panel << R"(", "anchoredPosition": [0, )" << 600 - p * 170
      << R"(], "sizeDelta": [900, 150], "components": [{"type": "Image", "fields": {"sprite": "assets/ui/panel.svg", "type": "Sliced"}}])";
    entry(o.str());
    for (int k = 0; k < 15; ++k) {
      std::ostringstream e;
      e << R"("parent": "Canvas/)" << panel << R"(", "name": "E)" << k << R"(", "anchoredPosition": [)" << k * 58 - 406
        << R"(, 0], "sizeDelta": [52, 52], "components": [)";
      if (k % 3 == 0)
        e << R"({"type": "Text", "fields": {"text": "Level )" << p * 15 + k << R"(", "fontSize": 28}})";
      else
        e << R"({"type": "Image", "fields": {"sprite": ")" << art(k) << R"("}})";
      if (k % 5 == 1) e << R"(, {"type": "Button"})";
      e << "]";
      entry(e.str());
    }
  }
  j << "\n  ]\n}\n";
  auto path = scratchDir() / "fixture_scene.json";
  std::ofstream(path) << j.str();
  return {path, count};
}

// The game as the headless run builds it, with the game's scenes and the fixture registered.
struct Game {
  Settings settings = Settings::load(Settings::defaultPath());
  DesktopServices services{settings, true};
  ScopedServices scoped{services.services()};
  std::unique_ptr<App> app;
  Game() {
    AppOptions o;
    o.headless = true;
    o.dataDir = scratchDir().string();
    app = std::make_unique<App>(o);
    if (!app->init()) throw std::runtime_error("the headless platform did not start");
    registerEngineDemo(app->engine());
    everyfix::registerGameScenes(app->engine());
  }
  bool load(const std::string& name) {
    bool ok = app->engine().loadSceneNow(name);
    app->stepWith(1.0 / 60);
    return ok && app->engine().scene().name() == name;
  }
};

void BM_LoadFixtureScene(benchmark::State& state) {
  auto [path, count] = writeFixture();
  Game g;
  registerSceneFile(g.app->engine(), "Fixture", path, {}, EVERYFIX_ASSET_DIR);
  if (!g.load("Fixture")) {  // the cold load: art rasterised and cached
    state.SkipWithError("the fixture scene did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(g.load("Fixture"));
  state.counters["objects"] = count;
  state.counters["built"] = static_cast<double>(g.app->engine().scene().objectCount());
}
BENCHMARK(BM_LoadFixtureScene)->Unit(benchmark::kMillisecond);

// Parsing alone, to tell the JSON's share from the building's.
void BM_ParseFixtureScene(benchmark::State& state) {
  auto [path, count] = writeFixture();
  for (auto _ : state) benchmark::DoNotOptimize(SceneFile::read(path).entryCount());
  state.counters["objects"] = count;
}
BENCHMARK(BM_ParseFixtureScene)->Unit(benchmark::kMillisecond);

void BM_LoadGameplayScene(benchmark::State& state) {
  const auto ui = std::filesystem::path(EVERYFIX_ASSET_DIR) / "assets/scenes/levels_ui.json";
  if (!std::filesystem::exists(ui)) {
    state.SkipWithError("the gameplay scene's files are not in this tree yet");
    return;
  }
  Game g;
  if (!g.load("Levels")) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(g.load("Levels"));
  state.counters["built"] = static_cast<double>(g.app->engine().scene().objectCount());
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
