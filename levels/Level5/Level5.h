// The biscuit pieces: a round biscuit on a plate, cracked into pieces around a star pressed into
// its middle. The player taps pieces to break them off, one at a time, each with a puff of
// crumbs. Breaking `rightPiecesToClear` (24) right pieces clears the level; breaking a wrong one
// (the star) ends the attempt: every piece goes dead and the level starts over `resetDelay` (1 s)
// later, in either arrangement, without the fail dialogue. One design.
//
// Which piece a press lands on is decided by the pieces' own outlines: each carries a polygon
// collider with its real, concave outline (the engine splits it into convex parts), so a press in
// the notch between two tips of the star breaks the biscuit piece there, not the star whose box
// covers that point.
//
// Traps:
//  - The run ends once (the level's latch): the last right piece and anything after it cannot
//    start a second ending, and a wrong piece after the win (or a second wrong one) does nothing.
//  - A piece is broken when its collider goes off, so it can never be broken twice.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/particles.h"

namespace everyfix {

class Level5 : public Level {
 public:
  EF_COMPONENT(Level5)

  std::vector<ef::Object*> allPieces;   ///< every piece (each with a PolygonCollider and a Level5Piece)
  int counter = 0;                      ///< right pieces broken so far
  ef::ParticleSystem* biscuitPar = nullptr;  ///< the crumbs, moved to each broken piece
  std::vector<ef::AudioSource*> correctSound;  ///< two crunches, one at random per right piece
  ef::AudioSource* wrongSound = nullptr;
  int rightPiecesToClear = 24;          ///< the level clears when `counter` reaches it
  float resetDelay = 1.0f;              ///< seconds from the end of an attempt to the restart

  /// A piece was broken off: counts a right one (and clears the level with the last), or ends the
  /// attempt on a wrong one.
  void OnClickPiece(bool isCorrectPiece);
  /// Main sequence: the completion sequence. Scenario play: the level starts over after
  /// `resetDelay`.
  void ShowLevelCompleteDialogue() override;
  /// Main sequence: the failure sequence. Scenario play: the level starts over after
  /// `resetDelay`. The level's own input never calls it.
  void ShowLevelFailDialogue() override;
  void ResetLevel() { ResetLevelWithAd(); }
  /// Moves the crumbs to `where` (world) and plays them.
  void crumbsAt(ef::Vec2 where);

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void allCollidersOff();
  void restartLater();
};

}  // namespace everyfix
