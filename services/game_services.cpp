/*
 * Wires the services into the application: it installs the analytics log, tells the remote
 * configuration where to read, creates the object that carries the service components and adds
 * script words to drive and query them. GameServices owns its log and puts the previous one back
 * when destroyed. The components report to whichever log is current, so it should be constructed
 * before they start. The script conditions count reports in that same current log.
 */
#include "services/game_services.h"

#include <filesystem>

#include "core/game_manager.h"
#include "engine/driver.h"
#include "engine/scene.h"
#include "engine/script_runner.h"
#include "services/ads/admob.h"
#include "services/ads/ads_manager.h"
#include "services/ads/local_rewarded.h"
#include "services/analytics/analytics_starters.h"
#include "services/remote/remote_config.h"

namespace everyfix {

namespace fs = std::filesystem;

GameServices::GameServices(const GameServicesDef& def) {
  AnalyticsLogDef logDef;
  // Without a data directory the folder stays empty, which keeps reports in memory only.
  if (!def.dataDir.empty()) logDef.folder = (fs::path(def.dataDir) / "analytics").string();
  logDef.maxFileBytes = def.analyticsFileBytes;
  log_ = std::make_unique<AnalyticsLog>(logDef);
  previous_ = AnalyticsLog::install(log_.get());
  std::string remote = def.remoteConfigFile;
  // An explicit file wins over the default. With the data directory "save" and no file given, the
  // source is save/remote_config.json; with neither, an empty path is passed on.
  if (remote.empty() && !def.dataDir.empty()) remote = (fs::path(def.dataDir) / "remote_config.json").string();
  RemoteConfig::setSource(remote);
}

GameServices::~GameServices() {
  // Puts the old log back only while this one is still current, so a log installed later stays in
  // place. This happens before log_ is released, since members are destroyed after the
  // destructor's body.
  if (&AnalyticsLog::current() == log_.get()) AnalyticsLog::install(previous_);
}

ef::Object* GameServices::createObjects(ef::Scene& scene) {
  ef::Object* o = scene.create("GameServices");
  o->addComponent<Analytics>();
  o->addComponent<FirebaseManager>();
  o->addComponent<AdsManager>();
  o->addComponent<AdMob>();
  return o;
}

void clearServiceLogs() { AnalyticsLog::current().recorder().clear(); }

void registerServiceScriptCommands(ef::ScriptDriver& driver) {
  // `clear logs` forgets the analytics reports as well as what the driver's own hook clears.
  driver.addCommand("clear", [&driver](const ef::ScriptArgs& a) {
    if (a[1] != "logs") throw ef::ScriptError("use: clear logs");
    // The hook is optional; the reports are cleared with or without it.
    if (driver.hooks().clearLogs) driver.hooks().clearLogs();
    clearServiceLogs();
  });
  driver.addCommand("ad", [](const ef::ScriptArgs& a) {
    const std::string& w = a[1];
    // These two words are handled before the outcome parser and return early, so they never reach
    // it.
    if (w == "fill" || w == "nofill") {
      LocalRewardedProvider::forceNextFill(w == "fill");
      return;
    }
    auto outcome = parseVideoOutcome(w);
    if (!outcome) throw ef::ScriptError("use: ad watch|close|fail|fill|nofill");
    LocalRewardedProvider::forceNextOutcome(*outcome);
  });
  driver.addCondition("event", [](const ef::ScriptArgs& a, std::string& why) {
    EventKind kind;
    // parseKind leaves `kind` unset for an unknown word, so this check has to come before the
    // first use of it.
    if (!a.has(2) || !parseKind(a[1], kind)) throw ef::ScriptError("use: event KIND \"NAME\" [count N]");
    size_t n = AnalyticsLog::current().recorder().count(kind, a[2]);
    why = std::to_string(n) + " recorded";
    // With "count" the number must match exactly, so "count 0" asserts that nothing was recorded;
    // without it one report is enough. Counts start from the last clear.
    if (a.hasWord("count")) return n == static_cast<size_t>(a.option("count", 0));
    return n > 0;
  });
  // The design the level on show reported, whatever place it holds: the design event
  // "level_<n>_reset_<design>" with n the level as the game counts it now, for people.
  driver.addCondition("design", [](const ef::ScriptArgs& a, std::string& why) {
    if (!a.has(1)) throw ef::ScriptError("use: design N [count C]");
    // If GetLevelNumber() returns 4, "design 7" looks for "level_5_reset_7". The name is matched
    // whole, so it must keep the exact form the game reports.
    const std::string name = "level_" + std::to_string(GameManager::Instance().GetLevelNumber() + 1) + "_reset_" +
                             std::to_string(a.integer(1));
    size_t n = AnalyticsLog::current().recorder().count(EventKind::Design, name);
    why = "\"" + name + "\" " + std::to_string(n) + " recorded";
    if (a.hasWord("count")) return n == static_cast<size_t>(a.option("count", 0));
    return n > 0;
  });
}

// Every script the application plays knows these words.
static ef::ScriptExtension serviceWords(registerServiceScriptCommands);

}  // namespace everyfix
