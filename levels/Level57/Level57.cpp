#include "levels/Level57/Level57.h"

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level57::start() {
  // 1. A single design.
  if (!isSimple()) ResetDesignEvent(1);
  // 2. The flies buzz for as long as they are hungry for company.
  playSound(FliesSound);
}

bool Level57::catchFly(ef::Object* fly) {
  // One fly per shot: the tongue counts everything it touches, only the first is eaten.
  if (col++ != 0) return false;
  playSound(FlyHitSound);
  if (fly) {
    fly->setActive(false);
    // Eaten flies go to the back of the swarm, so the first fly in it is always one still flying
    // (what the solutions and the hint point at).
    fly->setAsLastSibling();
  }
  if (++flyCounter == fliesToWin) {
    if (FliesSound) FliesSound->stop();
    Level::vibrate(VibrationType::success);
    levelCleared();
  }
  return true;
}

void Level57::levelCleared() {
  if (isSimple()) {
    // markCleared() starts the completion sequence itself.
    invoke("ShowLevelCompleteDialogue", completeDelay, [this] { markCleared(); });
  } else if (markCleared()) {
    invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
  }
}

void Level57::ResetLevel() { ResetLevelWithAd(); }

void Level57::ShowLevelCompleteDialogue() { Level::ShowLevelCompleteDialogue(); }

void Level57::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("flyCounter", flyCounter);
  v.field("col", col);
  v.field("fliesToWin", fliesToWin);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
  v.field("FliesSound", FliesSound);
  v.field("FlyHitSound", FlyHitSound);
  v.field("FlyDigestSound", FlyDigestSound);
  v.field("tongueSound", tongueSound);
}

EF_REGISTER_LEVEL(Level57);

}  // namespace everyfix
