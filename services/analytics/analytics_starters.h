// The persistent objects that start the analytics services once per run. A second copy of either
// destroys itself.
//
// FirebaseManager starts the third service: it asks for a dependency check; when that answers
// "available" it waits 4 s of game time, enables collection, sets the sign-up user property,
// marks the service initialised and starts the remote configuration. Until then named events
// are dropped. An unavailable answer is logged and nothing else happens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/component.h"
#include "services/analytics/analytics_log.h"

namespace everyfix {

/// Starts the first analytics service.
class Analytics : public ef::Component {
 public:
  EF_COMPONENT(Analytics)
  static Analytics* inst();

  void awake() override;
  void onDestroy() override;

 private:
  bool duplicate_ = false;
};

class FirebaseManager : public ef::Component {
 public:
  EF_COMPONENT(FirebaseManager)
  static FirebaseManager* Instance();

  /// Remote values (remote_config.h), as last handed on; 0 until they arrive.
  static int64_t AdTimer;
  static int64_t AdmobCounter;
  static int64_t idleAdTimer;  ///< kept for the remote set; nothing uses it

  /// Initially "unavailable for another reason", until the check answers.
  DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
  bool _firebaseInitialized = false;
  int _consentStatus = 0;
  std::map<std::string, std::string> consentdata;

  /// Logs the initialised flag and the name; sends the event when initialised.
  void ReportEvent(const std::string& eventName);
  void ReportEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);
  /// '1' grants, anything else denies, the four consent types at once.
  void SendFirebaseConsentDetail(char ad_Personalization);

  /// Seconds between a successful dependency check and the initialisation.
  static constexpr float kInitDelaySeconds = 4.0f;

  void awake() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void onDependencies(DependencyStatus s);
  ef::Sequence initializeAfterDelay();
  void initialize();

  bool duplicate_ = false;
};

}  // namespace everyfix
