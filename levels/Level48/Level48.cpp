#include "levels/Level48/Level48.h"

#include "core/level_registry.h"

namespace everyfix {

void Level48::start() {
  if (!isSimple()) ResetDesignEvent(1);
}

// Only the main sequence ends: markCleared() runs its completion sequence.
void Level48::levelCleared() { markCleared(); }

EF_REGISTER_LEVEL(Level48);

}  // namespace everyfix
