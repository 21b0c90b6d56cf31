#include "levels/Level22/Level22.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

void Level22::onEnable() {
  // Once per visit, and only in scenario play: a true random height, not the design cycle.
  if (isSimple() || placed_) return;
  placed_ = true;
  if (wall && ef::Engine::hasCurrent()) {
    const ef::Vec2 at = wall->anchoredPosition();
    wall->setAnchoredPosition({at.x, ef::Engine::current().random().range(wallMinY, wallMaxY)});
  }
  ResetDesignEvent(1);
}

void Level22::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level22::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("wall", wall);
  v.field("wallMinY", wallMinY);
  v.field("wallMaxY", wallMaxY);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level22);

}  // namespace everyfix
