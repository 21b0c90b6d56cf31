// The dirty plate: a plate smeared with sauce on a kitchen counter and a sponge beside it. The
// player scrubs the plate with the sponge (Level7SpungTool); the dirt is an erase mask rubbed away
// under the sponge. At the first progress report at or above `completeAt` (95 %) the rest of the
// dirt goes at once, the sponge stops taking the finger, and after half a second it is flicked
// away: it tilts to 30° while sliding 2 units left (0.5 s), then tips to −30° and flies off to the
// right (world x `flickAwayX`, 1 s), and is hidden. Then the level is cleared (the completion
// sequence), or in scenario play restarts at once on the next plate.
//
// Designs (scenario play only; the main sequence keeps the template's plate): each visit shows the
// next of `allPlates` with its dirt (`allDirtLayers`, each carrying its own EraseMask, made from
// `allDirtSprites`); the mask in use is what `_scratchCard`, `_scratchCardManager` and `_script`
// name (one component here is mask, picture keeper and progress reporter at once).
//
// Traps:
//  - The win fills the mask, which reports 1 from inside the winning report: the latch
//    (`isSpungCompleted`) is set before the fill.
//  - The flick is a sequence on this component: the level ends when it finishes, once.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/erase_listener.h"
#include "engine/erase_mask.h"
#include "engine/render.h"
#include "engine/sequence.h"

namespace everyfix {

class Level7SpungTool;

class Level7 : public Level {
 public:
  EF_COMPONENT(Level7)

  ef::EraseMask* _scratchCard = nullptr;
  ef::EraseMask* _scratchCardManager = nullptr;
  ef::EraseMask* _script = nullptr;
  Level7SpungTool* _spungTool = nullptr;
  bool isSpungCompleted = false;
  std::vector<ef::Object*> allPlates, allDirtLayers;
  std::vector<ef::SpriteHandle> allDirtSprites;
  float completeAt = 0.95f;  ///< share of the dirt gone that cleans the plate
  float flickAwayX = 15.0f;  ///< world x the sponge flies off to (well beyond the screen's edge)

  /// Scenario play: the next plate and its dirt, reported.
  void Change();
  /// A progress report of the dirt in use: the first one at or above `completeAt` wins.
  void OnCompleteRinse(float progress);
  void ResetLevel() { ResetLevelWithAd(); }

  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence flickSponge();
  void listen();
  bool designShown_ = false;
  bool started_ = false;
  ef::EraseListener progress_;
};

}  // namespace everyfix
