// Rasterising the whole interface set at reference size (scale 1), three ways:
//   Cold      no cache at all: every SVG is parsed and drawn, and the disk cache written.
//   DiskWarm  a new library over a filled disk cache: the next start-up of the game.
//   MemWarm   the same library again: a scene load within one run.
// Warm start-up must stay far below 100 ms for the whole set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/art.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> interfaceSet() {
  std::vector<std::string> files;
  for (const char* folder : {"assets/ui", "assets/shared"}) {
    fs::path dir = fs::path(EVERYFIX_ASSET_DIR) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".svg") files.push_back(fs::relative(e.path(), EVERYFIX_ASSET_DIR).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

ef::ArtLibraryDef def(const std::string& cache) {
  ef::ArtLibraryDef d;
  d.assetRoot = EVERYFIX_ASSET_DIR;
  d.cacheDir = cache;
  return d;
}

const std::string kCache = (fs::temp_directory_path() / "everyfix_art_bench_cache").string();

size_t loadAll(ef::ArtLibrary& lib, const std::vector<std::string>& files) {
  size_t pixels = 0;
  for (const auto& f : files) {
    ef::ArtHandle a = lib.loadScaled(f, 1.0f);
    if (a->placeholder) throw std::runtime_error("asset failed to load: " + f);
    pixels += static_cast<size_t>(a->pixels.width) * a->pixels.height;
  }
  return pixels;
}

void setCounters(benchmark::State& state, size_t files, size_t pixels) {
  state.counters["files"] = static_cast<double>(files);
  state.counters["Mpixels"] = pixels / 1e6;
}

void Cold(benchmark::State& state) {
  auto files = interfaceSet();
  size_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(kCache);
    state.ResumeTiming();
    ef::ArtLibrary lib(def(kCache));
    pixels = loadAll(lib, files);
  }
  setCounters(state, files.size(), pixels);
}

void ColdNoDiskCache(benchmark::State& state) {
  auto files = interfaceSet();
  size_t pixels = 0;
  for (auto _ : state) {
    ef::ArtLibrary lib(def(""));
    pixels = loadAll(lib, files);
  }
  setCounters(state, files.size(), pixels);
}

void DiskWarm(benchmark::State& state) {
  auto files = interfaceSet();
  fs::remove_all(kCache);
  {
    ef::ArtLibrary fill(def(kCache));
    loadAll(fill, files);
  }
  size_t pixels = 0;
  for (auto _ : state) {
    ef::ArtLibrary lib(def(kCache));
    pixels = loadAll(lib, files);
    if (lib.stats().rasterised != 0) state.SkipWithError("disk cache missed");
  }
  setCounters(state, files.size(), pixels);
}

void MemWarm(benchmark::State& state) {
  auto files = interfaceSet();
  ef::ArtLibrary lib(def(""));
  size_t pixels = loadAll(lib, files);
  for (auto _ : state) benchmark::DoNotOptimize(loadAll(lib, files));
  setCounters(state, files.size(), pixels);
}

}  // namespace

BENCHMARK(Cold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ColdNoDiskCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DiskWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(MemWarm)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
