// One clay pot on a shelf line: every child of the pot object is one of its pieces
// (Level31_PotPiece), and the pot's own sprite shows it whole until the first stone hits it.
// Once at least half of its pieces (the child count halved, rounded down; never fewer than one)
// have broken off, the rest falls apart by itself.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class Level31_PotPiece;

class Level31_Pot : public ef::Component {
 public:
  EF_COMPONENT(Level31_Pot)

  /// Gathered from the children on start.
  std::vector<Level31_PotPiece*> allPieces;
  /// The pot has fallen apart.
  bool allDrop = false;

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// Every frame until it has fallen apart: enough pieces off, and the rest drop.
  void DropCheck();
  /// The sprite of the whole pot (on the pot object), or null.
  ef::SpriteRenderer* wholeSprite() const { return object().getComponent<ef::SpriteRenderer>(); }
  /// Whether a pot of `pieces` children with `broken` of them off falls apart. One piece off is
  /// always needed: halving a single piece gives none, and that pot would fall apart untouched.
  /// A pot without pieces has nothing left standing.
  static bool FallsApart(int pieces, int broken);
};

}  // namespace everyfix
