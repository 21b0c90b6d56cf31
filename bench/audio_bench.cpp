// Start-up cost of the game's sounds: rendering every framework recipe from nothing, reading them
// back from the disk cache, and handing out clips already in memory. Plus the cost of mixing.
//
// Targets (release build): all framework recipes cold < 1.5 s on a desktop core (they render once
// per install, then come from the cache); from the disk cache < 50 ms; one 512-frame device buffer
// with 16 voices < 0.2 ms (the buffer lasts 11.6 ms). Clips hold 16-bit samples; BM_RenderAllFromMemory
// reports what they all take in memory.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio.h"
#include "engine/audio/mixer.h"

namespace {

namespace fs = std::filesystem;

void quietLogs() {
  ef::Engine::setLogSink([](const std::string&) {});
}

void BM_RenderAllCold(benchmark::State& state) {
  quietLogs();
  for (auto _ : state) {
    ef::ClipLibrary lib(EVERYFIX_ASSET_DIR);
    benchmark::DoNotOptimize(lib.loadFolder("assets/sounds"));
  }
}
BENCHMARK(BM_RenderAllCold)->Unit(benchmark::kMillisecond);

void BM_RenderAllFromDiskCache(benchmark::State& state) {
  quietLogs();
  const std::string cache = (fs::temp_directory_path() / "everyfix_audio_bench_cache").string();
  fs::remove_all(cache);
  {
    ef::ClipLibrary warmUp(EVERYFIX_ASSET_DIR);
    warmUp.setCacheDir(cache);
    warmUp.loadFolder("assets/sounds");
  }
  for (auto _ : state) {
    ef::ClipLibrary lib(EVERYFIX_ASSET_DIR);
    lib.setCacheDir(cache);
    benchmark::DoNotOptimize(lib.loadFolder("assets/sounds"));
    if (lib.stats().rendered != 0) state.SkipWithError("cache missed");
  }
  fs::remove_all(cache);
}
BENCHMARK(BM_RenderAllFromDiskCache)->Unit(benchmark::kMillisecond);

void BM_RenderAllFromMemory(benchmark::State& state) {
  quietLogs();
  ef::ClipLibrary lib(EVERYFIX_ASSET_DIR);
  lib.loadFolder("assets/sounds");
  for (auto _ : state) benchmark::DoNotOptimize(lib.loadFolder("assets/sounds"));
  // What the framework sounds hold in memory, the music loop included ("clipMB", 10^6 bytes).
  double bytes = 0;
  for (auto& e : fs::directory_iterator(fs::path(EVERYFIX_ASSET_DIR) / "assets/sounds"))
    if (e.path().extension() == ef::ClipLibrary::kExtension) {
      ef::ClipRef c = lib.load(e.path().string());
      bytes += static_cast<double>(c->samples.capacity() * sizeof(c->samples[0]));
    }
  state.counters["clipMB"] = bytes / 1e6;
}
BENCHMARK(BM_RenderAllFromMemory)->Unit(benchmark::kMicrosecond);

void BM_RenderMusic(benchmark::State& state) {
  quietLogs();
  for (auto _ : state) {
    ef::ClipLibrary lib(EVERYFIX_ASSET_DIR);
    benchmark::DoNotOptimize(lib.load("assets/sounds/music.recipe"));
  }
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond);

void BM_MixBuffer(benchmark::State& state) {
  quietLogs();
  ef::ClipLibrary lib(EVERYFIX_ASSET_DIR);
  ef::ClipRef music = lib.load("assets/sounds/music.recipe");
  ef::detail::Mixer mixer(ef::kAudioSampleRate, 2);
  std::vector<ef::detail::VoiceCmd> voices;
  for (int i = 0; i < state.range(0); ++i)
    voices.push_back({static_cast<uint64_t>(i + 1), 1, music, i * 0.5, 0.1f, 1.0f + 0.01f * i, true, false});
  mixer.submit(voices);
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
