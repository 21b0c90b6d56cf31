// Fruit seeds: a cut fruit lies on a plate with its seeds in it. The player picks the seeds out
// one by one (Level38Seeds): a seed shakes when touched, and one pulled far enough from its place
// spins and falls away. When the last seed has fallen the level is cleared.
//
// Scenario play: a row of four fruits (row variant B, each choice restarts the level): the
// watermelon (scenario 0, always open), the papaya, the guava and the soursop, the last three
// opened for good by a rewarded video. A fruit's seeds are its children, so the hidden fruits'
// seeds take no press.
//
// Traps:
//  - `allSeeds` holds the seeds still in the fruit on show; a seed leaves it when its fall ends,
//    once (SeedFallen ignores a seed it no longer holds), and the clear comes with the last one.
//  - The watermelon (scenario 0) reports no design: the scene's fruit simply stays.
#pragma once

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"

namespace everyfix {

class Level38Seeds;

class Level38 : public Level {
 public:
  EF_COMPONENT(Level38)

  std::vector<Level38Seeds*> allSeeds;  ///< the seeds still in the fruit on show
  ef::Object* watermelon = nullptr;
  ef::Object* papayaRew_1 = nullptr;
  ef::Object* GuavaRew_2 = nullptr;
  ef::Object* SoursopRew_3 = nullptr;
  std::vector<Level38Seeds*> allSeedsWatermelon, allSeedsPapayaRew_1, allSeedsGuavaRew_2, allSeedsSoursopRew_3;
  float resetDelay = 0.5f;  ///< scenario play: seconds from the clear to the restart

  /// The scenario whose video is being watched.
  int temp() const { return row_ ? row_->temp : 0; }
  void ChangeGameScenario(int num) { row_->ChangeGameScenario(num); }
  void SelectGameScenario(int num) { row_->SelectGameScenario(num); }
  void _OpenOnReward() { row_->_OpenOnReward(); }
  /// A seed's fall has ended: it leaves the fruit; the last one clears the level.
  void SeedFallen(Level38Seeds& seed);
  /// Ends the run once: the completion in the main sequence, a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void awake() override;
  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void swapScenario(int to);
  std::unique_ptr<ScenarioRow> row_;
  bool rowEnabled_ = false;
};

}  // namespace everyfix
