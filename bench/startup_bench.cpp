// Start-up: wall time from exec of the real game binary to its first drawn frame, headless, on
// the MediaDemo scene (the game's interface art, particles, an erase mask and a page flip).
//   Warm            the art's disk cache is filled (every start-up after the first): the target
//                   is under 100 ms.
//   Cold            the disk cache is emptied before each start (the first start after installing).
//   WarmScreenshot  Warm plus encoding and writing the frame as a 1080×1920 PNG, for scale.
// The binary steps and draws one frame, reads it back and exits (`--first-frame`).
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
bool startOnce(bool screenshot = false) {
  std::vector<std::string> args = {gBinary, "--headless", "--scene", "MediaDemo", "--first-frame", "--data-dir",
                                   kData.string()};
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

void clearArtCache() {
  std::error_code ec;
  fs::remove_all(kData / "cache" / "art", ec);
}

void Warm(benchmark::State& state) {
  if (gBinary.empty() || !startOnce()) {  // also fills the cache
    state.SkipWithError("everyfix binary not found or failed; set EVERYFIX_BIN");
    return;
  }
  gChildCpuMs = 0;
  for (auto _ : state)
    if (!startOnce()) state.SkipWithError("start-up failed");
  reportCpu(state);
}

void WarmScreenshot(benchmark::State& state) {
  if (gBinary.empty() || !startOnce(true)) {
    state.SkipWithError("everyfix binary not found or failed; set EVERYFIX_BIN");
    return;
  }
  gChildCpuMs = 0;
  for (auto _ : state)
    if (!startOnce(true)) state.SkipWithError("start-up failed");
  reportCpu(state);
}

void Cold(benchmark::State& state) {
  if (gBinary.empty()) {
    state.SkipWithError("everyfix binary not found; set EVERYFIX_BIN");
    return;
  }
  gChildCpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearArtCache();
    state.ResumeTiming();
    if (!startOnce()) state.SkipWithError("start-up failed");
  }
  reportCpu(state);
}

BENCHMARK(Warm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(WarmScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Cold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
