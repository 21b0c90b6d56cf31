// The four analytics services, as the game calls them. Each one here is the local back end: it
// records into AnalyticsLog::current() (memory and the service's JSON-lines file) instead of
// talking to a server, so the game never depends on the network.
//
// Their run state (started, initialised, user properties) lives in the installed AnalyticsLog.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "services/analytics/analytics_log.h"

namespace ef {
class Component;
}

namespace everyfix {

/// Run state of the installed log's services.
AnalyticsState& analyticsState();

enum class ProgressionStatus { Start, Complete };
enum class AdAction { Show, RewardReceived };

/// First service: design, progression and ad events.
struct FirstAnalytics {
  static void initialize(const std::string& gameKey, const std::string& secretKey);
  static void designEvent(const std::string& name);
  static void progressionEvent(ProgressionStatus status, const std::string& name);
  /// Ad event for a rewarded video: `network` ("MAX", "ADMOB"), `placement`.
  static void adEvent(AdAction action, const std::string& network, const std::string& placement);
  /// Starts following the primary ad network's impression reports.
  static void subscribeToImpressions();
  /// One impression of the primary network, when subscribed (nothing otherwise).
  static void impression(const nlohmann::ordered_json& info);
};

/// Second service: custom events (a name and a JSON text) and ad-revenue records.
struct SecondAnalytics {
  static void reportEvent(const std::string& name, const std::string& jsonBody);
  struct Revenue {
    double amount = 0;
    std::string currency = "USD";
    int adType = 0;
    std::string adNetwork;
    std::string adUnitId;
    std::string placement;  ///< empty: not sent
  };
  static void reportRevenue(const Revenue& r);
};

const char* dependencyStatusName(DependencyStatus s);

/// Third service: named events with typed parameters, user properties, consent. It also carries
/// the remote configuration (remote_config.h). Named events before initialisation are dropped.
struct ThirdAnalytics {
  /// Answers on the main thread, as a delayed call owned by `owner` (so it dies with it).
  static void checkDependencies(ef::Component& owner, std::function<void(DependencyStatus)> done);
  /// What the local back end answers (tests set another status).
  static void setLocalDependencyStatus(DependencyStatus s);
  static void markInitialized();
  static bool initialized();
  static void setCollectionEnabled(bool on);
  static void setUserProperty(const std::string& name, const std::string& value);
  /// `params` keep their order. Dropped while not initialised.
  static void logEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
  static void setConsent(const std::map<std::string, std::string>& consent);
};

/// Attribution service: ad-revenue records.
struct Attribution {
  struct Revenue {
    std::string source;
    double amount = 0;
    std::string currency = "USD";
    std::string network;  ///< empty: not sent
    std::string unit;     ///< empty: not sent
  };
  static void trackAdRevenue(const Revenue& r);
};

}  // namespace everyfix
