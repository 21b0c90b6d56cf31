// The money counting machine: a note counter on the bank counter. Holding it down runs it: it
// rattles, throws notes and its display counts up; it can be carried about while held and goes
// back where it was picked up when let go. In the main sequence ten seconds of running, summed
// over every hold, clear the level; in scenario play it counts for as long as the player likes.
//
// The level root carries this component; the machine itself is Level48MoneyMachine.
#pragma once

#include "core/level.h"

namespace everyfix {

class Level48 : public Level {
 public:
  EF_COMPONENT(Level48)

  /// Scenario play reports its one design.
  void start() override;
  /// The machine has run long enough. Ends the run once (later calls do nothing).
  void levelCleared();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
};

}  // namespace everyfix
