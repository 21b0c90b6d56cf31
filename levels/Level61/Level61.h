// Racket keep-up. A hand holds a racket at the bottom of the screen, a ball waits in the air
// above it and a two-digit counter counts the hits. Sliding the hand releases the ball; every
// hit of the racket bounces it up, and while the finger is down the hand's place nudges it
// sideways. A ball below the racket starts the run again at zero.
//
// Simple arrangement: tapsToWin hits in a row clear the level. Scenario play: one design and
// scenarioTapsToWin hits in a row (a run of 30 bounces takes well under a minute); a hit never
// restarts the level mid-run, the restart comes after the win (through the loading panel when
// the pacing flag is up).
#pragma once

#include <string>

#include "core/level.h"

namespace everyfix {

class Level61 : public Level {
 public:
  EF_COMPONENT(Level61)

  bool is_dragable = true;     ///< the hand may move; cleared at completion
  int tapsToWin = 20;          ///< simple arrangement
  int scenarioTapsToWin = 30;  ///< scenario play
  float completeDelay = 0.5f;
  float resetDelay = 1.0f;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Hits in a row that clear the level in the arrangement on show.
  int tapsNeeded() const { return isSimple() ? tapsToWin : scenarioTapsToWin; }
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// "00", "07", "10", "99": the count with a leading zero up to 9.
  static std::string counterLabel(int n);
};

}  // namespace everyfix
