// What every level costs the main thread a frame while its solution is played: each level folder
// that carries solution scripts (solve-simple.play, solve-scenario.play), each script played
// in-process and headless through the game's real start-up (the same settings, services, store,
// scenes and systems as the game itself), every `Engine::frame` timed on the wall clock.
//
// Counted: logic, physics, tweens, animators, particles, audio mixing without a device and the
// draw list. Not counted: rasterising (a headless frame draws nothing; the scripts' `screenshot`
// lines are skipped, and a frame that drew anyway fails the case), device events, and the
// script driver's own work between frames.
//
// Scene loads are kept apart: a frame that builds a scene (entering the gameplay scene, a level
// restart) and the new scene's first frame, which starts its components and builds the level,
// are summed into one "load" and left out of the per-frame figures. Counters, in milliseconds:
// median_ms, p99_ms, worst_ms over the other frames (over_4ms: how many passed the worst-frame
// target); load_ms the worst load, reload_ms the worst after the first; frames and loads how many
// of each. Targets: median < 0.5 ms, worst < 4 ms, load < 30 ms. All of these are wall time, what
// a player waits; worst_cpu_ms and load_cpu_ms are the same worst cases in the main thread's CPU
// time, which leaves out the time the system gave to other programs and disk waits.
//
// Trap: on a shared machine the wall-time worst is the machine's. Another program given the core
// costs a frame one scheduler tick (4 ms), and a saved value syncs to disk before its write
// returns, which beside a running build can take several milliseconds. When worst_ms is far
// above worst_cpu_ms, measure again on an idle machine before blaming a level.
//
// Each script runs once untimed first, so the shared cache of rendered art, sounds and hint
// pictures (--cache-dir) is filled and the timed run is a warm one; every run starts from an
// empty data folder. (On a new installation the cache is empty too: the first play of a level
// draws its hint picture during the load, 70-290 ms more than measured here.)
//
//   taskset -c 2 build/rel/bench/bench_level_frame_bench [--benchmark_filter=Level37]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_boot.h"
#include "engine/driver.h"
#include "engine/render.h"
#include "engine/script_runner.h"

namespace fs = std::filesystem;

namespace {

struct FrameLog {
  std::vector<double> frames, framesCpu;  ///< ms, frames without a scene load (wall, CPU)
  std::vector<double> loads, loadsCpu;    ///< ms, each load with the first frame of its scene
};

double worst(const std::vector<double>& v, size_t from = 0) {
  return v.size() <= from ? 0 : *std::max_element(v.begin() + static_cast<std::ptrdiff_t>(from), v.end());
}

// A fresh, empty data folder for one run.
std::string freshDataDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / "everyfix_bench_level" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// Plays `script` once. With `log`, every frame is timed into it. Returns the script's exit code;
// `transcript` gets what the script said (failures, the closing count).
int playOnce(const fs::path& script, const std::string& name, FrameLog* log, std::string& transcript) {
  ef::AppOptions o;
  o.headless = true;
  o.dataDir = freshDataDir(name);
  o.cacheDir = EVERYFIX_BENCH_CACHE;
  o.script = script.string();
  // The game's log lines (ads, remote values...) would bury the table; they show with a failure.
  ef::Engine::setLogSink([&transcript](const std::string& line) { transcript += line + "\n"; });
  struct SinkBack {
    ~SinkBack() { ef::Engine::setLogSink(nullptr); }
  } sinkBack;
  everyfix::GameBoot boot(o);
  if (!boot.start()) {
    transcript = "the game did not start";
    return 1;
  }
  ef::App& app = boot.app();
  ef::Engine& engine = app.engine();
  const int drawnBefore = app.render()->framesDrawn();

  // A load is the frame that builds a scene plus the new scene's first frame; when that first
  // frame builds yet another scene, the load goes on. The boot built the first scene already.
  int loadsSeen = engine.sceneLoads();
  bool sceneUnstarted = true;
  double loadMs = 0, loadCpuMs = 0;
  if (log) {
    app.onFrameTimed = [&](const ef::App::FrameTiming& t) {
      const double ms = t.wallSeconds * 1e3, cpuMs = t.cpuSeconds * 1e3;
      const bool built = engine.sceneLoads() != loadsSeen;
      loadsSeen = engine.sceneLoads();
      if (sceneUnstarted || built) {
        loadMs += ms;
        loadCpuMs += cpuMs;
        if (sceneUnstarted && !built) {
          log->loads.push_back(loadMs);
          log->loadsCpu.push_back(loadCpuMs);
          loadMs = loadCpuMs = 0;
        }
        sceneUnstarted = built;
      } else {
        log->frames.push_back(ms);
        log->framesCpu.push_back(cpuMs);
      }
    };
  }
  int rc = ef::playScript(app, boot.services(), o.script, [&transcript](ef::ScriptDriver& d) {
    d.out = [&transcript](const std::string& line) { transcript += line + "\n"; };
    d.addCommand("screenshot", [](const ef::ScriptArgs&) {});  // rasterising is not a frame's cost
  });
  app.onFrameTimed = nullptr;
  if (log && sceneUnstarted && loadMs > 0) {
    log->loads.push_back(loadMs);
    log->loadsCpu.push_back(loadCpuMs);
  }
  if (app.render()->framesDrawn() != drawnBefore) {
    transcript += "a headless frame rasterised: the figures would measure the painter\n";
    rc = 1;
  }
  fs::remove_all(o.dataDir);
  return rc;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void BM_LevelFrame(benchmark::State& state, const fs::path& script, const std::string& name) {
  std::string transcript;
  if (playOnce(script, name, nullptr, transcript) != 0) {
    state.SkipWithError(("the warm-up run failed:\n" + transcript).c_str());
    return;
  }
  FrameLog log;
  for (auto _ : state) {
    log = {};
    transcript.clear();
    if (playOnce(script, name, &log, transcript) != 0) {
      state.SkipWithError(("the timed run failed:\n" + transcript).c_str());
      return;
    }
    double total = 0;
    for (double ms : log.frames) total += ms;
    for (double ms : log.loads) total += ms;
    state.SetIterationTime(total / 1e3);
  }
  state.counters["median_ms"] = percentile(log.frames, 0.5);
  state.counters["p99_ms"] = percentile(log.frames, 0.99);
  state.counters["worst_ms"] = worst(log.frames);
  state.counters["worst_cpu_ms"] = worst(log.framesCpu);
  state.counters["over_4ms"] = static_cast<double>(std::count_if(log.frames.begin(), log.frames.end(), [](double ms) { return ms > 4; }));
  state.counters["load_ms"] = worst(log.loads);
  state.counters["load_cpu_ms"] = worst(log.loadsCpu);
  // The first load enters the gameplay scene from the boot and reads the music and the level's
  // sounds for the first time; later ones (a restart, the next level) find the music in memory.
  state.counters["reload_ms"] = worst(log.loads, 1);
  state.counters["frames"] = static_cast<double>(log.frames.size());
  state.counters["loads"] = static_cast<double>(log.loads.size());
}

// Every level folder with its solutions, in name order, both arrangements.
const bool kLevels = [] {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(fs::path(EVERYFIX_SOURCE_DIR) / "levels"))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    for (const char* arrangement : {"simple", "scenario"}) {
      const fs::path script = folder / (std::string("solve-") + arrangement + ".play");
      if (!fs::exists(script)) continue;
      const std::string name = folder.filename().string() + "/" + arrangement;
      benchmark::RegisterBenchmark(("BM_LevelFrame/" + name).c_str(), BM_LevelFrame, script,
                                   folder.filename().string() + "-" + arrangement)
          ->Iterations(1)  // one run is thousands of frames: the counters describe them
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
