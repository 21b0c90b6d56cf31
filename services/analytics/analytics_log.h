// The local back end of the analytics services: every report the game makes is kept in memory
// (for the test driver and the tests) and appended as one JSON line to the file of its service,
// "<data dir>/analytics/<service>.jsonl".
//
// Files are bounded: when a line would take a file past its limit, the file becomes
// "<service>.jsonl.1" (replacing the older one) and a new file starts, so each service keeps at
// most two files. A file that cannot be written is reported once in the log and the reports go on
// in memory; reporting never fails visibly.
//
// Main thread only, like the rest of the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace everyfix {

/// The services that receive reports; each has its own file.
enum class AnalyticsService {
  Events,       ///< first service: design, progression and ad events   -> events.jsonl
  Custom,       ///< second service: game-data events and revenue records -> custom.jsonl
  Named,        ///< third service: named events, user properties, consent -> named.jsonl
  Attribution,  ///< attribution service: revenue records                 -> attribution.jsonl
};

/// What a report is, for queries ("event design Level_5_Comp").
enum class EventKind { Design, Progression, Ad, GameData, Named, Revenue, Property, Consent, Impression };

const char* serviceName(AnalyticsService s);
const char* kindName(EventKind k);
/// "design" → Design; false for an unknown word.
bool parseKind(std::string_view word, EventKind& out);

struct AnalyticsEvent {
  AnalyticsService service;
  EventKind kind;
  std::string name;
  /// Parameters in the order they were given (parameter order is part of some reports).
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

/// Availability of the third service's dependencies, as its check reports it.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailablePermission, UnavailableUpdating, UnavailableUpdateRequired, UnavailableOther };

/// Run state of the services. It belongs to the log, so a test that installs a fresh log starts
/// from services that were never started.
struct AnalyticsState {
  bool firstStarted = false;
  bool impressionsSubscribed = false;  ///< the first service follows the primary ad network's impressions
  bool thirdInitialized = false;
  bool collectionEnabled = false;
  std::map<std::string, std::string> userProperties;
  std::map<std::string, std::string> consent;
  /// What the local third service's dependency check answers.
  DependencyStatus localDependencies = DependencyStatus::Available;
};

/// The in-memory record of the reports since the last clear. It keeps the newest `kMaxEvents`,
/// so a long session does not grow without end (the files keep what matters).
class AnalyticsRecorder {
 public:
  static constexpr size_t kMaxEvents = 20000;
  void add(AnalyticsEvent e);
  void clear() { events_.clear(); }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  /// Reports of `kind` (and of `name` when given) since the last clear.
  size_t count(EventKind kind) const;
  size_t count(EventKind kind, std::string_view name) const;
  /// The latest report of that kind and name, or null.
  const AnalyticsEvent* last(EventKind kind, std::string_view name) const;
  std::vector<const AnalyticsEvent*> all(EventKind kind) const;

 private:
  std::vector<AnalyticsEvent> events_;
};

/// An append-only JSON-lines file with one previous generation kept ("<path>.1").
class JsonLinesFile {
 public:
  JsonLinesFile(std::string path, uint64_t maxBytes);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  /// Appends `line` and a newline, flushed at once. False when it could not be written.
  bool append(const std::string& line);
  const std::string& path() const { return path_; }
  /// Bytes in the current file.
  uint64_t size() const { return size_; }

 private:
  bool openForAppend();
  void rotate();

  std::string path_;
  uint64_t maxBytes_;
  uint64_t size_ = 0;
  std::FILE* file_ = nullptr;
};

struct AnalyticsLogDef {
  /// The folder of the files ("<data dir>/analytics"); empty keeps reports in memory only.
  std::string folder;
  /// Size limit of one file in bytes; a line longer than the limit still gets a file of its own.
  uint64_t maxFileBytes = 512 * 1024;
};

class AnalyticsLog {
 public:
  explicit AnalyticsLog(AnalyticsLogDef def = {});
  /// Reports go to "<dataDir>/analytics/".
  static std::unique_ptr<AnalyticsLog> openInDir(const std::string& dataDir);

  /// Records `e` in memory and appends it to its service's file.
  void report(AnalyticsEvent e);
  AnalyticsRecorder& recorder() { return recorder_; }
  const AnalyticsRecorder& recorder() const { return recorder_; }
  AnalyticsState& state() { return state_; }
  const AnalyticsLogDef& def() const { return def_; }
  /// The file of a service ("" when in memory only).
  std::string filePath(AnalyticsService s) const;

  /// The log the application installed; an in-memory log until one is installed.
  static AnalyticsLog& current();
  /// Installs `log` (not owned; nullptr restores the in-memory default). Returns the previous.
  static AnalyticsLog* install(AnalyticsLog* log);

  class Scoped {
   public:
    explicit Scoped(AnalyticsLog& l) : prev_(install(&l)) {}
    ~Scoped() { install(prev_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    AnalyticsLog* prev_;
  };

 private:
  JsonLinesFile* fileFor(AnalyticsService s);

  AnalyticsLogDef def_;
  AnalyticsRecorder recorder_;
  AnalyticsState state_;
  std::map<AnalyticsService, std::unique_ptr<JsonLinesFile>> files_;
  bool folderFailed_ = false;
  bool writeFailed_ = false;  ///< logged once per failure streak
};

}  // namespace everyfix
