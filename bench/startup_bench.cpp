// Start-up: wall time from exec of the real game binary to its first drawn frame and exit,
// headless. The target for both is under 100 ms.
//   Game            the game as a player starts it (its first scene), every start after the first.
//   GameFirstStart  the data folder is removed before each start: no saves, no drawn-art cache,
//                   no rendered sounds (the first start after installing; the pictures drawn at
//                   build time are there, as they ship with the game).
//   MediaDemo       a busier first frame (the interface art, particles, an erase mask and a page
//                   flip), every start after the first; MediaDemoScreenshot adds encoding and
//                   writing the frame as a 1080×1920 PNG, for scale.
// The binary steps and draws one frame, reads it back and exits (`--first-frame`): the figure
// includes the exit.
//
// The binary is found at $EVERYFIX_BIN, else `--everyfix=PATH`, else next to the bench folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string gBinary;
double gChildCpuMs = 0;  // user + system time of the started games, summed
const fs::path kData = fs::temp_directory_path() / "everyfix_startup_bench";

// Runs the game once to its first frame; false when it could not start or failed.
bool startOnce(const char* scene, bool screenshot = false) {
  std::vector<std::string> args = {gBinary, "--headless", "--first-frame", "--data-dir", kData.string()};
  if (scene) args.insert(args.end(), {"--scene", scene});
  if (screenshot) args.insert(args.end(), {"--screenshot", (kData / "first_frame.png").string()});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;  // the game's log lines would drown the table
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, gBinary.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return false;
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  gChildCpuMs += (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game's own processor time per start: steadier than wall time on a busy machine.
void reportCpu(benchmark::State& state) {
  if (state.iterations() > 0) state.counters["game_cpu_ms"] = gChildCpuMs / static_cast<double>(state.iterations());
}

void clearData() {
  std::error_code ec;
  fs::remove_all(kData, ec);
  fs::create_directories(kData, ec);
}

// Every start after the first: one start fills the caches, then the timed ones.
void warmStarts(benchmark::State& state, const char* scene, bool screenshot) {
  if (gBinary.empty() || !startOnce(scene, screenshot)) {
    state.SkipWithError("everyfix binary not found or failed; set EVERYFIX_BIN");
    return;
  }
  gChildCpuMs = 0;
  for (auto _ : state)
    if (!startOnce(scene, screenshot)) state.SkipWithError("start-up failed");
  reportCpu(state);
}

void Game(benchmark::State& state) { warmStarts(state, nullptr, false); }
void MediaDemo(benchmark::State& state) { warmStarts(state, "MediaDemo", false); }
void MediaDemoScreenshot(benchmark::State& state) { warmStarts(state, "MediaDemo", true); }

void GameFirstStart(benchmark::State& state) {
  if (gBinary.empty()) {
    state.SkipWithError("everyfix binary not found; set EVERYFIX_BIN");
    return;
  }
  gChildCpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearData();
    state.ResumeTiming();
    if (!startOnce(nullptr)) state.SkipWithError("start-up failed");
  }
  reportCpu(state);
}

BENCHMARK(Game)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(GameFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(MediaDemo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MediaDemoScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

std::string findBinary(int& argc, char** argv) {
  std::string found;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--everyfix=", 11) != 0) continue;
    found = argv[i] + 11;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];  // not a benchmark flag
    --argc;
    break;
  }
  if (const char* env = std::getenv("EVERYFIX_BIN"); found.empty() && env) found = env;
  if (found.empty()) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) found = (self.parent_path().parent_path() / "everyfix").string();
  }
  return access(found.c_str(), X_OK) == 0 ? found : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  gBinary = findBinary(argc, argv);
  fs::create_directories(kData);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
