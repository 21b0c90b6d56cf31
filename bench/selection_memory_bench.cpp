// Memory the level selections hold for their level pictures, with every level shown: each scene
// ("LevelSelection", the simple pages with the extra sets; "O_LevelSelection", the chapters) is
// opened with the whole sequence cleared and every page, set and chapter shown, and run until
// every button's picture has arrived. "cardBytes" is the pixels of the distinct pictures the
// buttons show (card pictures); "hintBytes" is what the same levels' hint pictures, which the
// buttons showed before, hold when loaded in the same run; "ratio" is hint over card.
// "rssSceneMB" is the process's resident growth from opening the scene with its card pictures,
// "rssHintMB" its further growth when the hint pictures are loaded beside.
// The time measured is one open of the scene with its pictures, warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "core/scenes.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/store.h"
#include "ui/level_selection_covers.h"

using namespace ef;
using everyfix::LevelPicture;

namespace {

std::filesystem::path scratchDir() {
  auto dir = std::filesystem::temp_directory_path() / "everyfix_bench_selection";
  std::filesystem::create_directories(dir);
  return dir;
}

double residentMB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

size_t pixelBytes(const std::shared_ptr<Texture>& t) { return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0; }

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
    everyfix::registerGameScenes(app->engine());
  }
};

void walk(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (Object* c : o->children()) walk(c, out);
}

// Opens `scene` with everything shown and runs it until every level button shows its picture.
// Returns the buttons' pictures, or an empty list when the scene did not come up.
std::vector<LevelPicture*> openWithEveryLevel(Game& g, const std::string& scene) {
  Prefs::setInt(everyfix::keys::kLevelNumber, everyfix::LevelCatalogue::kMainCount);
  for (int n = 1; n <= 6; ++n) {
    Prefs::setInt("Chapter" + std::to_string(n), 1);
    Prefs::setInt(everyfix::keys::chapterUnlocked(n), 1);
  }
  everyfix::GameManager::Instance().isSimpleLevelSelection = scene == "LevelSelection";
  if (!g.app->engine().loadSceneNow(scene)) return {};
  g.app->stepWith(1.0 / 60);
  // Every page, extra set and chapter shown at once: the most pictures the scene can hold.
  std::vector<Object*> all;
  for (Object* r : g.app->engine().scene().roots()) walk(r, all);
  std::vector<LevelPicture*> pictures;
  for (Object* o : all) {
    if (auto* p = o->getComponent<LevelPicture>(); p && p->image) pictures.push_back(p);
  }
  for (LevelPicture* p : pictures)
    for (Object* o = p->gameObject(); o; o = o->parent()) o->setActive(true);
  // New levels arrive one a frame.
  for (int i = 0; i < 400; ++i) {
    bool waiting = false;
    for (LevelPicture* p : pictures) waiting |= !p->questionMark() && p->picturePath().empty();
    if (!waiting) break;
    g.app->stepWith(1.0 / 60);
  }
  return pictures;
}

void BM_SelectionPictures(benchmark::State& state, const std::string& scene) {
  Game g;
  const double rss0 = residentMB();
  std::vector<LevelPicture*> pictures = openWithEveryLevel(g, scene);  // cold: pictures drawn or read
  if (pictures.empty()) {
    state.SkipWithError("the selection scene did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(openWithEveryLevel(g, scene).size());
  pictures = openWithEveryLevel(g, scene);

  std::set<std::string> cards, levels;
  size_t cardBytes = 0;
  for (LevelPicture* p : pictures) {
    if (p->picturePath().empty() || !cards.insert(p->picturePath()).second) continue;
    cardBytes += p->image->sprite ? pixelBytes(p->image->sprite->texture) : 0;
    // The level a card picture belongs to: its file name up to the key.
    const std::string file = std::filesystem::path(p->picturePath()).filename().string();
    levels.insert(file.substr(0, file.rfind('-')));
  }
  const double rss1 = residentMB();
  size_t hintBytes = 0;
  std::vector<std::shared_ptr<Texture>> held;  // kept so each counts once, as a scene holds them
  for (const std::string& name : levels)
    if (const everyfix::LevelInfo* info = everyfix::LevelRegistry::instance().find(name)) {
      const std::string path = everyfix::HintPictures::pathFor(*info);
      if (path.empty()) continue;
      held.push_back(TextureStore::instance().texture(path));
      benchmark::DoNotOptimize(held.back()->pixels());  // read now, as a shown picture is
      hintBytes += pixelBytes(held.back());
    }
  const double rss2 = residentMB();
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["buttons"] = static_cast<double>(pictures.size());
  state.counters["cardMiB"] = static_cast<double>(cardBytes) / (1 << 20);
  state.counters["hintMiB"] = static_cast<double>(hintBytes) / (1 << 20);
  state.counters["ratio"] = cardBytes ? static_cast<double>(hintBytes) / cardBytes : 0;
  state.counters["rssSceneMB"] = rss1 - rss0;
  state.counters["rssHintMB"] = rss2 - rss1;
}
BENCHMARK_CAPTURE(BM_SelectionPictures, simple, std::string("LevelSelection"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SelectionPictures, chapters, std::string("O_LevelSelection"))->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
