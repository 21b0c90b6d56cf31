#include "levels/level58/level58.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/level58/Level58Balloons.h"

namespace everyfix {

void level58::awake() {
  // The other arrangement's balloons stay parked, the one standing ready among them too.
  for (Level58Balloons* b : isSimple() ? balloons : simpleballoons)
    if (b) b->gameObject()->setActive(false);
  if (!balloonSpawner || !balloonSpawner->pool.empty()) return;
  for (Level58Balloons* b : pool())
    if (b) balloonSpawner->pool.push_back(b->gameObject());
}

void level58::start() {
  // One design. Reported once a run: a report at every pass of the stream would flood the
  // analytics for as long as the toy is played.
  if (!isSimple()) ResetDesignEvent(1);
  for (Level58Balloons* b : pool())
    if (b && b->gameObject()->activeSelf()) b->SpawnFromHere();
}

void level58::levelCleared() {
  isWin = true;
  if (balloonSpawner) balloonSpawner->stop();
  markCleared();
}

void level58::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("simpleballoons", simpleballoons);
  v.field("balloons", balloons);
  v.field("counter", counter);
  v.field("balloonSpawner", balloonSpawner);
  v.field("isWin", isWin);
}

EF_REGISTER_LEVEL(level58);

}  // namespace everyfix
