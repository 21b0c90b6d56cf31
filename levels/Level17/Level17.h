// Coconut tree. A palm on a beach with its coconuts under the leaves. The player pulls a coconut
// away from its place: a short pull snaps back when let go, but past 0.25 units it comes loose
// and falls, bouncing off the sand and the coconuts already down. When every coconut the tree is
// to give has been picked, the level is solved. Scenario play shows three trees in turn, with 5,
// 9 and 11 coconuts.
//
// The coconuts to pick are never more than the tree on show holds: a tree with fewer would leave
// the level unsolvable, so the count is cut to the tree's (with a log line) at the start.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/scene.h"

namespace everyfix {

class Level17 : public Level {
 public:
  EF_COMPONENT(Level17)

  int counter = 0;    ///< coconuts picked
  int maxFruits = 5;  ///< coconuts to pick (the simple arrangement's tree holds 5)
  ef::AudioSource* bgSound = nullptr;   ///< the beach, looping
  std::vector<ef::Object*> differentTrees;  ///< one tree per design, each with its coconuts
  float resetDelay = 2;  ///< scenario play: seconds from the last pick to the restart

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Scenario play: shows the next tree and sets the count it gives (5, 9, 11).
  void ChangeFruits();
  /// A coconut came loose: counts it and solves the level at maxFruits.
  void CoconutRemoved();
  void levelCleared();
  void ResetLevel();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// The coconuts to pick for design `r`: 5, 9, then 11 for any later tree.
  static int FruitsOf(int design);
  /// Coconuts still hanging on the tree on show (under the level when no tree is listed).
  int fruitsOnShow() const;
  /// Cuts maxFruits to what the tree on show still holds plus those picked, so the level can
  /// always be solved (logs when it cuts).
  void fitToTree();
};

}  // namespace everyfix
