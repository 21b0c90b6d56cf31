// The washing line: pairs of socks hang on clips, each clip holding a left and a right sock, but
// mixed up. The player drags a sock onto another clip; it swaps places with that clip's sock on
// the same side (a left sock only ever with a left one). When every clip holds two matching socks
// the level is complete, in both arrangements with the full completion sequence; no designs.
//
// Components: this one on the level root, Level72_SockSet on every clip, Level72_SockDrag on
// every sock; all are interface elements.
//
// The swap takes 0.5 s. While one runs no sock takes the finger, and the pairs are tested once it
// has landed (never at the start, so a layout that already matches waits for a swap).
//
// Traps:
//  - The clips' trigger boxes are on only while a sock is in the finger.
//  - `canTakeInput` is the end of the run; the swap lock is kept apart from it, so a swap that
//    lands after the end cannot open the input again.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level72_SockSet;

class Level72 : public Level {
 public:
  EF_COMPONENT(Level72)

  std::vector<Level72_SockSet*> allSockSets;
  bool canTakeInput = true;  ///< cleared at the end
  int liftedSortingOrder = 3;  ///< canvas order of a sock in the finger or on its way (over every clip)
  ef::AudioSource* pickSound = nullptr;  ///< a sock taken off the line
  ef::AudioSource* swapSound = nullptr;  ///< two socks changing places
  ef::AudioSource* pairSound = nullptr;  ///< a clip holding a matching pair after a swap

  /// The clips' trigger boxes on (a sock is in the finger) or off.
  void EnableSockSets() { setSockSets(true); }
  void DisableSockSets() { setSockSets(false); }
  /// Tests the pairs once the swap under way has landed: every clip matching ends the run.
  void CheckWithWait();
  void CheckForCorrectPairing() { CheckWithWait(); }
  void levelCleared() { ShowLevelCompleteDialogue(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// True when a sock may be taken: the run goes on and no swap is under way.
  bool acceptsInput() const { return canTakeInput && swaps_ == 0; }
  /// A swap starts (input is locked until it lands).
  void swapStarted() { ++swaps_; }
  /// A swap between clips `a` and `b` has landed.
  void swapLanded(Level72_SockSet* a, Level72_SockSet* b);
  /// True when every clip holds a matching pair.
  bool allPaired() const;

  void fields(ef::FieldVisitor& v) override;

 private:
  void setSockSets(bool on);
  ef::Sequence checkWhenLanded();
  bool landed() const { return swaps_ == 0; }  ///< no sock is still swapping places
  int swaps_ = 0;
  bool checking_ = false;
};

}  // namespace everyfix
