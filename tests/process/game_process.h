// The built game as a child process: started with arguments and extra environment, its standard
// error kept in a file, waited for with a deadline.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "saved_file.h"

extern char** environ;

namespace everyfix::process {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

inline fs::path freshDir(const std::string& name) {
  fs::path d = fs::path(EVERYFIX_TEST_TMP) / ("process_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct Game {
  pid_t pid = -1;
  fs::path err;  ///< what the game printed, standard output and error

  /// Starts the game headless on `data` with `args`; `env` entries ("NAME=value") are added.
  static Game start(const fs::path& data, std::vector<std::string> args, std::vector<std::string> env = {},
                    bool headless = true) {
    Game g;
    g.err = data.string() + ".stderr";
    std::vector<std::string> all = {EVERYFIX_GAME};
    if (headless) all.push_back("--headless");
    all.insert(all.end(), {"--data-dir", data.string(), "--cache-dir", EVERYFIX_SCRIPT_CACHE});
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, g.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 2, 1);
    if (posix_spawn(&g.pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) g.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return g;
  }

  /// Waits at most `seconds`; the exit status (WIFEXITED code, or 100 + signal), -1 on timeout.
  int wait(double seconds) {
    auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
      }
      if (SteadyClock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void signal(int sig) const { ::kill(pid, sig); }
  std::string errors() const {
    std::ifstream in(err);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ~Game() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

/// Waits until the game has its save file open (the write-ahead log exists while it does).
inline bool waitForOpenStore(const fs::path& data, double seconds) {
  auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
  while (!fs::exists(data / "prefs.db-wal")) {
    if (SteadyClock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace everyfix::process
