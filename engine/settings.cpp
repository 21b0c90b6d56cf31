/*
 * Turns the text of a settings file into a Settings value and builds page addresses from it. load
 * reads the bytes and passes them to parse, which guards parseMembers with a catch. parseMembers
 * starts from a default Settings and lets a Reader overwrite one member at a time, so whatever is
 * absent or rejected simply keeps its default. Problems end as warnings in the log, and the caller
 * gets a usable Settings either way.
 */
#include "engine/asset_path.h"
#include "engine/settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"

namespace ef {

namespace {

using nlohmann::json;

// Reads one member of `obj` into `out` when it has the right type; otherwise keeps the default
// and logs what was wrong. `path` is the dotted name used in the log line.
class Reader {
 public:
  // `source` is only used to name the origin of the text in warnings.
  explicit Reader(std::string source) : source_(std::move(source)) {}

  void text(const json& obj, const char* key, const std::string& path, std::string& out) const {
    const json* v = member(obj, key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else wrong(path, "a text");
  }

  // Both bounds are inclusive and checked as double before the cast to T. For fill_rate (0 to 1),
  // 1.0 is stored, while 1.5 is logged and leaves 0.9 in place.
  template <class T>
  void number(const json& obj, const char* key, const std::string& path, T& out, double lo, double hi) const {
    const json* v = member(obj, key);
    if (!v) return;
    if (!v->is_number()) return wrong(path, "a number");
    double d = v->get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through; hence
    // isfinite.
    if (!std::isfinite(d) || d < lo || d > hi) return wrong(path, "a number from " + fmt(lo) + " to " + fmt(hi));
    out = static_cast<T>(d);
  }

  /// The object under `key`, or nullptr (logged when present with another type).
  const json* object(const json& obj, const char* key, const std::string& path) const {
    const json* v = member(obj, key);
    if (v && !v->is_object()) {
      wrong(path, "an object");
      return nullptr;
    }
    return v;
  }

 private:
  // An explicit null counts as absent, so it keeps the default without a log line. The pointer
  // refers into the parsed document and is valid only while that document lives.
  static const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
  }
  // Stream formatting keeps the bounds short in the message: 600 rather than 600.000000.
  static std::string fmt(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }
  void wrong(const std::string& path, const std::string& expected) const {
    Engine::warn("Settings: " + source_ + ": \"" + path + "\" should be " + expected + "; using its default");
  }
  std::string source_;
};

// `name` is both the key under "ads" and part of the logged path, as in ads.primary.app_key. A
// network without a section leaves `out` untouched.
void readAds(const Reader& r, const json& root, const char* name, AdNetworkKeys& out) {
  const json* ads = r.object(root, "ads", "ads");
  if (!ads) return;
  std::string base = std::string("ads.") + name;
  const json* net = r.object(*ads, name, base);
  if (!net) return;
  r.text(*net, "app_key", base + ".app_key", out.appKey);
  r.text(*net, "rewarded_unit_id", base + ".rewarded_unit_id", out.rewardedUnitId);
  r.text(*net, "test_rewarded_unit_id", base + ".test_rewarded_unit_id", out.testRewardedUnitId);
}

}  // namespace

std::string Settings::address(WebPage page) const {
  switch (page) {
    case WebPage::PrivacyPolicy:
      return privacyPolicyUrl;
    case WebPage::DeveloperPage:
      return developerPageUrl;
    case WebPage::StorePage:
      // Needs both parts: a prefix without an identifier would lead to no particular game, so
      // either one being empty gives an empty address.
      return storePagePrefix.empty() || applicationId.empty() ? std::string() : storePagePrefix + applicationId;
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

Settings Settings::parse(const std::string& text, const std::string& source) {
  // Nothing a file holds may end the game: whatever the reading throws gives the defaults.
  try {
    return parseMembers(text, source);
  } catch (const std::exception& e) {
    Engine::warn("Settings: " + source + " could not be read (" + e.what() + "); using the built-in defaults");
    // Members read before the throw are dropped too, so the result is never half file, half
    // defaults.
    return Settings();
  }
}

Settings Settings::parseMembers(const std::string& text, const std::string& source) {
  Settings s;
  // With exceptions off, a syntax error comes back as a discarded value, tested next. Comments are
  // allowed in the file.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  // Well-formed JSON such as a bare list is refused here as well, since every lookup below needs
  // an object at the root.
  if (root.is_discarded() || !root.is_object()) {
    Engine::warn("Settings: " + source + " is not a valid settings file; using the built-in defaults");
    return s;
  }
  Reader r(source);
  r.text(root, "application_id", "application_id", s.applicationId);
  if (const json* links = r.object(root, "links", "links")) {
    r.text(*links, "privacy_policy", "links.privacy_policy", s.privacyPolicyUrl);
    r.text(*links, "developer_page", "links.developer_page", s.developerPageUrl);
    r.text(*links, "store_page_prefix", "links.store_page_prefix", s.storePagePrefix);
  }
  if (const json* a = r.object(root, "analytics", "analytics")) {
    r.text(*a, "first_game_key", "analytics.first_game_key", s.firstAnalyticsGameKey);
    r.text(*a, "first_secret_key", "analytics.first_secret_key", s.firstAnalyticsSecretKey);
    r.text(*a, "second_api_key", "analytics.second_api_key", s.secondAnalyticsApiKey);
    r.text(*a, "third_project_id", "analytics.third_project_id", s.thirdAnalyticsProjectId);
    r.text(*a, "attribution_key", "analytics.attribution_key", s.attributionKey);
  }
  readAds(r, root, "primary", s.primaryAds);
  readAds(r, root, "secondary", s.secondaryAds);
  if (const json* v = r.object(root, "local_rewarded", "local_rewarded")) {
    auto& n = s.localRewarded;
    // These bounds protect whoever uses the numbers: the rates stay within 0 to 1 as chances, and
    // times and revenue cannot be negative.
    r.number(*v, "load_seconds", "local_rewarded.load_seconds", n.loadSeconds, 0.0, 600.0);
    r.number(*v, "fill_rate", "local_rewarded.fill_rate", n.fillRate, 0.0, 1.0);
    r.number(*v, "failure_rate", "local_rewarded.failure_rate", n.failureRate, 0.0, 1.0);
    r.number(*v, "revenue_per_impression_usd", "local_rewarded.revenue_per_impression_usd", n.revenuePerImpressionUsd,
             0.0, 1000.0);
  }
  return s;
}

Settings Settings::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Engine::warn("Settings: cannot read " + path + "; using the built-in defaults");
    return Settings();
  }
  std::ostringstream text;
  // An empty file yields empty text, which parse rejects as invalid and answers with the defaults.
  text << in.rdbuf();
  if (in.bad()) {
    Engine::warn("Settings: cannot read " + path + "; using the built-in defaults");
    return Settings();
  }
  return parse(text.str(), path);
}

std::string Settings::defaultPath() { return (assetRoot() / "assets" / "settings.json").string(); }

}  // namespace ef
