// Where log lines go. The game's lines (services, dialogues, analytics: "OPEN DIA", "SOUND BTN")
// are plain texts; once the game opens its log file every line lands there, and the terminal shows
// only the lines that report a fault (Engine::warn) unless it was asked for everything (--verbose).
// Before a log file is open (tools, tests, the first moments of a start) every line goes to
// standard error, as it always did.
//
// The file is rotated: at every open the last run's log moves to "<file>.1" (and .1 to .2 ... up
// to `keep`), and a run that writes more than `maxBytes` rotates again, so the folder never holds
// more than (keep + 1) × maxBytes of logs.
//
// Traps: one log for the process (the game's). Not thread-safe beyond a mutex around each line:
// lines from other threads arrive whole but in any order.
#pragma once

#include <cstddef>
#include <string>

namespace ef {

enum class LogLevel { Info, Warning };

struct LogFileDef {
  std::string path;                    ///< e.g. "<data dir>/everyfix.log"
  std::size_t maxBytes = 1024 * 1024;  ///< rotate once the file passes this
  int keep = 3;                        ///< older files kept: path.1 … path.keep
};

/// Rotates the previous log away and opens a fresh one. False (said on standard error) when the
/// file cannot be made; lines then keep going to the terminal.
bool openLogFile(const LogFileDef& def);
/// Closes the file; later lines go to standard error again.
void closeLogFile();
/// The file in use, empty when none is open.
std::string logFilePath();
/// Every line to the terminal too (--verbose), not only warnings.
void setVerboseTerminal(bool verbose);

/// One line to the log file and, when it is a warning or the terminal is verbose, to standard error.
void writeLog(LogLevel level, const std::string& line);

}  // namespace ef
