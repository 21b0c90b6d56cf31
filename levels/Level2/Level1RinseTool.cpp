/*
 * Runs the spray gun's jet: update() asks whether the gun has moved since the last look, and
 * setSpray() switches particles and hiss together.
 */
#include "levels/Level2/Level1RinseTool.h"

#include "core/level.h"
#include "engine/fields.h"
#include "levels/Level2/Level2ToolTip.h"

namespace everyfix {

void Level1RinseTool::start() {
  Draggable::start();
  watch_.reset(object());
}

void Level1RinseTool::update() {
  // Asked outside the condition below, so the look is taken every frame, held or not.
  const bool moved = watch_.moved(object());
  setSpray(isDragging() && moved);
}

void Level1RinseTool::setSpray(bool on) {
  // Acts on changes only; a steadily moving gun does not restart the particles each frame.
  if (on == spraying_) return;
  spraying_ = on;
  if (on) {
    if (par) par->play();
    if (spraySound && Level::canPlaySounds() && !spraySound->isPlaying()) spraySound->play();
  } else {
    if (par) par->stop();
    if (spraySound) spraySound->stop();
  }
}

void Level1RinseTool::stopAll() {
  setSpray(false);
  if (tip) tip->afterJump();
  Level::stopVibration();
}

void Level1RinseTool::onPointerDown(const ef::PointerEvent& e) {
  EraseTool::onPointerDown(e);
  if (isDragging()) watch_.reset(object());
}

void Level1RinseTool::onPointerUp(const ef::PointerEvent& e) {
  EraseTool::onPointerUp(e);
  // Follows the base's handling of the release, so a jump made there is not taken for movement.
  watch_.reset(object());
  stopAll();
}

void Level1RinseTool::onDisable() {
  EraseTool::onDisable();
  setSpray(false);
}

void Level1RinseTool::fields(ef::FieldVisitor& v) {
  EraseTool::fields(v);
  v.field("par", par);
  v.field("spraySound", spraySound);
  v.field("tip", tip);
}

EF_REGISTER_COMPONENT(Level1RinseTool);

}  // namespace everyfix
