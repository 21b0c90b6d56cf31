// Every key the framework keeps in the preference store, in one place. Level-specific keys live
// with their levels. Values are integers unless noted; 0 means "on" for the three settings.
#pragma once

#include <string>

namespace everyfix::keys {

inline constexpr const char* kCoins = "gamecoins";          ///< coin balance, default 250
inline constexpr const char* kLevelNumber = "levelNumber";  ///< first main-sequence level not cleared
inline constexpr const char* kSounds = "sounds";            ///< 0 on, 1 off
inline constexpr const char* kMusic = "music";              ///< 0 on, 1 off
inline constexpr const char* kCanPlayMusic = "CanPlayMusic";  ///< mirror of music, 1 on
inline constexpr const char* kVibrations = "vibrations";    ///< 0 on, 1 off
inline constexpr const char* kHintValue = "HintValue";
inline constexpr const char* kGiveOneHintFree = "giveOneHintFree";
inline constexpr const char* kShowNotification = "ShowNotification";  ///< 100 pending, 0 none
inline constexpr const char* kFirst3Levels = "First3Levels";
inline constexpr const char* kRateShowAtPlace1 = "rateShowAtPlace1";
inline constexpr const char* kRateShowAtPlace2 = "rateShowAtPlace2";
inline constexpr const char* kHasRated = "HasRated";
inline constexpr const char* kHasRatedLower = "has_rated";
inline constexpr const char* kChallengeLevelCounter = "ChallengeLevelCounter";
inline constexpr const char* kMinTime = "minTime";  ///< float
inline constexpr const char* kBasketBallCount = "BasketBallCount";
inline constexpr const char* kGlassBallCount = "GlassBallCount";
inline constexpr const char* kAnimLevels = "AnimLevels";
inline constexpr const char* kAdsStop = "AdsStop";        ///< 1: at most 1024 MB, no videos
inline constexpr const char* kMaxAdStop = "MaxAdStop";    ///< 1: at most 2048 MB, no heavy effects
inline constexpr const char* kAnimationNumber = "animationNumber";
inline constexpr const char* kChapNumber = "chapNumber";

inline std::string showNotificationFor(int level) { return "ShowNotification_" + std::to_string(level); }
inline std::string clearedLevelFlag(int level) { return "Level_" + std::to_string(level); }
inline std::string movedOnLevelFlag(int level) { return "level_" + std::to_string(level); }
inline std::string chapterUnlocked(int chapter) { return "ChapterUnlocked_" + std::to_string(chapter); }
inline std::string progressionStartKey(const std::string& level) { return level + "_Start"; }
inline std::string progressionCompleteKey(const std::string& level) { return level + "_Comp"; }

}  // namespace everyfix::keys
