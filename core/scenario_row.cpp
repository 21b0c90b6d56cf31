/*
 * Turns presses on a level's scenario buttons into a switch in place (A), a saved choice and a
 * restart (B), or a rewarded video for a locked scenario. SelectGameScenario decides which; the
 * video's callback ends in _OpenOnReward, or in openForGood alone when the row has gone. Which
 * scenarios are open is kept in the preference store, while the one on show is the level's own
 * curScenarioNumber, which ChangeGameScenario updates.
 */
#include "core/scenario_row.h"

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/saved_values.h"
#include "engine/store.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

namespace {

// The lasting part of a watched video: the key and both reports. Kept apart from the level so
// a reward that arrives after the level went away still counts.
void openForGood(const std::string& prefix, int levelNumber, int scenario) {
  ef::Prefs::setInt(prefix + std::to_string(scenario), 1);
  GameEvents::scenarioOpenedByVideo(levelNumber, scenario);
}

}  // namespace

ScenarioRow::ScenarioRow(Level& level, Variant variant) : level_(level), variant_(variant) { bindButtons(); }

// The handlers capture this, so they must come off buttons that outlive the row; a button already
// gone gives null and is passed over.
ScenarioRow::~ScenarioRow() {
  for (auto& [button, id] : bindings_)
    if (ef::Button* b = button.get()) b->onClick.unsubscribe(id);
}

void ScenarioRow::bindButtons() {
  for (int i = 0; i < buttonCount(); ++i) {
    ef::Button* b = button(i)->getComponent<ef::Button>();
    if (!b) continue;
    uint64_t id = b->onClick.subscribe([this, i] { SelectGameScenario(i); });
    bindings_.emplace_back(ef::Ref<ef::Button>(b), id);
  }
}

std::string ScenarioRow::key(int index) const { return level_.myLevelNamePref + std::to_string(index); }

int ScenarioRow::buttonCount() const { return level_.rewBtnsGroup ? level_.rewBtnsGroup->childCount() : 0; }

ef::Object* ScenarioRow::button(int index) const {
  return level_.rewBtnsGroup ? level_.rewBtnsGroup->child(index) : nullptr;
}

bool ScenarioRow::isOpen(int index) const { return index == 0 || saved::flag(key(index), 0) == 1; }

void ScenarioRow::hideOpenBadges() const {
  for (int i = 1; i < buttonCount(); ++i) {
    if (saved::flag(key(i), 0) != 1) continue;
    if (ef::Object* badge = button(i)->child(1)) badge->setActive(false);
  }
}

void ScenarioRow::onLevelEnabled() {
  if (Level::isSimple()) {
    if (level_.rewBtnsGroup) level_.rewBtnsGroup->setActive(false);
    return;
  }
  ef::Prefs::setInt(key(0), 1);
  int first = 0;
  if (variant_ == Variant::B) {
    first = ef::Prefs::getInt(level_.myLevelNamePref, 0);
    // A stored choice that is no longer a button (the row shrank) or not open starts on 0.
    if (first < 0 || first >= buttonCount() || !isOpen(first)) first = 0;
  }
  ChangeGameScenario(first);
  // Needed even after the call above, which hides badges only when the scenario number changes; a
  // level already at first would keep them.
  hideOpenBadges();
}

void ScenarioRow::ChangeGameScenario(int number) {
  for (int i = 0; i < buttonCount(); ++i) {
    const ef::SpriteHandle& picture = i == number ? level_.selected : level_.unSelected;
    auto* img = button(i)->getComponent<ef::Image>();
    if (img && picture) img->sprite = picture;
  }
  if (number != level_.curScenarioNumber) {
    int from = level_.curScenarioNumber;
    // The hook runs before curScenarioNumber changes, so inside it the level still reports the old
    // scenario.
    if (onSwap) onSwap(from, number);
    level_.curScenarioNumber = number;
    hideOpenBadges();
  } else if (number == 0 && onNextDesign) {
    onNextDesign();
  }
}

void ScenarioRow::SelectGameScenario(int index) {
  if (index < 0 || index >= buttonCount()) return;
  if (level_._levelManager && level_._levelManager->runEnded()) return;  // a failed run takes no choice
  if (isOpen(index)) {
    if (variant_ == Variant::A) {
      ChangeGameScenario(index);
    } else {
      // Saved before the restart, because onLevelEnabled reads this key to pick the starting
      // scenario.
      ef::Prefs::setInt(level_.myLevelNamePref, index);
      level_.ResetLevelWithAd();
    }
    return;
  }
  temp = index;
  // alive_ goes with the row, so the callback can test this weak copy before it uses this. The
  // prefix and level number are copied because the level may be gone by then.
  std::weak_ptr<char> alive = alive_;
  std::string prefix = level_.myLevelNamePref;
  int levelNumber = GameManager::Instance().GetLevelNumber();
  AdsManager::Show([this, alive, prefix, levelNumber, index] {
    if (alive.expired()) {
      openForGood(prefix, levelNumber, index);
      return;
    }
    // A press on another locked button may have moved temp while the video ran, so it is set back
    // to the scenario this video opens.
    temp = index;
    _OpenOnReward();
  });
}

void ScenarioRow::_OpenOnReward() {
  ef::Prefs::Transaction saving;  // the open scenario and the choice of it
  openForGood(level_.myLevelNamePref, GameManager::Instance().GetLevelNumber(), temp);
  if (variant_ == Variant::A) {
    ChangeGameScenario(temp);
  } else {
    ef::Prefs::setInt(level_.myLevelNamePref, temp);
    level_.ResetLevelWithAd();
  }
}

}  // namespace everyfix
