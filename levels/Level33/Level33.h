// Bulb breaking. Light bulbs rise across the sky one after another, each along a straight
// vertical path at a random place and speed, and the player taps them to break them: a glass
// sound, a burst of shards and a short vibration each. In the main sequence a fixed number of
// breaks clears the level; in scenario play the bulbs keep coming as a toy, and the level
// restarts itself at a break once the restart-pacing flag is up.
//
// The level object counts the breaks and owns the win; a Spawner beside it sends the bulbs
// (its pool is `bulbs`, in the order idle ones go; its pause is the level's spawn pause). Each
// bulb (Level33Bulb) gives its own path and takes its own press.
//
// Traps:
//  - One limit for the whole level, tested with >=: the break after `endLevelLimit` earlier
//    breaks clears it, and a count already past the limit clears it at the next break.
//  - A broken bulb is only hidden; its flight runs on unseen and it is idle again only when that
//    flight would have ended.
//  - Bulbs standing active in the template are already on their way when the level opens, from
//    where they stand.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"
#include "engine/spawner.h"

namespace everyfix {

class Level33Bulb;

class Level33 : public Level {
 public:
  EF_COMPONENT(Level33)

  /// The stream of bulbs: its pool is filled from `bulbs` when empty.
  ef::Spawner* bulbSpawner = nullptr;
  /// The pool of bulbs, inactive at start (but those already on their way).
  std::vector<Level33Bulb*> bulbs;
  /// Bulbs broken.
  int counter = 0;
  /// The bulb picture of the main sequence; in scenario play every bulb keeps its own.
  ef::SpriteHandle simpleBulb;
  /// Main sequence: the break after this many earlier breaks clears the level.
  int endLevelLimit = 9;

  void awake() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// A bulb was broken: the win test (main sequence), then the count.
  void BulbBroken(Level33Bulb& bulb);
  /// Whether a break with `counter` earlier breaks clears the level.
  static bool ClearsAt(int counter, int limit) { return counter >= limit; }
};

}  // namespace everyfix
