// The two places the game reports events through: GA_Aanalytics for the first analytics service
// and AppmetricaAnalytics for the second. Most game events go out twice, a design event and a
// game-data event; GameEvents below sends each event of the catalogue with its exact texts.
//
// Level numbers: GameEvents takes 0-based indices and adds 1 where the texts show numbers for
// people; the few that send a raw value say so.
#pragma once

#include <string>
#include <vector>

#include "services/ads/rewarded_provider.h"

namespace everyfix {

/// First service. (The spellings of the class and of GA_CustomDesingEvent are the game's own.)
struct GA_Aanalytics {
  static void GA_CustomDesingEvent(const std::string& str);
  /// Progression start `level`, once for the life of the installation (key `level` + "_Start").
  static void GA_LevelStartEvent(const std::string& level);
  /// Progression complete `level`, once (key `level` + "_Comp").
  static void GA_LevelCompleteEvent(const std::string& level);
  static void GA_RewardedEventMAX();
  static void GA_RewardedEventADMOB();
  static void GA_RewardOnWatchVideoMAX(const std::string& rew);
  static void GA_RewardOnWatchVideoADMOB(const std::string& rew);
};

/// Second service.
struct AppmetricaAnalytics {
  /// The event name sent is the member's name.
  enum class AnalyticsType { Extras = 0, GameData = 1 };
  enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };

  static const char* typeName(AnalyticsType t);
  /// Sends event `type` whose body is GetJsonFromParams(data). Nothing for an empty list.
  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
  /// One part: a JSON string; two: {"p0":"p1"}; three: {"p0":{"p1":"p2"}}; and so on. Parts are
  /// escaped, so the body is valid JSON whatever they hold. "" for an empty list.
  static std::string GetJsonFromParams(const std::vector<std::string>& data);

  /// Revenue record of a primary-network impression; nothing when `maxAd` is null.
  static void ReportRevenue_Applovin(const AdImpression* maxAd, AdFormat format, const std::string& PlacementName);
  /// Revenue record of a secondary-network impression (its value in millionths); nothing when null.
  static void ReportRevenue_Admob(const AdImpression* admobAd, AdFormat format, const std::string& adUnit,
                                  const std::string& PlacementName);
  /// The service's ad-type code for an AdFormat value: 0..5 give 1, 4, 3, 2, 6, 0; others 6.
  static int GetAdType(int format);
  static bool isValidPlacementName(AdFormat format);
};

/// The secondary network's amount: millionths / 1 000 000 in single precision, then widened
/// (12 500 gives 0.0125f, that is 0.012500000186...).
double admobAmount(int64_t valueMicros);

/// "Level_{0}" with 5 → "Level_5"; "{1}" takes the second number.
std::string formatPart(const std::string& pattern, int a, int b = 0);

/// The catalogue of game events, each with both of its reports.
struct GameEvents {
  static void levelStart(int levelIndex);          ///< simple arrangement
  static void levelStartScenario(int levelIndex);  ///< scenario arrangement
  static void bundleLevelStart(int bundleIndex, int levelInBundle);
  static void levelComplete(int levelIndex);
  static void bundleLevelComplete(int bundleIndex, int levelInBundle);
  static void inGameChapterOpen(int levelIndex);
  /// `levelNumber` is GetLevelNumber() (0-based); `design` is sent as it is.
  static void designShown(int levelNumber, int design);
  static void scenarioOpenedByVideo(int levelNumber, int scenario);
  static void nextLevel(int levelNumber);
  static void chapterTwoClicked();
  /// `selectedLevel` is sent as it is (no +1).
  static void playNowAnimDialogue(int selectedLevel);
  /// `chapter` is sent as it is.
  static void rewChapter(int chapter);
  static void skipLevel();
  static void tripleCoins();
  static void pageLock(const std::string& lockObjectName);
  static void lowMemory();
};

}  // namespace everyfix
