#include "levels/Level9/Level9PointerDown.h"

#include <cmath>

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level9PointerDown::start() {
  level_ = object().getComponentInParent<Level>();
  last_ = object().position();
}

// TODO(kit-drag): use the engine's "has it moved" helper once it lands.
void Level9PointerDown::update() {
  const ef::Vec2 now = object().position();
  const bool moved = std::abs(now.x - last_.x) > moveEpsilon || std::abs(now.y - last_.y) > moveEpsilon;
  last_ = now;
  if (!coverSound) return;
  if (!moved) {
    coverSound->stop();
    return;
  }
  if (!coverSound->isPlaying() && level_) level_->playSound(coverSound);
}

void Level9PointerDown::fields(ef::FieldVisitor& v) {
  v.field("coverSound", coverSound);
  v.field("prevPos", prevPos);
  v.field("moveEpsilon", moveEpsilon);
}

EF_REGISTER_COMPONENT(Level9PointerDown);

}  // namespace everyfix
