// The scenario row of levels that offer several scenarios of their situation in scenario play.
//
// The row is the level's `rewBtnsGroup`: one child button per scenario (child index = scenario
// number), each with its lock badge as child 1 and an Image showing `selected` or `unSelected`.
// Scenario 0 is always open; any other opens for good once a rewarded video has been watched to
// its end (key `myLevelNamePref` + index = 1). A level keeps one ScenarioRow as a member and
// forwards to it:
//
//   row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
//   row_->onSwap = [this](int from, int to) { props[from]->setActive(false); props[to]->setActive(true); };
//   row_->onNextDesign = [this] { showDesign(GetRandomNumber(0, 3)); };
//   void onEnable() override { row_->onLevelEnabled(); }
//
// Variant A switches scenarios in place and always starts on 0. Variant B remembers the last
// chosen scenario under `myLevelNamePref` itself and restarts the level on every choice.
//
// Traps:
//  - Buttons with an ef::Button are bound to SelectGameScenario when the row is built; buttons
//    added later are not.
//  - The video's reward may come after the level is gone (a restart under the video): it still
//    opens the scenario for good, but touches nothing of the dead level.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/level.h"
#include "engine/button.h"

namespace everyfix {

class ScenarioRow {
 public:
  enum class Variant { A, B };

  ScenarioRow(Level& level, Variant variant);
  ~ScenarioRow();
  ScenarioRow(const ScenarioRow&) = delete;
  ScenarioRow& operator=(const ScenarioRow&) = delete;

  /// Hides the objects of scenario `from` and shows those of `to` (the level's own props).
  std::function<void(int from, int to)> onSwap;
  /// Moves the level to its next design (pressing scenario 0 while it is on show).
  std::function<void()> onNextDesign;

  /// The scenario whose video is being watched.
  int temp = 0;

  /// When the level object is enabled: hides the row in the simple arrangement; in scenario play
  /// opens scenario 0, shows the starting scenario and hides the badges of open ones.
  void onLevelEnabled();
  /// Shows scenario `number`: button pictures, props, badges.
  void ChangeGameScenario(int number);
  /// A press on button `index`: an open scenario is applied (A) or chosen and the level restarted
  /// (B); a locked one asks for a rewarded video.
  void SelectGameScenario(int index);
  /// The video's reward: opens `temp` for good, reports it, then shows it as a choice would.
  void _OpenOnReward();

  bool isOpen(int index) const;
  int buttonCount() const;
  Variant variant() const { return variant_; }

 private:
  ef::Object* button(int index) const;
  void hideOpenBadges() const;
  void bindButtons();
  std::string key(int index) const;

  Level& level_;
  Variant variant_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::vector<std::pair<ef::Ref<ef::Button>, uint64_t>> bindings_;
};

}  // namespace everyfix
