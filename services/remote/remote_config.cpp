/*
 * Fetches whole-number settings from a JSON file once per run and hands two of them to the game.
 * Start queues FetchDataAsync, which reads the file and queues FetchComplete; a success then
 * queues the activation, which replaces the run's active values and calls GetRemoteData to fill
 * FirebaseManager and run the hooks. The steps are zero-delay calls on the owner component. The
 * run state, source path and hooks live in function-local statics, so path and hooks must be set
 * before the step that reads them.
 */
#include "services/remote/remote_config.h"

#include <climits>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/component.h"
#include "engine/engine.h"
#include "services/analytics/analytics_starters.h"
#include "services/remote/remote_values.h"

namespace everyfix {

namespace {

struct RunState {
  bool started = false;
  std::map<std::string, std::optional<int64_t>> active;
};
RunState& run() {
  static RunState s;
  return s;
}
std::string& sourcePath() {
  static std::string p;
  return p;
}

std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void log(const std::string& s) { ef::Engine::log(s); }

}  // namespace

void RemoteConfig::setSource(std::string path) { sourcePath() = std::move(path); }
const std::string& RemoteConfig::source() { return sourcePath(); }

std::function<void(int)>& RemoteConfig::onAdTimer() {
  static std::function<void(int)> f;
  return f;
}
std::function<void(int64_t)>& RemoteConfig::onAdmobCounter() {
  static std::function<void(int64_t)> f;
  return f;
}

// Clearing the started flag lets the next Start fetch again. Numbers already copied into
// FirebaseManager are not reset here.
void RemoteConfig::resetRun() { run() = RunState{}; }

FetchResult RemoteConfig::fetchFile(const std::string& path) {
  FetchResult r;  // a faulted, failed fetch until proven otherwise
  // The early returns hand back the defaults, Faulted with Failure, so FetchComplete logs the
  // error and leaves the active values alone.
  if (path.empty()) return r;
  std::ifstream in(path, std::ios::binary);
  if (!in) return r;
  std::ostringstream text;
  text << in.rdbuf();
  RemoteValues read = parseRemoteValues(text.str());
  if (!read.ok) return r;
  // A refused key does not fail the fetch; it stays in the values as nullopt, which GetRemoteData
  // tells apart from a missing timer.
  for (const std::string& key : read.refused)
    log("Remote value " + key + " is not a whole number within 64 bits; it is refused");
  r.values = std::move(read.values);
  r.task = FetchResult::Task::Completed;
  r.status = FetchResult::Status::Success;
  r.reason = FetchResult::Reason::None;
  r.fetchTime = utcNow();
  return r;
}

void RemoteConfig::Start(ef::Component& owner) {
  // The flag is set before the fetch and survives a failed one, so there is no second try until
  // resetRun.
  if (run().started) return;
  run().started = true;
  // No local defaults are registered; registering the empty set completes at once.
  ef::Ref<ef::Component> self = &owner;
  owner.invoke("SetDefaults", 0.0f, [self] {
    if (self) FetchDataAsync(*self);
  });
}

void RemoteConfig::FetchDataAsync(ef::Component& owner) {
  log("Fetching data...");
  FetchResult r = fetchFile(sourcePath());  // read now, delivered like a network answer
  ef::Ref<ef::Component> self = &owner;
  owner.invoke("FetchComplete", 0.0f, [r = std::move(r), self] { FetchComplete(r, self.get()); });
}

void RemoteConfig::FetchComplete(const FetchResult& r, ef::Component* owner) {
  try {
    if (r.task == FetchResult::Task::Canceled) log("Fetch canceled.");
    else if (r.task == FetchResult::Task::Faulted) log("Fetch encountered an error.");
    else log("Fetch completed successfully!");

    switch (r.status) {
      case FetchResult::Status::Success: {
        // Values and time are copied because the queued call runs after r is gone.
        auto activate = [values = r.values, time = r.fetchTime] {
          run().active = values;
          log("Remote data loaded and ready (last fetch time " + time + ").");
          GetRemoteData();
        };
        if (owner) owner->invoke("ActivateFetched", 0.0f, activate);
        else activate();
        break;
      }
      case FetchResult::Status::Failure:
        if (r.reason == FetchResult::Reason::Throttled) log("Fetch throttled until " + r.throttledUntil);
        else log("Fetch failed for unknown reason");
        break;
      case FetchResult::Status::Pending:
        log("Latest Fetch call still pending.");
        break;
    }
  } catch (const std::exception&) {
  }
}

void RemoteConfig::GetRemoteData() {
  const auto& values = run().active;
  auto timer = values.find("adtimer");
  // The hook takes an int, so 3000000000 is turned down although it fits 64 bits; 0 is accepted.
  if (timer == values.end()) {
    log("Remote value adtimer is missing; the pacing period stays as it is");
  } else if (!timer->second || *timer->second < 0 || *timer->second > INT_MAX) {
    log("Remote value adtimer is not a usable number of seconds; the pacing period stays as it is");
  } else {
    FirebaseManager::AdTimer = *timer->second;
    log("Firebase Timer=" + std::to_string(FirebaseManager::AdTimer));
    if (auto& hook = onAdTimer()) hook(static_cast<int>(FirebaseManager::AdTimer));
  }

  // Nothing reads the counter yet, so a missing one simply reads as 0.
  auto counter = values.find("admobcounter");
  // Unlike the timer, a missing or refused counter overwrites the old number with 0.
  FirebaseManager::AdmobCounter = counter != values.end() && counter->second ? *counter->second : 0;
  log("Firebase Admob=" + std::to_string(FirebaseManager::AdmobCounter));
  if (auto& hook = onAdmobCounter()) hook(FirebaseManager::AdmobCounter);
}

}  // namespace everyfix
