// The sign board: a shop sign hangs on a brick wall, covered in mud. The player drags the garden
// hose's spray gun over it; where the jet's water lands, the mud washes off. When 95 % of the mud
// is gone (the first progress report at or above `completeAt`) the rest goes at once and the
// level is cleared.
//
// Where the mud goes: under the jet's tip (the gun's Tip child, the masks' `follow`), where the
// water visibly hits, not under the finger: the press offset and the smoothing put the finger far
// from the jet, and the gun itself sits below the jet.
//
// Scenario play: a row of three boards (row variant B, each choice restarts the level). Scenario 0
// is the rectangular shop sign, with the next of its designs (`allSignBoard`) on every visit; 1 and
// 2 (a round and an arrow sign) open for good once a rewarded video has been watched. Each board
// has its own mud object carrying its own EraseMask; the mask in use is what `_scratchCard`,
// `_scratchCardManager` and `_script` name (one component in this game is mask, picture keeper and
// progress reporter at once), and the gun rubs that one.
//
// Traps:
//  - The win fills the mask, which reports 1 from inside the winning report: the latch
//    (`isRinseCompleted`) is set before the fill.
//  - `sounds` holds every running sound of the level; the win hides it, which silences them.
#pragma once

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"
#include "engine/erase_listener.h"
#include "engine/erase_mask.h"
#include "engine/render.h"

namespace everyfix {

class Level1RinseTool;

class Level2 : public Level {
 public:
  EF_COMPONENT(Level2)

  ef::EraseMask* _scratchCard = nullptr;         ///< the mud being washed off
  ef::EraseMask* _scratchCardManager = nullptr;  ///< keeps its picture (the same component here)
  ef::EraseMask* _script = nullptr;              ///< reports its progress (the same component here)
  Level1RinseTool* _rinseTool = nullptr;
  ef::Object* sounds = nullptr;
  bool isRinseCompleted = false;
  float completeAt = 0.95f;  ///< share of the mud gone that cleans the board
  float resetDelay = 2.0f;   ///< scenario play: seconds from the clean board to the restart

  ef::SpriteRenderer* signBoardRender = nullptr;  ///< scenario 0's board
  std::vector<ef::SpriteHandle> allSignBoard;      ///< its designs
  ef::Object* dirtLayerSimple = nullptr;
  ef::SpriteHandle dirtLayerSimple_Sprite;
  ef::Object* signBoard_rew_1 = nullptr;
  ef::Object* dirtLayerRew_1 = nullptr;
  ef::SpriteHandle dirtLayerRew_Sprite_1;
  ef::Object* signBoard_rew_2 = nullptr;
  ef::Object* dirtLayerRew_2 = nullptr;
  ef::SpriteHandle dirtLayerRew_Sprite_2;

  void SelectGameScenario(int num) { row_->SelectGameScenario(num); }
  void _OpenOnReward() { row_->_OpenOnReward(); }
  void ChangeGameScenario(int num) { row_->ChangeGameScenario(num); }
  /// Scenario 0's next design: the board shows allSignBoard[r] and r is reported.
  void ChangeSimpleBoards();
  /// A progress report of the mask in use: the first one at or above `completeAt` wins.
  void OnCompleteRinse(float progress);
  void ResetLevel() { ResetLevelWithAd(); }
  /// The scenario whose video is being watched.
  int temp() const { return row_ ? row_->temp : 0; }

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void swapScenario(int to);
  /// The mask on `dirt` becomes the one in use, made from `picture`.
  void useMask(ef::Object* dirt, const ef::SpriteHandle& picture);
  void listen();

  std::unique_ptr<ScenarioRow> row_;
  bool rowEnabled_ = false;
  bool started_ = false;
  ef::EraseListener progress_;
};

}  // namespace everyfix
