/*
 * Starts the analytics services from two persistent components, each tracking its one live
 * instance in a static reference that awake sets and onDestroy clears. Analytics starts the first
 * service straight from the settings. FirebaseManager runs a chain: awake asks for the dependency
 * check, a good answer starts a delayed sequence, and its end enables collection, marks the third
 * service ready and starts the remote configuration. Events pass only once the component's own
 * flag is set, while consent is sent without that check.
 */
#include "services/analytics/analytics_starters.h"

#include <exception>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "services/analytics/analytics_services.h"
#include "services/remote/remote_config.h"

namespace everyfix {

namespace {
// Returned by reference so that awake and onDestroy can assign the shared slot as well as read it.
ef::Ref<Analytics>& liveAnalytics() {
  static ef::Ref<Analytics> r;
  return r;
}
ef::Ref<FirebaseManager>& liveFirebase() {
  static ef::Ref<FirebaseManager> r;
  return r;
}
}  // namespace

// --- Analytics -------------------------------------------------------------------------------------

Analytics* Analytics::inst() { return liveAnalytics().get(); }

void Analytics::awake() {
  if (inst() && inst() != this) {
    // Set before the destroy call because onDestroy reads it to tell a copy from the live
    // instance.
    duplicate_ = true;
    scene().destroy(gameObject());
    return;
  }
  liveAnalytics() = this;
  object().setPersistent(true);
  // The settings pointer is dereferenced directly, so the services must have their settings in
  // place before this component awakes.
  const ef::Settings& s = *ef::Services::current().settings;
  FirstAnalytics::initialize(s.firstAnalyticsGameKey, s.firstAnalyticsSecretKey);
}

void Analytics::onDestroy() {
  if (!duplicate_ && liveAnalytics().get() == this) liveAnalytics() = nullptr;
}

// --- FirebaseManager -------------------------------------------------------------------------------

int64_t FirebaseManager::AdTimer = 0;
int64_t FirebaseManager::AdmobCounter = 0;
int64_t FirebaseManager::idleAdTimer = 0;

FirebaseManager* FirebaseManager::Instance() { return liveFirebase().get(); }

void FirebaseManager::awake() {
  // A copy leaves before the dependency check, so it cannot start the third service a second time.
  if (Instance() && Instance() != this) {
    duplicate_ = true;
    scene().destroy(gameObject());
    return;
  }
  object().setPersistent(true);
  liveFirebase() = this;
  ef::Ref<FirebaseManager> self = this;
  // The callback tests its reference before use, so an answer that finds the object gone does
  // nothing.
  ThirdAnalytics::checkDependencies(*this, [self](DependencyStatus s) {
    if (self) self->onDependencies(s);
  });
}

void FirebaseManager::onDestroy() {
  // A copy has to return here; otherwise its destruction would clear the live instance and reset
  // the remote configuration under it.
  if (duplicate_ || liveFirebase().get() != this) return;
  liveFirebase() = nullptr;
  RemoteConfig::resetRun();  // the next service object (a new run, a test) fetches again
}

void FirebaseManager::onDependencies(DependencyStatus s) {
  // Stored for either answer, so the reason for a refusal can be read later through fields().
  _dependencyStatus = s;
  if (s == DependencyStatus::Available) {
    startSequence(initializeAfterDelay());
  } else {
    ef::Engine::log(std::string("Could not resolve all Firebase dependencies: ") + dependencyStatusName(s));
  }
}

ef::Sequence FirebaseManager::initializeAfterDelay() {
  // The coroutine suspends here, so onDependencies returns at once and initialize() runs when the
  // wait ends.
  co_await ef::wait(kInitDelaySeconds);
  initialize();
}

void FirebaseManager::initialize() {
  try {
    ef::Engine::log("Enabling data collection.");
    ThirdAnalytics::setCollectionEnabled(true);
    ef::Engine::log("Set user properties.");
    ThirdAnalytics::setUserProperty("sign_up_method", "Google");
    // Recording a named event takes both flags: ReportEvent checks this one and
    // ThirdAnalytics::logEvent checks the one in the log. Both are set before the remote
    // configuration starts, and an exception from that start leaves them set.
    _firebaseInitialized = true;
    ThirdAnalytics::markInitialized();
    RemoteConfig::Start(*this);
  } catch (const std::exception&) {
  }
}

void FirebaseManager::ReportEvent(const std::string& eventName) {
  ef::Engine::log(std::string("Firebase initialized: ") + (_firebaseInitialized ? "True" : "False") + ", event: " +
                  eventName);
  if (_firebaseInitialized) ThirdAnalytics::logEvent(eventName);
}

void FirebaseManager::ReportEvent(const std::string& eventName, const std::string& parameterName,
                                  const std::string& parameterValue) {
  // Unlike the overload above, this one logs nothing, so an early event disappears without a
  // trace.
  if (!_firebaseInitialized) return;
  nlohmann::ordered_json p;
  p[parameterName] = parameterValue;
  ThirdAnalytics::logEvent(eventName, p);
}

void FirebaseManager::SendFirebaseConsentDetail(char ad_Personalization) {
  // Compares with the character '1', so the number 1 passed as a char counts as denied.
  const char* status = ad_Personalization == '1' ? "granted" : "denied";
  for (const char* type : {"analytics_storage", "ad_storage", "ad_user_data", "ad_personalization"})
    consentdata[type] = status;
  ThirdAnalytics::setConsent(consentdata);
}

void FirebaseManager::fields(ef::FieldVisitor& v) {
  v.field("_firebaseInitialized", _firebaseInitialized);
  v.field("_consentStatus", _consentStatus);
  int dep = static_cast<int>(_dependencyStatus);
  // The visitor works on an int copy, which is written back afterwards in case it was changed. The
  // names must follow the order of DependencyStatus: index 3 is "UnavailableMissing".
  v.enumField("_dependencyStatus", dep,
              {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
               "UnavailableUpdating", "UnavailableUpdateRequired", "UnavailableOther"});
  _dependencyStatus = static_cast<DependencyStatus>(dep);
}

EF_REGISTER_COMPONENT(Analytics);
EF_REGISTER_COMPONENT(FirebaseManager);

}  // namespace everyfix
