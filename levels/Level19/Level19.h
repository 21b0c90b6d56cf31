// The wood chopping: logs stand on end in a back yard. Wherever the player taps, the axe jumps
// there and swings (Level19Axe); a log its blade hits splits with a burst of chips
// (Level19AxeTrigger, Level19WoodLog). In the main sequence the eighth split clears the level. In
// scenario play chopping never ends: each split log is replaced by a fresh one `replaceDelay`
// (2 s) later, and the level restarts only when the restart-pacing flag is up at a replacement.
//
// Traps:
//  - A tap is the level's only when it lands on the level: taps on the top bar, the hint or skip
//    buttons, an open dialogue, and taps while the game is paused do not swing the axe
//    (ef::sceneTapped).
//  - The run ends once; the axe takes no tap after the clear.
#pragma once

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level19 : public Level {
 public:
  EF_COMPONENT(Level19)

  ef::Object* axe = nullptr;  ///< carries Level19Axe; its child 0 holds the swing's animator
  int counter = 0;            ///< logs split
  ef::AudioSource* bgSound = nullptr;  ///< the yard's ambience (a loop)
  int logsToClear = 8;        ///< main sequence: the split that clears the level
  float replaceDelay = 2.0f;  ///< scenario play: seconds from a split to the fresh log

  /// A log was split: counted, and in the main sequence the eighth clears the level.
  void WoodLogCut();
  /// The axe stops and the completion runs (once a run).
  void levelCleared();

  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
