// Cola and candies: the level root. An open bottle of fizzy drink stands on the table, bubbles
// rising in it, four mint candies beside it. The player drops the candies into the bottle's
// mouth one by one; each sinks and fizzes. The fourth sets off the eruption: a fountain of foam,
// a long fizz, the bottle rocks, and the run ends (3.5 s later in the main sequence; scenario play
// restarts 3 s later). A hand points at the candies until the first goes in, and if none has gone
// in after 3 s one candy shows the move by itself.
//
// Scenario play: a row of three bottles (row variant B: each choice restarts the level). Scenario 0
// cycles through the plain bottles (bottle, label and foam colour per design), one per visit; 1
// and 2 are special bottles that a rewarded video opens for good.
//
// Traps:
//  - The eruption comes with the fourth candy's entry into the mouth, not with a release: a
//    candy is gone 0.25 s after it enters, and a candy let go of over the mouth enters only after
//    the release (the mouth's trigger is off while a candy is held).
//  - Candies in the bottle are counted by a flag on each candy, once; the eruption runs once.
//  - The looping buzz of the eruption stops when the bottle stops rocking (2.4 s).
#pragma once

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/spawner.h"

namespace everyfix {

class Level41 : public Level {
 public:
  EF_COMPONENT(Level41)
  ef::Object* candyForAnimation = nullptr;  ///< the candy that shows the move (its animator is off at first)
  ef::Object* handIndicator = nullptr;
  std::vector<ef::Object*> bubbles;         ///< the pool of rising bubbles
  ef::Spawner* bubbleSpawner = nullptr;     ///< sends the bubbles; its pauses are ours
  float minSpawnTime = 0.5f, maxSpawnTime = 2.0f;  ///< seconds between two bubbles
  int candiesCount = 0;                     ///< candies in the bottle
  ef::Object* colaBottle = nullptr;         ///< rocked by the eruption
  bool isFizzBubbles = true;                ///< bubbles keep rising
  ef::SpriteRenderer* bottleRender = nullptr;
  ef::SpriteRenderer* stickerRender = nullptr;
  ef::ParticleSystem* par = nullptr;        ///< the foam; its colour follows the bottle
  std::vector<ef::SpriteHandle> allBottles, allStickers;
  std::vector<ef::Color> allColors;
  ef::Object* bottle_rew_1 = nullptr;
  ef::Object* bottle_rew_2 = nullptr;
  ef::Color color_rew_1, color_rew_2;
  float demoDelay = 3.0f;       ///< seconds before the demonstration
  float completeDelay = 3.5f;   ///< seconds from the eruption to the completion (main sequence)
  float resetDelay = 3.0f;      ///< seconds from the eruption to the restart (scenario play)
  int candiesToErupt = 4;

  void awake() override;
  void onEnable() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;

  void ChangeGameScenario(int num) { row_->ChangeGameScenario(num); }
  void SelectGameScenario(int num) { row_->SelectGameScenario(num); }
  void _OpenOnReward() { row_->_OpenOnReward(); }
  int temp() const { return row_ ? row_->temp : 0; }
  /// Scenario 0's next plain bottle: the design cycle, reported. Returns the design shown.
  int ChangeSimpleBottles();
  /// The eruption's end of the run (once).
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  /// A candy went in; true when it is the one that sets off the eruption (once a visit).
  bool candyIn();
  bool erupted() const { return erupted_; }
  /// Stops the demonstration and puts its candy back where it started, if it is running.
  void stopDemonstration();
  bool demonstrating() const;
  int design() const { return design_; }

 private:
  ef::Sequence FirstTimeAnimation();
  void swapScenario(int to);
  void showFoamColor(ef::Color c);
  std::unique_ptr<ScenarioRow> row_;
  bool rowEnabled_ = false;
  bool erupted_ = false;
  int design_ = -1;
};

}  // namespace everyfix
