// The services in one place for the application: the analytics log in the data folder, the
// remote-values file, the persistent service objects, and what the test driver needs of them.
//
// Start-up (after the preference store is installed):
//   GameServices services({dataDir, remoteConfigFlag});   // kept for the whole run
//   RemoteConfig::onAdTimer() = [](int s) { ...AdsTimer::instance->timeLeft = s... };
//   GameServices::createObjects(engine.scene());           // or the first scene's data holds them
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/analytics/analytics_log.h"

namespace ef {
class Object;
class Scene;
class ScriptDriver;
}  // namespace ef

namespace everyfix {

struct GameServicesDef {
  std::string dataDir;           ///< analytics files go to <dataDir>/analytics/
  std::string remoteConfigFile;  ///< the --remote-config FILE; empty: <dataDir>/remote_config.json
  uint64_t analyticsFileBytes = 512 * 1024;  ///< size limit of one JSON-lines file
};

class GameServices {
 public:
  /// Installs the analytics log and names the remote-values file.
  explicit GameServices(const GameServicesDef& def);
  /// Uninstalls the log (reports go on in memory only).
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  AnalyticsLog& analytics() { return *log_; }

  /// One persistent root "GameServices" carrying Analytics, FirebaseManager, AdsManager and AdMob.
  /// Calling it again (a scene that holds them too) leaves one set: later copies remove themselves.
  static ef::Object* createObjects(ef::Scene& scene);

 private:
  std::unique_ptr<AnalyticsLog> log_;
  AnalyticsLog* previous_ = nullptr;
};

/// Forgets what the test driver reads of the services (the analytics recorder).
void clearServiceLogs();

/// Test-driver words of the services (registered with every script the application plays):
///   ad watch|close|fail                  how the next rewarded video ends
///   ad fill|nofill                       whether the next video load brings one
///   event KIND "NAME" [count N]          reports recorded since the logs were cleared
///                                        (KIND: design, progression, ad, gamedata, named, revenue ...);
///                                        without a count: at least one
///   clear logs                           also forgets the analytics reports
void registerServiceScriptCommands(ef::ScriptDriver& driver);

}  // namespace everyfix
