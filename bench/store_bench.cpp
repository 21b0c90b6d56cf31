// Preference store costs: a committed write (with and without a full sync per commit), a read,
// and opening a store of a finished game's size. Writes report their median and 99th percentile in
// microseconds, since a write blocks the frame that makes it.
//
// The store goes to $EVERYFIX_BENCH_DIR, else the system's temporary folder: run it on the kind
// of disk you care about.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "engine/store.h"

namespace fs = std::filesystem;

namespace {

fs::path benchDir(const char* name) {
  const char* env = std::getenv("EVERYFIX_BENCH_DIR");
  fs::path d = (env && *env ? fs::path(env) : fs::temp_directory_path()) /
               ("everyfix_store_bench_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void quietLog() {
  ef::Engine::setLogSink([](const std::string&) {});
}

void reportLatencies(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void writeLatency(benchmark::State& state, bool fullSync) {
  quietLog();
  fs::path dir = benchDir(fullSync ? "full" : "normal");
  ef::PrefStoreDef def;
  def.path = (dir / "prefs.db").string();
  def.fullSync = fullSync;
  auto store = ef::PrefStore::open(def);
  // A store the size of a well-played game: a few hundred keys.
  for (int i = 0; i < 300; ++i) store->setInt("unlock_" + std::to_string(i), 1);
  std::vector<double> us;
  int n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = store->setInt("gamecoins", n++);
    auto t1 = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("write not saved");
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  reportLatencies(state, us);
  store.reset();
  fs::remove_all(dir);
}

void BM_StoreWriteFullSync(benchmark::State& state) { writeLatency(state, true); }
void BM_StoreWriteNormalSync(benchmark::State& state) { writeLatency(state, false); }

void BM_StoreRead(benchmark::State& state) {
  auto store = ef::PrefStore::inMemory();
  for (int i = 0; i < 300; ++i) store->setInt("unlock_" + std::to_string(i), i);
  const std::string key = "unlock_150";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, 0));
}

void BM_StoreOpen(benchmark::State& state) {
  quietLog();
  fs::path dir = benchDir("open");
  {
    auto store = ef::PrefStore::openInDir(dir.string());
    for (int i = 0; i < 1000; ++i) store->setInt("key_" + std::to_string(i), i);
  }
  for (auto _ : state) {
    auto store = ef::PrefStore::openInDir(dir.string());
    benchmark::DoNotOptimize(store->size());
  }
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_StoreWriteFullSync)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_StoreWriteNormalSync)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_StoreRead);
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
