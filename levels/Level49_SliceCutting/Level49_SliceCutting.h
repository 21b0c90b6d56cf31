// Vegetable slicing: a vegetable lies on a board pointing away from the player, drawn as a row of
// slices (the nearest at the bottom and on top), and a long knife waits above it
// (Level49_Knife). The player saws the knife straight down through the nearest slice: the stroke
// that reaches its bottom cuts it off (Level49_Slice), and it drops aside to its own rest spot.
// The knife must be lifted back to the top of the next slice's stroke, or let go, before it cuts
// again. When the last slice has come to rest the level is cleared.
//
// Scenario play: every visit shows the next vegetable (`fullSprite`, `dropSprite`).
//
// Sound: `cuttingAudio` loops from the start at volume 0 and is heard (volume 1) while the knife
// is held and saws towards a cut; `vegCutAudio` is the cut itself.
//
// Drawing order: as in the chopping level, every slice has its own canvas, the knife's sits one
// below the slice it cuts next, cut slices lift to `cuttingOrder` + `cutSortingOrder`, all under
// the flow's canvas (5).
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/render.h"

namespace everyfix {

class Level49_Knife;
class Level49_Slice;

class Level49_SliceCutting : public Level {
 public:
  EF_COMPONENT(Level49_SliceCutting)

  Level49_Knife* _Knife = nullptr;
  bool isWin = false;
  std::vector<Level49_Slice*> allSlices;  ///< in cutting order
  int cuttingOrder = 0;                   ///< the next slice to cut; the number cut so far
  std::vector<ef::Object*> target;        ///< per slice: where it comes to rest
  ef::AudioSource* vegCutAudio = nullptr;
  ef::AudioSource* cuttingAudio = nullptr;  ///< looping; volume 0 or 1
  std::vector<ef::SpriteHandle> fullSprite, dropSprite;  ///< one per design
  ef::SpriteHandle dropSprite1, dropSprite2;             ///< the two pictures of a cut slice
  int cutSortingOrder = 24;  ///< a cut slice's canvas order is cuttingOrder + this
  float slideTime = 0.5f;    ///< seconds a cut slice flies to its spot, linear
  float resetDelay = 1;      ///< scenario play: seconds from the clear to the restart

  /// Scenario play: the next vegetable. Returns the design shown (-1 without designs).
  int ChangeVeg();
  /// True while a slice is left to cut.
  bool slicesRemain() const { return cuttingOrder >= 0 && cuttingOrder < static_cast<int>(allSlices.size()); }
  /// Cuts the slice at `cuttingOrder`, if one is left.
  void CutNext();
  /// Puts the knife's canvas one step below the slice at `cuttingOrder` (nothing when none is left).
  void SortKnife();
  /// After each landing: the level is cleared once every slice is cut and at rest (nothing after
  /// the win).
  void CheckCondition();
  void PlaySliceCutSound() { playSound(vegCutAudio); }
  /// The sawing heard (knife held) or not.
  void SetSawing(bool on);
  /// Ends the run once: the completion in the main sequence, a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
