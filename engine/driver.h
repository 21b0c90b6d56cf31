// The test driver: plays a script of taps, drags, waits and expectations against the running game,
// the way a player meets it. One command a line; `#` starts a comment; quoted texts keep spaces.
//
// Objects are addressed by name path from the scene roots ("Canvas/TopBar/coinsValuetext",
// "**/name", "name#2"). A TARGET is an object path (the centre of its collider or rectangle) or
// "X,Y" in image pixels of the 1080×1920 reference screen (origin upper-left, y down).
//
// Script time is frame time: `wait 1` steps frames until one second of frames has passed, paused
// game or not. The engine part knows scenes, objects, pointers and fields; the game registers its
// own commands and conditions (pref, play, ad, event, sound...) with `addCommand`/`addCondition`.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"

namespace ef {

class InputSystem;

/// A script error: unknown command, bad argument, path not found, timeout. Stops the script.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// A number that is not one (nan, inf) or lies outside what its command takes. Stops the script,
/// which then exits with status 2, as a bad number on the command line does.
struct ScriptNumberError : ScriptError {
  using ScriptError::ScriptError;
};

/// Limits of the script's numbers: seconds of frames a command may play, frames, screen points.
inline constexpr double kScriptMaxSeconds = 24 * 3600.0;
inline constexpr double kScriptMaxFrames = 24 * 3600.0 * 240;
inline constexpr double kScriptMaxCoordinate = 1e6;

/// The words of one command line, with helpers that throw ScriptError on misuse.
class ScriptArgs {
 public:
  explicit ScriptArgs(std::vector<std::string> words) : words_(std::move(words)) {}
  size_t size() const { return words_.size(); }
  const std::string& operator[](size_t i) const;
  bool has(size_t i) const { return i < words_.size(); }
  /// A finite number (ScriptNumberError for nan, inf, or one past double's range).
  double number(size_t i) const;
  /// A number from lo to hi.
  double number(size_t i, double lo, double hi) const;
  /// A whole number from lo to hi (int's range by default).
  int integer(size_t i, double lo = INT_MIN, double hi = INT_MAX) const;
  /// Value following the keyword `key` (e.g. "over 0.5"), or `def` when absent; from lo to hi.
  double option(const std::string& key, double def, double lo = -kScriptMaxSeconds,
                double hi = kScriptMaxSeconds) const;
  /// Seconds of frames: 0 to a day.
  double seconds(size_t i) const { return number(i, 0, kScriptMaxSeconds); }
  bool hasWord(const std::string& w) const;
  /// The words from `i` on, as one line.
  std::string rest(size_t i) const;
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::vector<std::string> words_;
};

/// Splits a line into words; "quoted texts" are one word (quotes removed, \" and \\ escapes).
std::vector<std::string> splitScriptLine(const std::string& line);

class ScriptDriver {
 public:
  struct Hooks {
    /// Runs one frame of the application; returns its frame time in seconds.
    std::function<double()> step;
    /// Saves the current frame as PNG.
    std::function<bool(const std::string& path)> screenshot;
    /// World-space centre of what a player would touch on `obj` (collider, rectangle, sprite).
    std::function<std::optional<Vec2>(Object& obj)> touchPoint;
    /// Objects a monkey should favour (things that take input), on screen now.
    std::function<void(std::vector<Object*>& out)> interactive;
    /// Compares a declared field ("Component.field") with an expected value written as text
    /// (numbers within a tolerance). Fills `seen` with the field's value as text.
    std::function<bool(Object& obj, const std::string& field, const std::string& expected, std::string& seen)>
        compareField;
    /// Clears the logs the game keeps for the driver (analytics, sounds, vibrations).
    std::function<void()> clearLogs;
  };

  ScriptDriver(Engine& engine, InputSystem& input, Hooks hooks);

  using Command = std::function<void(const ScriptArgs& args)>;
  /// A condition fills `why` with what it saw when false.
  using Condition = std::function<bool(const ScriptArgs& args, std::string& why)>;
  void addCommand(const std::string& name, Command c) { commands_[name] = std::move(c); }
  void addCondition(const std::string& name, Condition c) { conditions_[name] = std::move(c); }
  /// Adds a log of the game's to what `clear logs` (the Hooks::clearLogs hook) forgets, so every
  /// extension's logs clear together whichever of them defines the command last.
  void addLogClearer(std::function<void()> clear);

  /// Plays a script file; prints failures and the closing "N passed, M failed" line.
  /// Returns 0 only when nothing failed and the script ran to its end.
  int runFile(const std::string& path);
  int runText(const std::string& text, const std::string& name = "script");
  /// Plays the lines of another script inside the running one (its expectations count with the
  /// script's own) until `done` holds after a line or the lines run out. Returns whether `done`
  /// held. A ScriptError names the other script and its line.
  bool include(const std::string& text, const std::string& name, const std::function<bool()>& done = {});

  int passed() const { return passed_; }
  /// A `press` is not yet released.
  bool pointerHeld() const { return held_; }
  int failed() const { return failed_; }
  /// Where failures and `say` lines go (default standard output).
  std::function<void(const std::string&)> out;

  // Building blocks for game commands.
  void stepFrames(int n);
  /// Steps frames until `seconds` of frame time have passed.
  void stepFor(double seconds);
  /// Steps frames until `cond` holds or `timeout` seconds pass (then a ScriptError).
  void stepUntil(const std::function<bool()>& cond, double timeout, const std::string& what);
  Object& resolve(const std::string& path) const;
  /// A TARGET as an image point.
  Vec2 targetPoint(const std::string& target) const;
  bool evaluate(const ScriptArgs& cond, std::string& why);
  Engine& engine() { return engine_; }
  InputSystem& input() { return input_; }
  const Hooks& hooks() const { return hooks_; }

 private:
  void registerBuiltins();
  void execute(const ScriptArgs& a, int line);
  void pointerMove(Vec2 from, Vec2 to, double over);
  void monkey(double seconds, uint64_t seed);

  Engine& engine_;
  InputSystem& input_;
  Hooks hooks_;
  std::map<std::string, Command> commands_;
  std::map<std::string, Condition> conditions_;
  Vec2 pointer_{540, 960};
  bool held_ = false;
  int passed_ = 0, failed_ = 0;
  int line_ = 0;
  std::string name_;
};

}  // namespace ef
