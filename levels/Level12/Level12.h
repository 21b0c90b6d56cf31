// The popcorn: corn kernels lie on a hot griddle. A press on a kernel pops it: the kernel picture
// gives way to popcorn that bounces up to full size, and the piece drops into the bowl below.
// Once `maxCounter` kernels have popped a hand reaches in, takes a fistful and eats it, and
// `endingDelay` (2 s) later the level is solved: the completion in the main sequence, a restart
// `resetDelay` (0.5 s) later in scenario play.
//
// Scenario play: a row of three kernel sets (row variant B: each choice restarts the level on it,
// the last choice is kept): big kernels (scenario 0, 16 pops), small ones (scenario 1, 63 pops)
// and medium ones (scenario 2, 41 pops); 1 and 2 open by a rewarded video. The scenario on show is
// reported as the design.
//
// Layers: the level names layer `popcornLayer` "popcorn" and keeps it meeting only itself (the
// popped corn, the bowl's walls, the counter), and keeps `kernelLayer` (the kernels at rest)
// meeting nothing, so kernels never push each other and falling corn passes the kernels still
// waiting. The collision table is the physics system's, shared by every scene: the level puts it
// back when it goes.
//
// Traps:
//  - The ending is started once a run: kernels popped after the target (they still pop) schedule
//    nothing more.
//  - A set needs at least as many kernels as its target, or the level cannot be solved.
#pragma once

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"
#include "engine/audio.h"

namespace everyfix {

class Level12 : public Level {
 public:
  EF_COMPONENT(Level12)
  /// Pops needed on each scenario's first showing (0, 1, 2), and when a scenario is shown again.
  static constexpr int kTargets[3] = {16, 63, 41};
  static constexpr int kTargetsShownAgain[3] = {16, 40, 30};

  int counter = 0;      ///< kernels popped
  int maxCounter = 16;  ///< kernels needed
  ef::Object* animObj = nullptr;  ///< the hand of the ending; its animator is off until then
  std::vector<ef::AudioSource*> popCornSound;  ///< at least three; one of the first three per pop
  ef::Object* popCorn_1 = nullptr;  ///< the kernel sets of scenarios 0, 1 and 2
  ef::Object* popCorn_2 = nullptr;
  ef::Object* popCorn_3 = nullptr;
  int popcornLayer = 12;  ///< the physics layer named "popcorn" (where popped corn goes)
  int kernelLayer = 13;   ///< the kernels' layer while they wait
  float popTime = 0.5f;       ///< seconds of the popcorn's bounce to full size
  float endingDelay = 2.0f;   ///< seconds from the last pop needed to the solve
  float resetDelay = 0.5f;    ///< scenario play: seconds from the solve to the restart

  /// A kernel popped: a pop sound, the count, and at the target the ending (once a run).
  void CornPopped();
  /// Shows scenario `num` (buttons, its kernel set and target) and reports it as the design.
  void ChangeGameScenario(int num);
  void SelectGameScenario(int num) { row_->SelectGameScenario(num); }
  void _OpenOnReward() { row_->_OpenOnReward(); }
  /// The scenario whose video is being watched.
  int temp() const { return row_ ? row_->temp : 0; }
  /// The solve: the completion (main sequence) or a restart after `resetDelay` (scenario play).
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  /// The ending has been started this run.
  bool endingStarted() const { return endingStarted_; }

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void showSet(int num);
  void setCollides(int a, int b, bool collide);
  struct LayerPair {
    int a, b;
    bool collided;
  };
  std::vector<LayerPair> changedLayers_;
  std::unique_ptr<ScenarioRow> row_;
  bool rowEnabled_ = false;
  bool endingStarted_ = false;
  bool namedLayer_ = false;
};

}  // namespace everyfix
