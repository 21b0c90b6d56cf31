/*
 * Turns a paid ad impression into reports for the analytics and attribution services. Each network
 * has its own function, which works out the dollar amount, builds an ordered parameter list, sends
 * it and logs the value. The calls run in sequence inside one try block, so an exception ends that
 * report without reaching the ad code.
 */
#include "services/ads/ad_revenue.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/analytics/analytics_facades.h"
#include "services/analytics/analytics_services.h"

namespace everyfix {

using nlohmann::ordered_json;

namespace {
// to_chars without a precision gives the shortest text that round-trips. It writes no terminating
// zero, so the string is cut at `r.ptr`.
template <class T>
std::string shortest(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

std::string shortNumber(float v) { return shortest(v); }
std::string shortNumber(double v) { return shortest(v); }

void reportPrimaryRevenue(const AdImpression& info, const std::string& placement) {
  try {
    double r = info.revenueUsd;
    // Parameter order matters to the service's revenue dashboards: keep it as it is.
    ordered_json p;
    p["ad_platform"] = "AppLovin";
    p["ad_source"] = info.networkName;
    p["ad_unit_name"] = info.adUnitId;
    p["ad_format"] = info.format;
    p["value"] = r;
    p["currency"] = "USD";
    ThirdAnalytics::logEvent("ad_impression", p);
    FirstAnalytics::impression(p);
    // The last argument joins format and unit: "REWARDED" and "u1" give "REWARDED_u1".
    Attribution::trackAdRevenue({"applovin_max_sdk", r, "USD", info.networkName, info.format + "_" + info.adUnitId});
    AppmetricaAnalytics::ReportRevenue_Applovin(&info, AppmetricaAnalytics::AdFormat::Rewarded, placement);
    ef::Engine::log("MAX Rev: " + shortNumber(r));
  } catch (const std::exception&) {
  }
}

void reportSecondaryRevenue(const AdImpression& value, const std::string& rewardedUnitId) {
  try {
    double amount = admobAmount(value.valueMicros);
    Attribution::trackAdRevenue({"admob_sdk", amount, "USD", "", ""});
    ordered_json p;
    p["ad_platform"] = "AdMob";
    p["value"] = amount;
    p["currency"] = "USD";
    ThirdAnalytics::logEvent("ad_impression", p);
    AppmetricaAnalytics::ReportRevenue_Admob(&value, AppmetricaAnalytics::AdFormat::Rewarded, rewardedUnitId, "");
    // Narrowed to float for shorter log text; the services above receive the full double.
    ef::Engine::log("Admob Rev: " + shortNumber(static_cast<float>(amount)));
  } catch (const std::exception&) {
  }
}

}  // namespace everyfix
