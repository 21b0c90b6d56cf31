// The tissue box: a box of paper tissues on a table, one tissue poking out of its slot. The
// player pulls it upwards; once it is out (world y above 1.8) it flies away, the counter on the
// box goes down by one and the next tissue comes up. Twenty pulls empty the box and clear the
// level. A hand shows where to pull whenever the player stays idle for `timeLeft` seconds.
//
// Scenario play: a row of four boxes (row variant B, each choice restarts the level). Scenario 0
// cycles through its box designs, one per visit; 1 to 3 are other boxes that a rewarded video
// opens for good.
//
// Traps:
//  - `tissuePrefeb` entries are inactive template tissues; each pull instantiates
//    `tissueTemplate` and copies the chosen template's picture, collider and drag settings into
//    it. The templates must sit below world y 1.8, or a fresh tissue is out at once.
//  - The counter text counts down from the scene's `tissueCounter`, independently of the 20-pull
//    limit (`pullsToClear`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"
#include "engine/audio.h"
#include "engine/render.h"

namespace everyfix {

class Level11 : public Level {
 public:
  EF_COMPONENT(Level11)

  /// Templates of the box in use (inactive tissues carrying Level11TissueDrag).
  std::vector<ef::Object*> tissuePrefeb;
  /// The file every tissue copy is built from (asset path); the template entry supplies the rest.
  std::string tissueTemplate = "levels/Level11/tissue.json";
  ef::Object* currentTissue = nullptr;
  int rnd = 0;  ///< index of the current tissue's template
  ef::Text* counterTxt = nullptr;
  int counter = 0;         ///< tissues pulled out
  int tissueCounter = 20;  ///< tissues left, as the box shows them
  int pullsToClear = 20;
  /// World y the fly-away goes to, over `flyAwayTime` seconds (well above the screen's top edge).
  float flyAwayY = 10.0f;
  float flyAwayTime = 1.0f;
  std::vector<ef::AudioSource*> tissuePopSound;  ///< at least two; one of the first two plays

  ef::Object* handIndicator = nullptr;
  bool isIndicatorActive = true;
  bool hasTakenOutOneTissue = false;
  float timeLeft = 2.5f;  ///< idle seconds before the hand shows (again)
  float time = 0.0f;
  bool canCountTime = true;

  ef::SpriteRenderer* topLayer = nullptr;     ///< the box's front, drawn over the tissue
  ef::SpriteRenderer* bottomLayer = nullptr;  ///< the box's back with the slot
  // Scenario 0: one front and back per design, tissues shared by all designs.
  std::vector<ef::SpriteHandle> allTopLayers, allBottomLayers;
  std::vector<ef::Object*> tissuePrefabs;
  // Scenarios 1..3.
  ef::SpriteHandle topLayerRew_1, bottomLayerRew_1, topLayerRew_2, bottomLayerRew_2, topLayerRew_3,
      bottomLayerRew_3;
  std::vector<ef::Object*> tissuePrefabsRew_1, tissuePrefabsRew_2, tissuePrefabsRew_3;

  /// Makes the next tissue from a random template, where the template sits.
  void CreateClone();
  /// The current tissue is out: it flies away from `pos`, the counter moves, the next one comes.
  void MakeTissueOut(ef::Vec2 pos);
  /// Scenario 0's next design.
  void ChangeBox();
  void ChangeGameScenario(int num) { row_->ChangeGameScenario(num); }
  void SelectGameScenario(int num) { row_->SelectGameScenario(num); }
  void _OpenOnReward() { row_->_OpenOnReward(); }
  int temp() const { return row_ ? row_->temp : 0; }
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  /// Restarts the idle count (the hand shows `timeLeft` seconds later).
  void ResetTimer() { time = 0; }

  /// The counter's text: at least two digits ("20", "09", "-01").
  static std::string twoDigits(int n);

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void swapScenario(int to);
  void showBox(const ef::SpriteHandle& top, const ef::SpriteHandle& bottom);
  std::unique_ptr<ScenarioRow> row_;
  bool rowEnabled_ = false;
};

}  // namespace everyfix
