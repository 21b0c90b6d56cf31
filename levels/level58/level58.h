// Balloon popping. Balloons rise one after another from the bottom of the screen, and a hand holds
// a needle over them; the player drags the hand (sideways within its bounds, and up and down) so
// that the rising balloons run into the needle and burst. In the main sequence fifteen bursts
// clear the level, at the next drag step of the hand; in scenario play the balloons keep coming,
// and the level restarts at a burst once the restart-pacing flag is up.
//
// The level object counts the bursts; a Spawner beside it sends the balloons (its pool is
// `simpleballoons` in the main sequence, `balloons` in scenario play, in the order free ones go;
// its pause is the level's spawn pause). Each balloon (Level58Balloons) gives its own path, the
// needle (Level58Needle) bursts what enters it, the hand (Level58Hand) takes the drag.
//
// Traps:
//  - A burst balloon is only hidden: its rise runs on unseen and it is free again only when that
//    rise would have ended.
//  - Bursts after the fifteenth count on; the ending waits for the hand's next drag step, once.
//  - Balloons standing active in the template are already rising when the level opens, from
//    where they stand.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/spawner.h"

namespace everyfix {

class Level58Balloons;

class level58 : public Level {
 public:
  EF_COMPONENT(level58)

  /// Bursts that clear the level in the main sequence.
  static constexpr int kWinBursts = 15;

  /// The balloons of the main sequence and of scenario play, in the order free ones are sent.
  std::vector<Level58Balloons*> simpleballoons;
  std::vector<Level58Balloons*> balloons;
  /// Balloons burst.
  int counter = 0;
  /// The running stream of balloons (its pause: minSpawnTime, maxSpawnTime).
  ef::Spawner* balloonSpawner = nullptr;
  /// Set at the completion; the stream stops then.
  bool isWin = false;

  void awake() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The pool of the arrangement in play.
  const std::vector<Level58Balloons*>& pool() const { return isSimple() ? simpleballoons : balloons; }
  /// The win: the stream stops and the level ends (once).
  void levelCleared();
};

}  // namespace everyfix
