// The controller of the gameplay scene "Levels". On start it picks the level to play (main
// sequence, an extra set, or the level chosen in a selection), creates it from its template,
// fits it to the level rectangle, announces a new chapter every tenth level and reports the
// start. On success it runs the completion sequence (thumbs-up at 1.5 s, the move on at 3 s);
// on failure it opens the fail dialogue after 1 s. Every move between levels reloads the scene,
// so one manager lives exactly as long as one level run.
//
// Traps:
//  - A place past the end of the level lists (or naming a level that is not built) sends the
//    player to "LevelSelection" instead of showing an empty scene.
//  - The chapter dialogue silences all audio (listener volume 0) until some dialogue is closed.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class Level;
struct LevelInfo;

class LevelManager : public ef::Component {
 public:
  EF_COMPONENT(LevelManager)
  static LevelManager* instance;

  ef::Object* hintButton = nullptr;          ///< top-bar hint button (simple arrangement only)
  ef::Object* NotificationButton = nullptr;  ///< in-game button to the chapter selection
  /// The top bar's skip card (the next-level button); hidden with the hint button once the run ends.
  ef::Object* nextLevelButton = nullptr;
  /// Loads `curLevelNumber` of the main sequence whatever the game state says (level work).
  bool directLoadLevel = false;
  int curLevelNumber = 0;
  ef::Object* levelParent = nullptr;
  ef::Object* rectTransform = nullptr;  ///< the rectangle the level object fills
  std::vector<std::string> levels;        ///< level names in use (the main sequence)
  std::vector<std::string> bundleLevels;  ///< the extra set in use
  ef::Object* curLevel = nullptr;
  Level* curLevelComponent = nullptr;
  // Hint screen.
  ef::Object* hintScreen = nullptr;
  ef::Image* hintPng = nullptr;
  ef::Object* hintPngCenterPos = nullptr;
  ef::Object* hintPngSidePos = nullptr;
  ef::Object* hintBtn = nullptr;
  ef::Object* hintBulb = nullptr;
  ef::Object* hintBulbPos = nullptr;
  // Completion screen.
  ef::Object* thumbsUp = nullptr;
  ef::Object* fadingLayer = nullptr;
  ef::Object* replayBtn = nullptr;
  ef::Object* rateDialogue = nullptr;
  bool levelCompleteCalled = false;
  int coinsToGrant = 0;
  bool hasToShowIntAd = true;
  bool hasToShowBonusLevel = false;
  bool nextLevelLoaded = false;

  /// Starts the completion sequence unless it already started in this run.
  void ShowLevelComplete();
  /// Starts one failure sequence (1 s, warning vibration, fail dialogue).
  void ShowLevelFailDialogue();
  /// Grants the coins and leaves for the next level (or the selection when a sequence ends).
  void LoadNextLevel();
  // Offer handlers of the completion dialogues.
  void Lose3XCoinsOffer();
  void Claim3XCoinsOffer() {}
  void ClaimBonusLevel();
  void LoseBonueLevelOffer();
  /// Bound to the rate dialogue: moves on, the first time only.
  void CloseRateUs();
  /// The level run has ended (the completion sequence started, a success in the main sequence or
  /// a failure): from then on the skip, hint and scenario buttons take no taps, so nothing moves
  /// the progress on a second time while the flow moves on by itself.
  bool runEnded() const;
  /// runEnded() of the live manager; false outside the gameplay scene.
  static bool levelRunEnded() { return instance && instance->runEnded(); }
  void OnClickHome();
  /// Chapter button: report, then the scenario selection at once.
  void OnNotification();
  // Hints (hint.cpp).
  void ShowHint();
  void CloseHintScreen();
  void ShowHintBulb();
  void VideoWatchedForHint();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool LoadLevel();
  bool instantiateLevel(const LevelInfo* info);
  void fitLevel();
  void announceChapter();
  void reportStart();
  ef::Sequence CompletionSequence();
  ef::Sequence FailureSequence();
  void completionEffects();
  void loadNow(const std::string& sceneName);
  void moveOnInBundle();
  void switchScene(const std::string& sceneName, bool showAds);

  bool coinsBanked_ = false;  ///< the completion saved this run's coins with the progress; not shown yet
};

}  // namespace everyfix
