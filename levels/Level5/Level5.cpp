#include "levels/Level5/Level5.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

namespace everyfix {

void Level5::start() {
  if (!isSimple()) ResetDesignEvent(1);  // one design only
}

void Level5::crumbsAt(ef::Vec2 where) {
  if (!biscuitPar) return;
  biscuitPar->object().setPosition(where);
  biscuitPar->stop();  // a burst still running starts again at the new piece
  biscuitPar->play();
}

void Level5::OnClickPiece(bool isCorrectPiece) {
  if (ended()) return;
  if (!isCorrectPiece) {
    endOnce();
    playSound(wrongSound);
    allCollidersOff();
    restartLater();  // both arrangements: the attempt is over, no dialogue
    return;
  }
  ++counter;
  if (counter >= rightPiecesToClear) {
    allCollidersOff();
    // Main sequence: markCleared runs the completion (ShowLevelCompleteDialogue). Scenario play
    // only records the success there; the restart is ours.
    if (markCleared() && !isSimple()) ShowLevelCompleteDialogue();
  }
  // The crunch sounds for the last piece too.
  if (!correctSound.empty() && canPlaySounds()) {
    const int pick = ef::Engine::current().random().range(0, static_cast<int>(correctSound.size()) - 1);
    playSound(correctSound[static_cast<size_t>(pick)]);
  }
}

void Level5::ShowLevelCompleteDialogue() {
  if (isSimple()) {
    Level::ShowLevelCompleteDialogue();
    return;
  }
  isLevelCleared = true;
  restartLater();
}

void Level5::ShowLevelFailDialogue() {
  if (isSimple()) {
    Level::ShowLevelFailDialogue();
    return;
  }
  isLevelFailed = true;
  restartLater();
}

void Level5::restartLater() { invoke("ResetLevel", resetDelay, [this] { ResetLevel(); }); }

void Level5::allCollidersOff() {
  for (ef::Object* piece : allPieces)
    if (piece)
      for (ef::Collider* c : piece->getComponents<ef::Collider>()) c->setEnabled(false);
}

void Level5::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("allPieces", allPieces);
  v.field("counter", counter);
  v.field("biscuitPar", biscuitPar);
  v.field("correctSound", correctSound);
  v.field("wrongSound", wrongSound);
  v.field("rightPiecesToClear", rightPiecesToClear);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level5);

}  // namespace everyfix
