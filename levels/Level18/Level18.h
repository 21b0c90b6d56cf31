// The crumpled shirt: a shirt lies on an ironing board, its wrinkles a layer on top of it (an
// erase mask). The player irons it with the iron (Level18Iron): where the iron passes, the
// wrinkles go, with steam, a hiss and a buzz while it glides over them. At the first progress
// report at or above `completeAt` (90 %) the rest of the wrinkles vanish at once and the level is
// solved: the completion sequence, or in scenario play a restart `resetDelay` seconds later on the
// next shirt.
//
// Designs (scenario play only; the main sequence keeps the template's shirt): each visit shows the
// next of `allShirts` with its wrinkles (`allDirts`, same order), which the mask is then made from.
// `_scratchCard`, `_scratchCardManager` and `_script` all name the one EraseMask on the wrinkles
// (mask, picture keeper and progress reporter at once in this game).
//
// Traps:
//  - The win fills the mask, which reports 1 from inside the winning report: the latch
//    (`isRinseCompleted`) is set before the fill.
//  - The progress line ("progres : ") is logged once per whole percent reached, not on every one
//    of the hundreds of reports of an ironing.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/erase_listener.h"
#include "engine/erase_mask.h"
#include "engine/render.h"

namespace everyfix {

class Level18Iron;

class Level18 : public Level {
 public:
  EF_COMPONENT(Level18)

  ef::EraseMask* _scratchCard = nullptr;
  ef::EraseMask* _scratchCardManager = nullptr;
  ef::EraseMask* _script = nullptr;
  Level18Iron* _rinseTool = nullptr;
  bool isRinseCompleted = false;
  ef::SpriteRenderer* shirtRend = nullptr;
  ef::SpriteRenderer* dirtRend = nullptr;
  std::vector<ef::SpriteHandle> allShirts, allDirts;
  float completeAt = 0.9f;  ///< share of the wrinkles gone that solves the level
  float resetDelay = 1.0f;  ///< scenario play: seconds from the smooth shirt to the restart

  /// Scenario play: the next shirt and its wrinkles, reported.
  void ChangeShirts();
  /// A progress report of the wrinkles: the first one at or above `completeAt` wins.
  void OnCompleteRinse(float progress);
  void ResetLevel() { ResetLevelWithAd(); }

  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void listen();
  bool designShown_ = false;
  bool started_ = false;
  int loggedPercent_ = -1;
  ef::EraseListener progress_;
};

}  // namespace everyfix
