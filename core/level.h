// The base of every level component. A level is one object tree whose root carries a Level; the
// level flow creates it from the level's template, fits it to the screen and hands it its
// manager. From then on the level runs its own mechanics and talks back only through this class.
//
// How a level ends:
//  - success: markCleared(). In the simple arrangement that runs the completion sequence; in the
//    scenario arrangement the level plays its own ending and then restarts itself, typically
//    with `invoke("ResetLevel", delay, ...)` calling ResetLevelWithAd().
//  - failure: markFailed() (the fail dialogue opens 1 s later).
// Both are latched: the first ending of a run wins and later ones are ignored, so a level whose
// win check fires on several frames (or a win and a loss on one frame) ends once.
//
// A level includes only engine/ and this interface of the core (core/level.h, level_registry.h,
// scenario_row.h, vibration_type.h): vibration, the camera shake and drop targets reach it
// through the static calls below, as its sounds do through playSound().
//
// Traps:
//  - ShowLevelFailDialogue() itself is not latched: each call opens the fail dialogue once more.
//    Call markFailed() unless that is what you want.
//  - Play every sound through playSound(): it honours the player's sound setting.
#pragma once

#include <string>

#include "core/vibration_type.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class LevelManager;

/// What the levels of this run reported, kept across scene loads (the test driver reads it).
struct LevelOutcome {
  static int completions;  ///< completion sequences started (simple) or successes (scenario)
  static int failures;     ///< failure reports
  static void reset() { completions = failures = 0; }
};

class Level : public ef::Component {
 public:
  EF_COMPONENT(Level)

  bool isUsingRewScenario = false;
  // The scenario row (levels that offer several scenarios in the scenario arrangement).
  std::string myLevelNamePref;      ///< prefix of the level's scenario keys
  ef::Object* rewBtnsGroup = nullptr;  ///< one child button per scenario; child 1 of each: lock badge
  ef::SpriteHandle selected, unSelected;
  int curScenarioNumber = 0;

  LevelManager* _levelManager = nullptr;  ///< set by the flow right after the level is created
  int levelNumber = 0;                    ///< scene data; nothing reads it
  bool isLevelCleared = false;
  bool isLevelFailed = false;
  /// The hint picture (asset path or an absolute path). Empty: the flow draws one from the
  /// level's first frame and its simple solution.
  std::string hintSp;

  /// Sets isLevelCleared and asks the manager for the completion sequence (run once per level run).
  virtual void ShowLevelCompleteDialogue();
  /// Sets isLevelFailed and starts one more failure sequence.
  virtual void ShowLevelFailDialogue();
  /// The design counter stored under the root object's name (default 1): returns it and stores
  /// the next one: +1 when max is 0, 0 when max is −1, else (value + 1) mod max. `min` is unused.
  int GetRandomNumber(int min, int max);
  /// Reports which design is on show.
  void ResetDesignEvent(int n);
  /// The design cycle in one call, for a level with `count` designs: the next design from the
  /// counter (GetRandomNumber), kept inside 0..count−1 (a counter saved when the level had more
  /// designs starts again at 0), reported with ResetDesignEvent. −1, and nothing reported, when
  /// count is 0.
  int nextDesign(int count);
  /// Restarts the level: nothing while the player is leaving (home/back); through the loading
  /// panel when the restart-pacing flag is up (and the flag goes down); else a reload at once.
  /// Only the first call of a run restarts: a second one during the loading panel is ignored.
  void ResetLevelWithAd();

  /// The level reached its success. False when the run had already ended.
  bool markCleared();
  /// The level failed. False when the run had already ended.
  bool markFailed();
  /// True once, the first time a run ends (the latch behind markCleared / markFailed).
  bool endOnce();
  bool ended() const { return ended_; }
  /// The usual timed ending, once a run: any vibration stops; in the main sequence (and extra
  /// sets) markCleared() `completeDelay` seconds later, in scenario play markCleared() now and
  /// ResetLevelWithAd() `resetDelay` seconds later (both delayed calls by name, as
  /// "ShowLevelCompleteDialogue" and "ResetLevel"). False, and nothing done, when the run has
  /// ended or this ending is already on its way.
  bool clearAfter(float completeDelay, float resetDelay);
  /// True from the first clearAfter() of the run on.
  bool clearing() const { return clearing_; }
  /// Plays `source` when sounds are switched on (null is ignored).
  void playSound(ef::AudioSource* source) const;
  /// The player's sound setting, for sources a level drives itself (a volume, a loop it resumes).
  static bool canPlaySounds();
  /// One vibration of `type` after a 0.08 s gap; with `loop`, one every 0.08 s until
  /// stopVibration(). Nothing while vibration is switched off. Companions call it as
  /// Level::vibrate(...).
  static void vibrate(VibrationType::vibType type, bool loop = false);
  static void stopVibration();
  /// Shakes the camera for its full shake time (again from the start when a shake runs); nothing
  /// in a scene without a camera shake.
  static void shakeCamera();
  /// Where an object dropped on `target` goes: the `targetPos` of the target's drop-target marker
  /// (a GenerelRef in the template); null when it has none.
  static ef::Object* dropTargetOf(const ef::Object& target);
  /// True while the level is being built for its hint picture (one frame, drawn at build time): a
  /// level whose opening moves things into place shows them where the player will find them.
  static bool capturingHint();
  /// The restart-pacing flag: true when a restart now would go through the loading panel. Levels
  /// that reset in place instead of reloading test it first.
  static bool restartPacingFlag();
  /// True in the simple arrangement (the main sequence) and in an extra set, false in scenario
  /// play. Extra sets are entered from the scenario selection, yet their levels must end with the
  /// completion sequence, which moves on through the set; they play as in the main sequence.
  static bool isSimple();

  void fields(ef::FieldVisitor& v) override;

 private:
  bool ended_ = false;
  bool restarting_ = false;
  bool clearing_ = false;
};

}  // namespace everyfix
