// Paper cup pyramid: six paper cups stand nested, mouth down, in one stack on a table. The player
// pulls them off the stack one at a time, from the top, and builds a pyramid of three upright cups
// on the table, two on those and one on top. Cups are interface elements with dynamic bodies; the
// level is cleared `clearDelay` after the pyramid is seen standing.
//
// The stack. `allCups` lists the cups' box colliders top first. Stacked cups are weightless dynamic
// bodies whose colliders are triggers (they overlap without pushing), and only the next cup's
// collider is on. Taking a cup switches the next one on; the last cup, already on the table,
// turns solid by itself once the cup above it has been carried `freeDistance` away.
//
// The win. Each cup knows its row (`isTable`, `isCenter`, `isUp`): upright within `uprightDegrees`,
// still, and its anchored y (reference pixels above the screen's bottom edge, where the cups are
// anchored) inside a row's open band. A cup checks itself 1, 2 and 3 s after it is let go, and the
// level checks every free cup again every `recheckInterval`, so a pyramid that stands counts within
// that time however it came to stand, and a cup knocked over loses its row. When the rows hold
// exactly 3, 2 and 1 cups every free cup is checked once more, and only then is the win taken; a
// win taken is kept, whatever falls afterwards.
//
// Traps:
//  - Anchored positions are in the cups' parent's units: the cups sit directly under the root,
//    anchored at its bottom centre, so their anchored y is the height above the table's screen.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/sequence.h"

namespace everyfix {

class Level30_Cup;

class Level30_PaperCup : public Level {
 public:
  EF_COMPONENT(Level30_PaperCup)
  int curOrder = 0;  ///< stack place of the next cup that may be taken
  std::vector<ef::BoxCollider*> allCups;  ///< the cups' colliders in stack order, top first
  bool isWin = false;
  bool allFree = false;  ///< the last cup of the stack has been reached
  std::vector<Level30_Cup*> level30_Cups;  ///< gathered on start from `allCups`
  ef::AudioSource* cupPickAudio = nullptr;
  ef::AudioSource* cupDropAudio = nullptr;

  // Scene data: the rows' open bands of anchored y (reference pixels), the tilt a standing cup may
  // have, and the timing.
  float tableMin = 440, tableMax = 500;
  float centerMin = 640, centerMax = 700;
  float upMin = 840, upMax = 900;
  float uprightDegrees = 5;    ///< a row counts a cup tilted strictly less than this either way
  float restSpeed = 0.05f;     ///< world units/s: a cup moving faster is not standing yet
  float freeDistance = 110;    ///< reference pixels between the last two stack cups that free the last
  float recheckInterval = 0.5f;  ///< seconds between the checks of every free cup
  float clearDelay = 2;          ///< seconds from the win to the ending
  int tableCups = 3, centerCups = 2, upCups = 1;

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// Switches the next stack cup's collider on; at the last cup, starts the watch that frees it.
  void AssignCollider();
  /// The completion test (every frame until won).
  void CheckCondition();
  /// Checks the row of every free cup not in a finger.
  void RecheckCups();
  void PlayPickSound() { playSound(cupPickAudio); }
  void PlayDropSound() { playSound(cupDropAudio); }
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// Cups on the table, in the middle row (not on the table) and on top (neither), as the rows
  /// count them now.
  struct Rows {
    int table = 0, center = 0, up = 0;
  };
  Rows countRows() const;

 private:
  ef::Sequence FreeLastCup();
  bool rowsComplete(const Rows& r) const { return r.table == tableCups && r.center == centerCups && r.up == upCups; }
};

}  // namespace everyfix
