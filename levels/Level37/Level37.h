// The meat mincer: a hand-cranked mincer clamped to the kitchen table, a piece of meat on a board
// and a bowl under the mincer's nozzle. The player drags the meat into the funnel (Level37Meat),
// then turns the crank (Level37MinceHandle); twelve pieces of mince come out on a schedule of
// turning time, and after 4.4 s of turning the level is cleared.
//
// The level root carries this component. In scenario play every visit shows the next kind of meat
// with its matching mince: the chosen design's pictures are moved to the front of their siblings,
// because the meat and the funnel code show and hide "the first child".
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level37MinceHandle;

class Level37 : public Level {
 public:
  EF_COMPONENT(Level37)

  Level37MinceHandle* handle = nullptr;          ///< the crank
  std::vector<ef::Object*> allMeatPieces;         ///< per design: the draggable meat's picture
  std::vector<ef::Object*> allMeatPiecesInMachine;     ///< per design: the meat down in the funnel
  std::vector<ef::Object*> allMeatPiecesInMachinePos;  ///< per design: the meat dropping in
  std::vector<ef::SpriteRenderer*> allMinces;     ///< the twelve pieces of mince
  std::vector<ef::SpriteHandle> allMincesSprites;  ///< per design: the mince picture
  float resetDelay = 1;  ///< scenario play: seconds from the clear to the restart

  /// Scenario play: shows the next design (meat and mince pictures). Returns the design shown.
  int ChangeMeat();
  /// The meat is down in the funnel: the crank can be turned from now on.
  void MeatPlacedInMachine();
  /// The crank has turned long enough. Ends the run once (later calls do nothing).
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// The design on show (-1 before any was chosen: the template's own).
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  static void showFirst(const std::vector<ef::Object*>& list, int design, bool shown);
  int design_ = -1;
};

}  // namespace everyfix
