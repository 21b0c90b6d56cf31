// Remote values: numbers that can change without a new release. The local back end reads them
// from a JSON file, "<data dir>/remote_config.json" unless the application names another
// (--remote-config FILE):
//
//   { "adtimer": 40, "admobcounter": 3 }
//
// Values are whole numbers (a text holding one is read too). One fetch per run, started when the
// third analytics service has initialised. A missing or unparsable file is a failed fetch: it is
// logged and changes nothing.
//
// Hand-over: the game core sets the hooks below. "adtimer" goes to `onAdTimer` (the restart-pacing
// period, seconds) only when the fetched set holds a usable value; a set without it keeps the
// period the game has, rather than dropping it to 0 s (a loading panel before every restart).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ef {
class Component;
}

namespace everyfix {

/// How a fetch ended and what the service knows about the last fetch.
struct FetchResult {
  enum class Task { Completed, Canceled, Faulted };
  enum class Status { Success, Failure, Pending };
  enum class Reason { None, Throttled, Error };
  Task task = Task::Faulted;
  Status status = Status::Failure;
  Reason reason = Reason::Error;
  std::string fetchTime;      ///< UTC "YYYY-MM-DD HH:MM:SS" of a successful fetch
  std::string throttledUntil; ///< UTC end of a throttling
  std::map<std::string, std::optional<int64_t>> values;  ///< nullopt: present but not a whole number
};

struct RemoteConfig {
  /// The remote-values file ("" : no file, every fetch fails).
  static void setSource(std::string path);
  static const std::string& source();

  /// The game core's hand-over points (main thread). Empty hooks are skipped.
  static std::function<void(int seconds)>& onAdTimer();
  static std::function<void(int64_t)>& onAdmobCounter();

  /// Registers the (empty) defaults, then fetches. Later calls in the same run do nothing.
  /// Continuations are delayed calls owned by `owner`.
  static void Start(ef::Component& owner);
  /// "Fetching data..." and a fetch; FetchComplete follows on the main thread.
  static void FetchDataAsync(ef::Component& owner);
  /// Logs the outcome; a success activates the values and hands them on (GetRemoteData).
  static void FetchComplete(const FetchResult& r, ef::Component* owner = nullptr);
  static void GetRemoteData();

  /// Reads a remote-values file the way a fetch does.
  static FetchResult fetchFile(const std::string& path);
  /// Forgets this run's fetch and values (the live FirebaseManager going away does this). Hooks
  /// and source stay.
  static void resetRun();
};

}  // namespace everyfix
