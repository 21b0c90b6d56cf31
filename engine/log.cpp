/*
 * Sends each log line to a rotating file, to standard error, or to both. One process-wide state
 * holds the open file, its settings and a byte count; every public function locks its mutex, and a
 * null file means terminal only. Opening a log and outgrowing the size limit both go through the
 * same rotate-and-reopen step.
 */
#include "engine/log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace ef {

namespace {

struct LogState {
  std::mutex mutex;
  LogFileDef def;
  std::FILE* file = nullptr;
  std::size_t written = 0;
  bool verbose = false;
};
LogState& state() {
  static LogState s;
  return s;
}

// path.keep is dropped, path.(n) becomes path.(n+1), path becomes path.1.
void rotate(const LogFileDef& def) {
  namespace fs = std::filesystem;
  // Collects filesystem errors so a failed step is ignored and never throws into the code that is
  // logging.
  std::error_code ec;
  auto numbered = [&def](int n) { return fs::path(def.path + "." + std::to_string(n)); };
  if (def.keep <= 0) {
    fs::remove(def.path, ec);
    return;
  }
  fs::remove(numbered(def.keep), ec);
  // Goes from the highest number down so no file lands on one not yet moved. With keep 3: .3 is
  // removed, .2 becomes .3, .1 becomes .2, then the current log becomes .1.
  for (int n = def.keep - 1; n >= 1; --n)
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  if (fs::exists(def.path, ec)) fs::rename(def.path, numbered(1), ec);
}

// Call with the mutex held and any old file closed. The mutex is not recursive, so failures here
// must be reported by fprintf, not writeLog.
bool openFresh(LogState& s) {
  rotate(s.def);
  s.file = std::fopen(s.def.path.c_str(), "w");
  s.written = 0;
  return s.file != nullptr;
}

}  // namespace

bool openLogFile(const LogFileDef& def) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.def = def;
  if (openFresh(s)) return true;
  std::fprintf(stderr, "everyfix: cannot write the log file %s; logging to the terminal\n", def.path.c_str());
  return false;
}

void closeLogFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

std::string logFilePath() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.file ? s.def.path : std::string();
}

void setVerboseTerminal(bool verbose) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

void writeLog(LogLevel level, const std::string& line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.file || s.verbose || level == LogLevel::Warning) std::fprintf(stderr, "%s\n", line.c_str());
  if (!s.file) return;
  std::fprintf(s.file, "%s\n", line.c_str());
  // Flushed at once: the log is what is left to read after a crash.
  std::fflush(s.file);
  // The extra byte is the newline. The limit is checked after writing, so a line is never split
  // between two files.
  s.written += line.size() + 1;
  if (s.written > s.def.maxBytes) {
    std::fclose(s.file);
    if (!openFresh(s)) std::fprintf(stderr, "everyfix: cannot write the log file %s; logging to the terminal\n",
                                    s.def.path.c_str());
  }
}

}  // namespace ef
