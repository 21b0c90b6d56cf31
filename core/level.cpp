#include "core/level.h"

#include "core/ads_timer.h"
#include "core/analytics_facades.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "ui/ui_manager.h"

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

int Level::GetRandomNumber(int /*min*/, int max) {
  const std::string& key = object().name();
  int value = ef::Prefs::getInt(key, 1);
  int next = max == 0 ? value + 1 : max == -1 ? 0 : (value + 1) % max;
  ef::Prefs::setInt(key, next);
  return value;
}

void Level::ResetDesignEvent(int n) { GameEvents::designShown(GameManager::Instance().GetLevelNumber(), n); }

int Level::nextDesign(int count) {
  if (count <= 0) return -1;
  const int r = GetRandomNumber(0, count);
  const int design = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design);
  return design;
}

void Level::ResetLevelWithAd() {
  // The player chose to leave: that scene change wins over any restart the level had planned.
  if (UiManager::instance && UiManager::instance->isClickHome) return;
  if (restarting_) return;
  restarting_ = true;
  const std::string active = scene().name();
  if (AdsTimer::CanShowAd() && UiManager::instance) {
    AdsTimer::instance->ResetTimer();
    UiManager::instance->SwitchScene(active, true);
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

bool Level::markFailed() {
  if (!endOnce()) return false;
  ShowLevelFailDialogue();
  return true;
}

void Level::playSound(ef::AudioSource* source) const {
  if (source && soundsOn()) source->play();
}

bool Level::soundsOn() { return GameManager::Instance().CanPlaySounds(); }

bool Level::isSimple() {
  const auto& gm = GameManager::Instance();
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

}  // namespace everyfix
