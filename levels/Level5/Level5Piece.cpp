/*
 * Turns a press on a piece into a single report to the level, after the piece has taken itself out
 * of play.
 */
#include "levels/Level5/Level5Piece.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level5/Level5.h"

namespace everyfix {

void Level5Piece::onPointerDown(const ef::PointerEvent&) {
  if (broken_ || !_script || _script->ended()) return;
  // Set before the level is called, so no later press gets past the check above.
  broken_ = true;
  for (ef::Collider* c : object().getComponents<ef::Collider>()) c->setEnabled(false);
  if (picture) picture->setActive(false);
  _script->crumbsAt(object().position());
  _script->OnClickPiece(isCorrect);
}

void Level5Piece::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("isCorrect", isCorrect);
  v.field("picture", picture);
}

EF_REGISTER_COMPONENT(Level5Piece);

}  // namespace everyfix
