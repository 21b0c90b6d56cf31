/*
 * Turns the game's calls to the analytics services into reports with a service, a kind, a name and
 * ordered parameters, and hands them to whichever log is current at that moment. Run flags, user
 * properties and consent sit in that log's state, so installing another log swaps them all.
 * Impressions need an earlier subscription and the third service's named events need
 * markInitialized first; otherwise they are dropped silently. The dependency check gives its
 * answer through a callback scheduled on a component, not as a return value.
 */
#include "services/analytics/analytics_services.h"

#include "engine/component.h"

namespace everyfix {

using nlohmann::ordered_json;

namespace {

void report(AnalyticsService s, EventKind k, std::string name, ordered_json params = ordered_json::object()) {
  // The log is looked up on each call and not cached, so a log installed between two reports
  // receives the second one.
  AnalyticsLog::current().report(AnalyticsEvent{s, k, std::move(name), std::move(params)});
}

}  // namespace

AnalyticsState& analyticsState() { return AnalyticsLog::current().state(); }

// --- first service ---------------------------------------------------------------------------------

void FirstAnalytics::initialize(const std::string& gameKey, const std::string& secretKey) {
  // The keys would authenticate with the service's server; locally they are only checked for
  // presence and never written anywhere.
  analyticsState().firstStarted = true;
  (void)gameKey;
  (void)secretKey;
}

void FirstAnalytics::designEvent(const std::string& name) { report(AnalyticsService::Events, EventKind::Design, name); }

void FirstAnalytics::progressionEvent(ProgressionStatus status, const std::string& name) {
  // The inner braces are read as a key and its value, so the parameters become a JSON object and
  // not an array.
  report(AnalyticsService::Events, EventKind::Progression, name,
         {{"status", status == ProgressionStatus::Start ? "Start" : "Complete"}});
}

void FirstAnalytics::adEvent(AdAction action, const std::string& network, const std::string& placement) {
  // The action serves as the event's name as well as a parameter, so a query by name can count
  // shows apart from rewards.
  const char* a = action == AdAction::Show ? "Show" : "RewardReceived";
  report(AnalyticsService::Events, EventKind::Ad, a,
         {{"action", a}, {"type", "RewardedVideo"}, {"network", network}, {"placement", placement}});
}

void FirstAnalytics::subscribeToImpressions() { analyticsState().impressionsSubscribed = true; }

void FirstAnalytics::impression(const ordered_json& info) {
  // The flag belongs to the current log, so a freshly installed one ignores impressions until
  // someone subscribes again.
  if (!analyticsState().impressionsSubscribed) return;
  report(AnalyticsService::Events, EventKind::Impression, "ad_impression", info);
}

// --- second service --------------------------------------------------------------------------------

void SecondAnalytics::reportEvent(const std::string& name, const std::string& jsonBody) {
  // The body is stored as text and not parsed: {"a":1} becomes a string value with its quotes
  // escaped, so malformed JSON from the caller cannot break the line.
  report(AnalyticsService::Custom, EventKind::GameData, name, {{"body", jsonBody}});
}

void SecondAnalytics::reportRevenue(const Revenue& r) {
  ordered_json p = {{"amount", r.amount},        {"currency", r.currency}, {"ad_type", r.adType},
                    {"ad_network", r.adNetwork}, {"ad_unit_id", r.adUnitId}};
  // An empty placement leaves the key out altogether, so a reader must not expect it in each
  // record.
  if (!r.placement.empty()) p["placement"] = r.placement;
  report(AnalyticsService::Custom, EventKind::Revenue, "ad_revenue", std::move(p));
}

// --- third service ---------------------------------------------------------------------------------

const char* dependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "UnavailableOther";
}

void ThirdAnalytics::checkDependencies(ef::Component& owner, std::function<void(DependencyStatus)> done) {
  // Read now and captured by value, so a status set after this call does not change an answer
  // already on its way.
  DependencyStatus s = analyticsState().localDependencies;
  owner.invoke("CheckDependencies", 0.0f, [done = std::move(done), s] { done(s); });
}

void ThirdAnalytics::setLocalDependencyStatus(DependencyStatus s) { analyticsState().localDependencies = s; }
void ThirdAnalytics::markInitialized() { analyticsState().thirdInitialized = true; }
bool ThirdAnalytics::initialized() { return analyticsState().thirdInitialized; }
void ThirdAnalytics::setCollectionEnabled(bool on) { analyticsState().collectionEnabled = on; }

void ThirdAnalytics::setUserProperty(const std::string& name, const std::string& value) {
  // The state keeps the latest value for a name, while the recorder gets a report for each call.
  // There is no initialised check here, so a property can be set before markInitialized.
  analyticsState().userProperties[name] = value;
  report(AnalyticsService::Named, EventKind::Property, name, {{"value", value}});
}

void ThirdAnalytics::logEvent(const std::string& name, const ordered_json& params) {
  if (!initialized()) return;
  report(AnalyticsService::Named, EventKind::Named, name, params);
}

void ThirdAnalytics::setConsent(const std::map<std::string, std::string>& consent) {
  ordered_json p = ordered_json::object();
  for (auto& [type, status] : consent) {
    // Merges into the stored consent: types missing from the argument keep their earlier status,
    // while the report carries only the types passed in. The argument is a sorted map, so the
    // report lists them alphabetically.
    analyticsState().consent[type] = status;
    p[type] = status;
  }
  report(AnalyticsService::Named, EventKind::Consent, "consent", std::move(p));
}

// --- attribution -----------------------------------------------------------------------------------

void Attribution::trackAdRevenue(const Revenue& r) {
  ordered_json p = {{"source", r.source}, {"revenue", r.amount}, {"currency", r.currency}};
  // Optional keys follow the three fixed ones, so with only a unit set the order is source,
  // revenue, currency, unit.
  if (!r.network.empty()) p["network"] = r.network;
  if (!r.unit.empty()) p["unit"] = r.unit;
  // Has the same kind and name as the second service's revenue record. An amount sent to both
  // counts as 2 in the recorder, and the service field tells them apart.
  report(AnalyticsService::Attribution, EventKind::Revenue, "ad_revenue", std::move(p));
}

}  // namespace everyfix
