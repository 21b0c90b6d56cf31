/*
 * Turns moments of the game into calls to two analytics services. A GameEvents method builds its
 * texts from the indices and passes them to design() for the first service and, for most events,
 * to gameData() for the second, where the parts are nested into a JSON body. Progression events
 * also go through sendOnce(), which remembers them in the preferences. Ad revenue takes its own
 * path: both networks' impressions end in one shared record builder.
 */
#include "services/analytics/analytics_facades.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "services/analytics/analytics_services.h"

namespace everyfix {

namespace {

// The key reads 0 until the first send. Only the progression report is limited this way; the
// design and game-data events sent beside it go out on each call, so a replayed level repeats
// them.
void sendOnce(const std::string& key, ProgressionStatus status, const std::string& level) {
  if (ef::Prefs::getInt(key, 0) != 0) return;
  ef::Prefs::setInt(key, 1);
  FirstAnalytics::progressionEvent(status, level);
}

// A part as a JSON string literal: quotes, backslashes and control characters escaped, broken
// UTF-8 replaced, so no part can end the string early or break the body.
std::string quoted(const std::string& part) {
  // The -1 keeps the output on one line and false leaves non-ASCII text unescaped. With the
  // default error handler, dump() would throw on broken UTF-8.
  return nlohmann::json(part).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void design(const std::string& s) { GA_Aanalytics::GA_CustomDesingEvent(s); }
void gameData(std::vector<std::string> parts) {
  AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData, parts);
}
// Takes a 0-based index, so 4 gives "5". Values that are sent raw must go through std::to_string
// instead.
std::string n(int index) { return std::to_string(index + 1); }

}  // namespace

// --- first service ---------------------------------------------------------------------------------

void GA_Aanalytics::GA_CustomDesingEvent(const std::string& str) { FirstAnalytics::designEvent(str); }

void GA_Aanalytics::GA_LevelStartEvent(const std::string& level) {
  sendOnce(keys::progressionStartKey(level), ProgressionStatus::Start, level);
}

void GA_Aanalytics::GA_LevelCompleteEvent(const std::string& level) {
  sendOnce(keys::progressionCompleteKey(level), ProgressionStatus::Complete, level);
}

void GA_Aanalytics::GA_RewardedEventMAX() { FirstAnalytics::adEvent(AdAction::Show, "MAX", "Rewarded"); }
void GA_Aanalytics::GA_RewardedEventADMOB() { FirstAnalytics::adEvent(AdAction::Show, "ADMOB", "Rewarded"); }
void GA_Aanalytics::GA_RewardOnWatchVideoMAX(const std::string& rew) {
  FirstAnalytics::adEvent(AdAction::RewardReceived, "MAX", rew);
}
void GA_Aanalytics::GA_RewardOnWatchVideoADMOB(const std::string& rew) {
  FirstAnalytics::adEvent(AdAction::RewardReceived, "ADMOB", rew);
}

// --- second service --------------------------------------------------------------------------------

const char* AppmetricaAnalytics::typeName(AnalyticsType t) {
  return t == AnalyticsType::Extras ? "Extras" : "GameData";
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
  // An empty list has to leave here: back() would be undefined and size() - 1 would wrap to a huge
  // count of braces.
  if (data.empty()) return {};
  std::string out;
  // Each part but the last opens an object. For "Level_5", "Start" the loop writes {"Level_5": and
  // the last part follows as "Start".
  for (size_t i = 0; i + 1 < data.size(); ++i) out += "{" + quoted(data[i]) + ":";
  out += quoted(data.back());
  // One brace for each object opened: two parts close with one, three with two, and a single part
  // stays a bare JSON string.
  out.append(data.size() - 1, '}');
  return out;
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  if (data.empty()) return;
  SecondAnalytics::reportEvent(typeName(type), GetJsonFromParams(data));
}

int AppmetricaAnalytics::GetAdType(int format) {
  // Indexed by the AdFormat value, so the order must follow that enum: Rewarded is 3 and gives 2.
  // The range test also catches negative values before they reach the array.
  static constexpr int kCodes[] = {1, 4, 3, 2, 6, 0};
  return format >= 0 && format < 6 ? kCodes[format] : 6;
}

bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

namespace {
void revenueRecord(double amount, AppmetricaAnalytics::AdFormat format, const std::string& network,
                   const std::string& unit, const std::string& placement) {
  SecondAnalytics::Revenue r;
  r.amount = amount;
  r.currency = "USD";
  r.adType = AppmetricaAnalytics::GetAdType(static_cast<int>(format));
  r.adNetwork = network;
  r.adUnitId = unit;
  // An empty name, or a format other than interstitial and rewarded, leaves the placement at its
  // default. Otherwise "Shop" is sent as "shop".
  if (!placement.empty() && AppmetricaAnalytics::isValidPlacementName(format)) r.placement = lower(placement);
  SecondAnalytics::reportRevenue(r);
}
}  // namespace

void AppmetricaAnalytics::ReportRevenue_Applovin(const AdImpression* maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
  if (!maxAd) return;
  revenueRecord(maxAd->revenueUsd, format, maxAd->networkName, maxAd->adUnitId, PlacementName);
}

void AppmetricaAnalytics::ReportRevenue_Admob(const AdImpression* admobAd, AdFormat format, const std::string& adUnit,
                                              const std::string& PlacementName) {
  if (!admobAd) return;
  // The amount comes from valueMicros, where the other network's report reads revenueUsd, and the
  // ad unit comes from the caller and not from the impression.
  revenueRecord(admobAmount(admobAd->valueMicros), format, "Admob_Native", adUnit, PlacementName);
}

double admobAmount(int64_t valueMicros) {
  // A float keeps about seven significant digits. Doing this in double would change the low digits
  // of the amounts reported.
  float amount = static_cast<float>(valueMicros) / 1000000.0f;
  return static_cast<double>(amount);
}

std::string formatPart(const std::string& pattern, int a, int b) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Near the end of the pattern compare() sees fewer than three characters, so a trailing "{0"
    // does not match and is copied as it stands. Inserted numbers go to out and are not scanned
    // again.
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += std::to_string(a);
      // Together with the loop's own step this skips the three characters of the placeholder.
      i += 2;
    } else if (pattern.compare(i, 3, "{1}") == 0) {
      out += std::to_string(b);
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// --- the catalogue ---------------------------------------------------------------------------------

void GameEvents::levelStart(int i) {
  // Index 4 sends progression start "Level_5" the first time only, then the design event
  // "Level_5_Start" and the game-data body {"Level_5":"Start"}.
  GA_Aanalytics::GA_LevelStartEvent("Level_" + n(i));
  design("Level_" + n(i) + "_Start");
  gameData({formatPart("Level_{0}", i + 1), "Start"});
}

void GameEvents::levelStartScenario(int i) {
  // Sends no progression start, unlike levelStart(), so it leaves the once-only flag of the level
  // untouched.
  design("Level_" + n(i) + "_Start_Open");
  gameData({formatPart("Level_{0}", i + 1), "Start_Open"});
}

void GameEvents::bundleLevelStart(int b, int l) {
  // Bundle 0, level 2 gives "VIP_Bundle_1_3". The name also forms the once-only key, so changing
  // it would make the progression start go out again on existing installations.
  std::string name = "VIP_Bundle_" + n(b) + "_" + n(l);
  GA_Aanalytics::GA_LevelStartEvent(name);
  design(name + "_Start");
  gameData({formatPart("VIP_Bundle_{0}_{1}", b + 1, l + 1), "Start"});
}

void GameEvents::levelComplete(int i) {
  GA_Aanalytics::GA_LevelCompleteEvent("Level_" + n(i));
  design("Level_" + n(i) + "_Comp");
  gameData({formatPart("Level_{0}", i + 1), "Complete"});
}

void GameEvents::bundleLevelComplete(int b, int l) {
  GA_Aanalytics::GA_LevelCompleteEvent("VIP_Bundle_" + n(b) + "_" + n(l));
  gameData({formatPart("VIP_Bundle_{0}_{1}", b + 1, l + 1), "Complete"});
}

void GameEvents::inGameChapterOpen(int i) {
  design("Level_" + n(i) + "_InGame_Chapter_Open");
  // The second part keeps its leading underscore: index 2 gives
  // {"Level_3":"_InGame_Chapter_Open"}.
  gameData({formatPart("Level_{0}", i + 1), "_InGame_Chapter_Open"});
}

void GameEvents::designShown(int level, int k) {
  // Only the level is shifted by one: level 4 with k 2 gives "level_5_reset_2". The prefix is
  // lower case here, unlike in the start and complete events.
  design("level_" + n(level) + "_reset_" + std::to_string(k));
  gameData({formatPart("level_{0}_reset_{1}", level + 1, k)});
}

void GameEvents::scenarioOpenedByVideo(int level, int k) {
  design("level_" + n(level) + "_rev_" + std::to_string(k));
  // A single part, so the body is the plain JSON string "level_5_rev_2" for level 4 and k 2, not
  // an object.
  gameData({formatPart("level_{0}_rev_{1}", level + 1, k)});
}

void GameEvents::nextLevel(int level) {
  design("next_level_" + n(level));
  gameData({formatPart("next_level_{0}", level + 1)});
}

void GameEvents::chapterTwoClicked() {
  design("ChapterTwoClicked");
  gameData({"ChapterTwoClicked"});
}

void GameEvents::playNowAnimDialogue(int selectedLevel) {
  // The two texts differ: 3 gives "PlayNowAnimDialogue_3" here and "PlayNowAnimDialogue3" in the
  // game data.
  design("PlayNowAnimDialogue_" + std::to_string(selectedLevel));
  gameData({"PlayNowAnimDialogue" + std::to_string(selectedLevel)});
}

void GameEvents::rewChapter(int c) {
  design("RewChapter" + std::to_string(c));
  gameData({"RewChapter" + std::to_string(c)});
}

// This event and the next two go to the first service only.
void GameEvents::skipLevel() { design("SkipLevel"); }
void GameEvents::tripleCoins() { design("3XCoins"); }
void GameEvents::pageLock(const std::string& lockObjectName) { design(lockObjectName); }

void GameEvents::lowMemory() {
  design("LowMemory");
  gameData({"LowMemory"});
}

}  // namespace everyfix
