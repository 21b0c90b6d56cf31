// Vegetable chopping: a vegetable lies on a cutting board pointing away from the player, drawn as a
// stack of slices (the nearest, its end piece, at the bottom and on top), and a knife waits above
// it (Level39_Knife). The player drags the knife straight down to the board: each chop that reaches
// the board cuts off the nearest slice still on (Level39_Slice), which slides off to a random spot
// on the board's side. The knife must be lifted to `ResetPoint`, or let go, before the next chop
// cuts. When the last slice has landed the level is cleared.
//
// Scenario play: every visit shows the next vegetable (`topSprite`, `fullSprite`, `dropSprite`).
//
// Drawing order: every slice has its own canvas; the knife's canvas sits one step below the slice
// it cuts next, so its blade goes in behind that slice and in front of the rest. Cut slices lift
// to `cuttingOrder` + `cutSortingOrder`. All orders stay below the flow's canvas (5), so the
// thumbs-up and the hint screen are drawn over the level.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/render.h"

namespace everyfix {

class Level39_Knife;
class Level39_Slice;

class Level39_SliceCutting : public Level {
 public:
  EF_COMPONENT(Level39_SliceCutting)

  Level39_Knife* _Knife = nullptr;
  bool isWin = false;
  ef::SpriteHandle dropSprite1, dropSprite2;  ///< the two pictures a cut slice may take
  std::vector<Level39_Slice*> allSlices;     ///< in cutting order; the first is the end piece
  int cuttingOrder = 0;                       ///< the next slice to cut
  ef::Object* target1 = nullptr;  ///< cut slices land at its height, at a random x up to target2's
  ef::Object* target2 = nullptr;
  ef::AudioSource* vegCutAudio = nullptr;
  // One entry per design: the end piece, the other slices, a cut slice.
  std::vector<ef::SpriteHandle> topSprite, fullSprite, dropSprite;
  int cutSortingOrder = 24;  ///< a cut slice's canvas order is cuttingOrder + this
  float slideTime = 1;       ///< seconds a cut slice slides, linear
  float resetDelay = 1;      ///< scenario play: seconds from the clear to the restart

  /// Scenario play: the next vegetable. Returns the design shown (-1 without designs).
  int ChangeVeg();
  /// Cuts the next slice, if one is left: it slides off, and the count moves on.
  void CutNext();
  /// Puts the knife's canvas one step below the next slice's (nothing when none is left).
  void SortKnife();
  /// After each landing: the level is cleared once every slice is cut and has landed (nothing
  /// after the win).
  void CheckCondition();
  void PlaySliceCutSound() { playSound(vegCutAudio); }
  /// Ends the run once: the completion in the main sequence, a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
