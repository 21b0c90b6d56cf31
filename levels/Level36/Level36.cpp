/*
 * Wakes every third window for a visit and starts the ending on request. `start()` darkens all
 * windows, draws a remainder and collects the matching ones in `curFireWindows`. `count` goes back
 * to zero with that list, because the ending compares `count` with its size.
 */
#include "levels/Level36/Level36.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

void Level36::start() { ResetWindow(); }

// Both bounds can be drawn: two windows clamp 1 to 1, giving 0 or 1; none clamps −1 to 0.
int Level36::pickRemainder(int windowCount, ef::Random& random) {
  // Remainder r picks window r first: with fewer than three windows only 0..n−1 pick any.
  const int highest = std::clamp(windowCount - 1, 0, 2);
  return random.range(0, highest);
}

void Level36::ResetWindow() {
  ResetDesignEvent(1);
  for (ef::Object* w : fireWindows)
    if (w) w->setActive(false);
  curFireWindows.clear();
  const int n = static_cast<int>(fireWindows.size());
  const int r = pickRemainder(n, ef::Engine::current().random());
  // Eight windows with r = 2 light indices 2 and 5. An empty slot is not listed.
  for (int i = 0; i < n; ++i) {
    if (i % 3 != r || !fireWindows[static_cast<size_t>(i)]) continue;
    fireWindows[static_cast<size_t>(i)]->setActive(true);
    curFireWindows.push_back(fireWindows[static_cast<size_t>(i)]);
  }
  count = 0;
  isDragWaterGun = true;
}

void Level36::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level36::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("count", count);
  v.field("isDragWaterGun", isDragWaterGun);
  v.field("waterSpray", waterSpray);
  v.field("waterGunSound", waterGunSound);
  v.field("fireWindows", fireWindows);
  v.field("curFireWindows", curFireWindows);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level36);

}  // namespace everyfix
