// A small stand-in for libFuzzer where clang is missing: the same target, the same command line
// for what CI uses. It runs every file given (or found in the folders given) once, then, for
// -max_total_time=S seconds, inputs made from them by random edits: bit flips, bytes changed,
// inserted, removed or repeated, pieces of two inputs spliced, and tokens that break parsers
// (huge and odd numbers, quotes, brackets). Built with the sanitizers, a fault ends the process
// with their report; the input that caused it is written to crash-<n> first.
//
//   fuzz_x [-max_total_time=S] [-seed=N] [-runs=N] FILE|DIR...
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

std::string current;  // the input being run, written out when the process dies on it

void writeCurrent() {
  static bool done = false;
  if (done) return;
  done = true;
  char name[64];
  std::snprintf(name, sizeof name, "crash-%d", static_cast<int>(getpid()));
  if (FILE* f = std::fopen(name, "wb")) {
    std::fwrite(current.data(), 1, current.size(), f);
    std::fclose(f);
    std::fprintf(stderr, "mutate_main: the input is in %s\n", name);
  }
}

void onFatal(int sig) {
  writeCurrent();
  signal(sig, SIG_DFL);
  raise(sig);
}

void run(const std::string& in) {
  current = in;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}

const char* kTokens[] = {"1e309", "-1e309", "1e308", "nan", "inf", "-inf", "18446744073709551615",
                         "9223372036854775808", "2147483648", "-2147483649", "4294967808", "-0", "0.5",
                         "\"", "\\", "{", "}", "[", "]", ",", ":", "null", "true", "#", "\n", " ", "..",
                         "**/", "/", "timeout", "over", "hold", "seed", "count", "within", "\xff\xfe", "\0"};

std::string mutate(const std::string& a, const std::vector<std::string>& pool, std::mt19937_64& rng) {
  std::string s = a;
  auto pick = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < edits; ++k) {
    switch (rng() % 7) {
      case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
        break;
      case 2:
        s.insert(pick(s.size() + 1), 1, static_cast<char>(rng()));
        break;
      case 3:
        if (!s.empty()) {
          size_t at = pick(s.size());
          s.erase(at, 1 + pick(std::min<size_t>(8, s.size() - at)));
        }
        break;
      case 4: {
        const char* t = kTokens[pick(sizeof kTokens / sizeof kTokens[0])];
        s.insert(pick(s.size() + 1), t, std::max<size_t>(1, std::strlen(t)));
        break;
      }
      case 5:
        if (!s.empty()) {
          size_t at = pick(s.size()), n = 1 + pick(std::min<size_t>(16, s.size() - at));
          s.insert(pick(s.size() + 1), s.substr(at, n));
        }
        break;
      default: {
        const std::string& b = pool[pick(pool.size())];
        s = s.substr(0, pick(s.size() + 1)) + b.substr(pick(b.size() + 1));
        break;
      }
    }
  }
  if (s.size() > 64 * 1024) s.resize(64 * 1024);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  long long runs = -1;
  uint64_t seed = 1;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("-max_total_time=", 0) == 0) seconds = std::stod(a.substr(16));
    else if (a.rfind("-runs=", 0) == 0) runs = std::stoll(a.substr(6));
    else if (a.rfind("-seed=", 0) == 0) seed = std::stoull(a.substr(6));
    else if (a.rfind("-", 0) == 0) continue;  // libFuzzer flags this loop does not need
    else if (std::filesystem::is_directory(a)) {
      for (auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) inputs.push_back(e.path().string());
    } else {
      inputs.push_back(a);
    }
  }
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCurrent);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, onFatal);

  std::vector<std::string> pool;
  for (const std::string& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    pool.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    run(pool.back());
  }
  if (pool.empty()) pool.emplace_back();
  std::printf("mutate_main: %zu inputs replayed\n", inputs.size());
  if (seconds <= 0 && runs < 0) return 0;

  std::mt19937_64 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds > 0 ? seconds : 1e9);
  long long done = 0;
  while ((runs < 0 || done < runs) && std::chrono::steady_clock::now() < end) {
    std::string m = mutate(pool[static_cast<size_t>(rng() % pool.size())], pool, rng);
    run(m);
    // Keep a few of the made inputs as material for later edits.
    if (done % 64 == 0 && pool.size() < 512) pool.push_back(std::move(m));
    ++done;
  }
  std::printf("mutate_main: %lld made inputs run, no fault\n", done);
  return 0;
}
