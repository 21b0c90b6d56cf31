/*
 * The readers take raw values from the preference store and replace those out of range, without
 * writing back. getInt looks its key up in rangeOf, while counter and flag apply a fixed range to
 * whatever key the caller names; range checks on integers all go through checked. Integer and
 * float readers share one set of logged keys, which lasts until resetLogged, so a bad value read
 * every frame warns once.
 */
#include "core/saved_values.h"

#include <cmath>
#include <set>
#include <string_view>

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/store.h"

namespace everyfix::saved {

namespace {

constexpr Range kCounter{0, INT_MAX, false};
constexpr Range kFlag{0, 1, true};

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::set<std::string>& logged() {
  static std::set<std::string> keys;
  return keys;
}

void report(const std::string& key, long long value, const Range& r, int used) {
  if (!logged().insert(key).second) return;
  ef::Engine::warn("Saved value " + key + " = " + std::to_string(value) + " is outside " + std::to_string(r.lo) +
                  ".." + std::to_string(r.hi) + "; reading it as " + std::to_string(used));
}

int checked(const std::string& key, int def, const Range& r) {
  const int v = ef::Prefs::getInt(key, def);
  if (v >= r.lo && v <= r.hi) return v;
  // With levelNumber's range, -3 reads as 0 and anything above kMainCount as kMainCount. For a
  // flag the nearest end would be an arbitrary choice, so sounds = 7 reads as def.
  const int used = r.flag ? def : v < r.lo ? r.lo : r.hi;
  report(key, v, r, used);
  return used;
}

}  // namespace

// Whole names are compared first, then prefixes, then suffixes, so Level_12 or a key ending in
// _Start is a flag without being listed. A new key that happens to match gets 0..1 too.
std::optional<Range> rangeOf(const std::string& key) {
  using namespace keys;
  if (key == kLevelNumber) return Range{0, LevelCatalogue::kMainCount, false};
  if (key == kShowNotification) return Range{0, 100, false};
  for (const char* k : {kCoins, kHintValue, kFirst3Levels, kChallengeLevelCounter, kBasketBallCount, kGlassBallCount,
                        kAnimLevels, kAnimationNumber, kChapNumber})
    if (key == k) return kCounter;
  for (const char* k : {kSounds, kMusic, kCanPlayMusic, kVibrations, kGiveOneHintFree, kRateShowAtPlace1,
                        kRateShowAtPlace2, kHasRated, kHasRatedLower, kAdsStop, kMaxAdStop})
    if (key == k) return kFlag;
  for (const char* prefix : {"ShowNotification_", "Level_", "level_", "ChapterUnlocked_"})
    if (startsWith(key, prefix)) return kFlag;
  if (endsWith(key, "_Start") || endsWith(key, "_Comp")) return kFlag;
  return std::nullopt;
}

int getInt(const std::string& key, int def) {
  const auto r = rangeOf(key);
  return r ? checked(key, def, *r) : ef::Prefs::getInt(key, def);
}

int counter(const std::string& key, int def) { return checked(key, def, kCounter); }

int flag(const std::string& key, int def) { return checked(key, def, kFlag); }

float getFloat(const std::string& key, float def, float lo, float hi) {
  const float v = ef::Prefs::getFloat(key, def);
  // Unlike a counter, a float is not clamped: with 0..10 and def 5, a stored 12 reads as 5.
  if (std::isfinite(v) && v >= lo && v <= hi) return v;
  if (logged().insert(key).second)
    ef::Engine::warn("Saved value " + key + " = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi) + "; reading it as " + std::to_string(def));
  return def;
}

int add(int a, int b) {
  // Widened before adding, because int overflow is undefined; INT_MAX + 1 is computed in full,
  // then held at INT_MAX.
  long long s = static_cast<long long>(a) + b;
  return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

int sub(int a, int b) {
  long long s = static_cast<long long>(a) - b;
  return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

void resetLogged() { logged().clear(); }

}  // namespace everyfix::saved
