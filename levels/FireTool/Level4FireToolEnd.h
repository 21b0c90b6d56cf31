// The paint-stripping level's ending, beside the plain Level on the template's root (the level
// has no class of its own). An old board covered in flaking paint, and a blowtorch
// (Level4FireTool): where the flame passes, the paint burns away. The first progress report of the
// paint at or above `completeAt` (95 %) burns the rest away at once and ends the level: the
// completion sequence in the main sequence; in scenario play, a restart `resetDelay` seconds
// later on the next board.
//
// Designs (scenario play only; the main sequence keeps the template's board): each visit shows the
// next of `allWoods`, with its paint from `allPaints` (same order), and reports it.
//
// Traps:
//  - The win fills the mask, which reports 1 from inside the winning report: the latch
//    (`isBurnCompleted`) is set before the fill.
//  - It ends the run through the root's Level (markCleared), so a second ending is ignored there
//    as well.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/component.h"
#include "engine/erase_listener.h"
#include "engine/erase_mask.h"
#include "engine/render.h"

namespace everyfix {

class Level4FireTool;

class Level4FireToolEnd : public ef::Component {
 public:
  EF_COMPONENT(Level4FireToolEnd)

  ef::EraseMask* _scratchCard = nullptr;  ///< the paint
  Level4FireTool* fireTool = nullptr;
  float completeAt = 0.95f;  ///< share of the paint burnt away that ends the level
  float resetDelay = 1.5f;   ///< scenario play: seconds from the bare board to the restart
  ef::SpriteRenderer* wood = nullptr;  ///< the board under the paint
  std::vector<ef::SpriteHandle> allWoods, allPaints;
  bool isBurnCompleted = false;

  /// A progress report of the paint: the first one at or above `completeAt` ends the level.
  void OnCompleteBurn(float progress);
  /// Scenario play: the next board and its paint, reported.
  void ChangeBoard();
  /// The root's Level (the plain one the flow runs).
  Level* level() const;

  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void listen();
  bool designShown_ = false;
  bool started_ = false;
  ef::EraseListener progress_;
};

}  // namespace everyfix
