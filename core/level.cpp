/*
 * Takes a level to its ending and on to a dialogue or a restart. markCleared and markFailed both
 * go through endOnce, so whichever comes first wins and the other returns false. In the simple
 * arrangement a clear ends in the level manager's dialogue; otherwise it is only counted, and
 * clearAfter restarts the scene. Much of the rest forwards to the host, the game manager or the ad
 * timer.
 */
#include "core/level.h"

#include "core/ads_timer.h"
#include "core/game_host.h"
#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level_manager.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

int LevelOutcome::completions = 0;
int LevelOutcome::failures = 0;

void Level::ShowLevelCompleteDialogue() {
  isLevelCleared = true;
  if (_levelManager) _levelManager->ShowLevelComplete();
}

void Level::ShowLevelFailDialogue() {
  isLevelFailed = true;
  ++LevelOutcome::failures;
  if (_levelManager) _levelManager->ShowLevelFailDialogue();
}

// Not random: returns the counter saved under the object's name and stores its successor. With max
// 3, a saved 2 is returned and 0 is stored; max 0 keeps counting up, and max -1 stores 0.
int Level::GetRandomNumber(int /*min*/, int max) {
  const std::string& key = object().name();
  int value = saved::counter(key, 1);
  int next = max == 0 ? saved::add(value, 1) : max == -1 ? 0 : (value + 1) % max;
  ef::Prefs::setInt(key, next);
  return value;
}

void Level::ResetDesignEvent(int n) { GameEvents::designShown(GameManager::Instance().GetLevelNumber(), n); }

int Level::nextDesign(int count) {
  if (count <= 0) return -1;
  const int r = GetRandomNumber(0, count);
  // The saved value may lie outside this count: 5 with a count of 3 gives design 0.
  const int design = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design);
  return design;
}

void Level::ResetLevelWithAd() {
  GameHost& host = GameHost::current();
  // The player chose to leave: that scene change wins over any restart the level had planned.
  if (host.playerLeaving()) return;
  if (restarting_) return;
  restarting_ = true;
  const std::string active = scene().name();
  // The ad timer resets only when the host takes the switch; when CanShowAd is false or the host
  // declines, the scene reloads directly.
  if (AdsTimer::CanShowAd() && host.switchScene(active, true)) {
    AdsTimer::instance->ResetTimer();
  } else {
    ef::Engine::current().loadScene(active);
  }
}

bool Level::endOnce() {
  if (ended_) return false;
  ended_ = true;
  return true;
}

bool Level::markCleared() {
  if (!endOnce()) return false;
  if (isSimple()) {
    ShowLevelCompleteDialogue();
  } else {
    isLevelCleared = true;
    ++LevelOutcome::completions;
  }
  return true;
}

// clearing_ blocks a second call during the delay. In the simple arrangement ended_ stays false
// until the delay passes, so a markFailed in between wins and the pending markCleared does
// nothing; otherwise the clear counts at once and only the restart waits.
bool Level::clearAfter(float completeDelay, float resetDelay) {
  if (clearing_ || ended_) return false;
  clearing_ = true;
  stopVibration();
  if (isSimple()) {
    invoke("ShowLevelCompleteDialogue", completeDelay, [this] { markCleared(); });
  } else {
    markCleared();
    invoke("ResetLevel", resetDelay, [this] { ResetLevelWithAd(); });
  }
  return true;
}

bool Level::markFailed() {
  if (!endOnce()) return false;
  ShowLevelFailDialogue();
  return true;
}

void Level::playSound(ef::AudioSource* source) const {
  if (source && canPlaySounds()) source->play();
}

bool Level::canPlaySounds() { return GameManager::Instance().CanPlaySounds(); }

void Level::vibrate(VibrationType::vibType type, bool loop) { GameHost::current().vibrate(type, loop); }

void Level::stopVibration() { GameHost::current().stopVibration(); }

void Level::shakeCamera() { GameHost::current().shakeCamera(); }

ef::Object* Level::dropTargetOf(const ef::Object& target) { return GameHost::current().dropTargetOf(target); }

bool Level::restartPacingFlag() { return AdsTimer::CanShowAd(); }

bool Level::capturingHint() { return HintPictures::capturing(); }

bool Level::isSimple() {
  const auto& gm = GameManager::Instance();
  // A hint capture sets the first flag, so captured levels count as simple too.
  return gm.isSimpleLevelSelection || gm.isBundleLevelMode;
}

void Level::fields(ef::FieldVisitor& v) {
  v.field("isUsingRewScenario", isUsingRewScenario);
  v.field("myLevelNamePref", myLevelNamePref);
  v.field("rewBtnsGroup", rewBtnsGroup);
  ef::spriteField(v, "selected", selected);
  ef::spriteField(v, "unSelected", unSelected);
  v.field("curScenarioNumber", curScenarioNumber);
  v.field("_levelManager", _levelManager);
  v.field("levelNumber", levelNumber);
  v.field("isLevelCleared", isLevelCleared);
  v.field("isLevelFailed", isLevelFailed);
  v.field("hintSp", hintSp);
}

// A template's root may carry the base itself: a level with no class of its own ends through its
// own components (markCleared on the root's Level).
EF_REGISTER_COMPONENT(Level);

}  // namespace everyfix
