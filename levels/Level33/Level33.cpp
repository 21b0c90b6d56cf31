#include "levels/Level33/Level33.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level33/Level33Bulb.h"

namespace everyfix {

void Level33::awake() {
  if (bulbSpawner && bulbSpawner->pool.empty())
    for (Level33Bulb* b : bulbs)
      if (b) bulbSpawner->pool.push_back(b->gameObject());
}

void Level33::start() {
  // One design. Reported once a run: the spawn loop passes every second or two, and a report
  // per pass would flood the analytics for as long as the toy is played.
  if (!isSimple()) ResetDesignEvent(1);
  for (Level33Bulb* b : bulbs)
    if (b && b->gameObject()->activeSelf()) b->SpawnFromHere();
}

void Level33::BulbBroken(Level33Bulb& bulb) {
  if (isSimple() && ClearsAt(counter, endLevelLimit)) {
    bulb.isFreeToEndSpawn = false;
    markCleared();  // once: later breaks find the run ended
  }
  ++counter;
}

void Level33::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("bulbSpawner", bulbSpawner);
  v.field("bulbs", bulbs);
  v.field("counter", counter);
  ef::spriteField(v, "simpleBulb", simpleBulb);
  v.field("endLevelLimit", endLevelLimit);
}

EF_REGISTER_LEVEL(Level33);

}  // namespace everyfix
