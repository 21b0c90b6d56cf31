#include "levels/Level54/Level54.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level54/Level54Balls.h"

namespace everyfix {

void Level54::start() {
  if (!isSimple()) ResetDesignEvent(1);  // one design
}

bool Level54::CheckWin() {
  if (isLevelCleared || !allowDraging) return false;
  if (greenBallCount != ballsToWin || redBallCount != ballsToWin) return false;
  allowDraging = false;
  // A ball still in the finger drops where it is.
  for (Level54Balls* b : balls)
    if (b) b->letGo();
  levelCleared();
  return true;
}

// Main sequence: the completion sequence at once. Scenario play: the success is recorded and the
// bowl is heaped again `resetDelay` later.
void Level54::levelCleared() {
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level54::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("greenBallCount", greenBallCount);
  v.field("redBallCount", redBallCount);
  v.field("ballSpeed", ballSpeed);
  v.field("ballPickSound", ballPickSound);
  v.field("ballDropSound", ballDropSound);
  v.field("allowDraging", allowDraging);
  v.field("ballsToWin", ballsToWin);
  v.field("resetDelay", resetDelay);
  v.field("balls", balls);
}

EF_REGISTER_LEVEL(Level54);

}  // namespace everyfix
