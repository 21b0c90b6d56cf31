/*
 * Every frame until allDrop is set, the pot counts its broken pieces against its child count. At
 * the threshold it raises allDrop, the flag the level's win check reads, and drops the pieces
 * still attached.
 */
#include "levels/Level31_SmashPlates/Level31_Pot.h"

#include <algorithm>

#include "engine/fields.h"
#include "levels/Level31_SmashPlates/Level31_PotPiece.h"

namespace everyfix {

void Level31_Pot::start() {
  allPieces.clear();
  for (ef::Object* child : object().children())
    if (auto* piece = child->getComponent<Level31_PotPiece>()) allPieces.push_back(piece);
}

void Level31_Pot::update() {
  if (!allDrop) DropCheck();
}

bool Level31_Pot::FallsApart(int pieces, int broken) {
  if (pieces <= 0) return true;
  return broken >= std::max(1, pieces / 2);
}

void Level31_Pot::DropCheck() {
  int broken = 0;
  for (Level31_PotPiece* piece : allPieces)
    if (piece && piece->isBroken()) ++broken;
  // The threshold comes from the child count, not from allPieces, so children without a piece
  // component raise it too.
  if (!FallsApart(object().childCount(), broken)) return;
  allDrop = true;
  for (Level31_PotPiece* piece : allPieces)
    if (piece && !piece->isBroken()) piece->Drop();
}

void Level31_Pot::fields(ef::FieldVisitor& v) {
  v.field("allPieces", allPieces);
  v.field("allDrop", allDrop);
}

EF_REGISTER_COMPONENT(Level31_Pot);

}  // namespace everyfix
