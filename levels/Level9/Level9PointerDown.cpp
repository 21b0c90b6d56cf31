/*
 * Starts the rustle through the parent level when the watched point moves, and stops it when the
 * point rests.
 */
#include "levels/Level9/Level9PointerDown.h"

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level9PointerDown::start() {
  level_ = object().getComponentInParent<Level>();
  watch_.reset(object());
}

void Level9PointerDown::update() {
  const bool moved = watch_.moved(object());
  if (!coverSound) return;
  if (!moved) {
    coverSound->stop();
    return;
  }
  // Only a silent source is started, so a continuing move does not restart the loop every frame.
  if (!coverSound->isPlaying() && level_) level_->playSound(coverSound);
}

void Level9PointerDown::fields(ef::FieldVisitor& v) {
  v.field("coverSound", coverSound);
  v.field("prevPos", prevPos);
}

EF_REGISTER_COMPONENT(Level9PointerDown);

}  // namespace everyfix
