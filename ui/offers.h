// The reward offers: skip the level, triple coins, the bonus level, the chapter videos. Where a
// video is needed the offer asks the rewarded-video service with its own VideoWatches() as the
// reward; the reward does the granting, and a video that is closed early grants nothing.
//
// Every offer is also a button action ("RewSkipLevel.VideoWatches", "RewX3Coins.callRewarded",
// ...): the action uses the offer component on the clicked object, and for the offers that keep
// no state of their own (skip, triple coins, bonus level) it works without one.
//
// Traps:
//  - The chapter key a chapter video opens is the count of chapter videos watched ("chapNumber"
//    + 1), not the number of the card that was tapped.
//  - An offer whose reward arrives after its scene went away does nothing.
#pragma once

#include "engine/component.h"

namespace everyfix {

class LevelManager;
class Chapter;

class RewSkipLevel : public ef::Component {
 public:
  EF_COMPONENT(RewSkipLevel)
  LevelManager* _script = nullptr;  ///< null: the scene's live level manager

  void VideoWatches();
  /// The skip itself, for a button without an offer component.
  static void Skip(LevelManager* lm);
  void fields(ef::FieldVisitor& v) override;
};

class RewX3Coins : public ef::Component {
 public:
  EF_COMPONENT(RewX3Coins)
  static void callRewarded();
  static void VideoWatches();
};

class RewBonusLevel : public ef::Component {
 public:
  EF_COMPONENT(RewBonusLevel)
  static void WatchRewardedVideo();
  static void callRewarded() { WatchRewardedVideo(); }
  static void VideoWatches();
  static void Lose();
};

/// On a chapter card beside its Chapter: a play button until the chapter is reached, then the
/// chapter's video.
class RewChapterLock : public ef::Component {
 public:
  EF_COMPONENT(RewChapterLock)
  int maxChapNumber = 0;

  void callRewarded();
  void WatchRewardedVideo() { callRewarded(); }
  void VideoWatches();
  void fields(ef::FieldVisitor& v) override;

 private:
  Chapter* chapter() const;
};

/// On the chapter-two button: always a video, after which the scenario selection opens.
class RewEndlessChapter : public ef::Component {
 public:
  EF_COMPONENT(RewEndlessChapter)
  ef::Object* AdIcon = nullptr;
  bool isUnlockedFully = false;
  int maxChapNumber = 0;

  void callRewarded();
  void WatchRewardedVideo() { callRewarded(); }
  void VideoWatches();
  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;
};

/// "chapNumber" + 1, stored; then that chapter key marked as opened by a video. Returns it.
int CountChapterVideo();

}  // namespace everyfix
