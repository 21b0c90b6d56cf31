/*
 * Feeds trigger contacts and drag restarts to the rub watch and turns its answer each frame into
 * foam, sound and vibration. isVibrating is the state they share: startScrub() sets it and
 * StopVibNSound() clears it, so the effects change only when scrubbing begins or ends.
 */
#include "levels/Level7/Level7SpungTool.h"

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level7SpungTool::start() {
  Draggable::start();
  rub_.reset(object());
}

void Level7SpungTool::update() {
  // Looked at before the is_dragable test, so the watch keeps following the sponge even while its
  // answer is ignored.
  const bool scrubbing = rub_.look(object());
  if (!is_dragable) return;
  if (scrubbing) {
    if (!isVibrating) startScrub();
  } else if (isVibrating) {
    StopVibNSound();
  }
}

void Level7SpungTool::startScrub() {
  Level::vibrate(VibrationType::warning, true);
  isVibrating = true;
  if (par) par->play();
  if (spungSound && Level::canPlaySounds() && !spungSound->isPlaying()) spungSound->play();
}

void Level7SpungTool::StopVibNSound() {
  isVibrating = false;
  if (par) par->stop();
  if (spungSound) spungSound->stop();
  Level::stopVibration();
}

void Level7SpungTool::onTriggerExit(ef::Collider& other) {
  rub_.exit(other);
  if (!rub_.touching() && isVibrating) StopVibNSound();
}

void Level7SpungTool::onPointerDown(const ef::PointerEvent& e) {
  EraseTool::onPointerDown(e);
  if (isDragging()) rub_.reset(object());
}

void Level7SpungTool::onPointerUp(const ef::PointerEvent& e) {
  // Read before the base handles the release and ends the drag; without a held sponge there is
  // nothing to restart or stop.
  const bool held = isDragging();
  EraseTool::onPointerUp(e);
  if (!held) return;
  rub_.reset(object());
  if (isVibrating) StopVibNSound();
}

void Level7SpungTool::onDisable() {
  EraseTool::onDisable();
  rub_.clear();
  if (isVibrating) StopVibNSound();
}

void Level7SpungTool::fields(ef::FieldVisitor& v) {
  EraseTool::fields(v);
  v.field("par", par);
  v.field("spungSound", spungSound);
  v.field("isVibrating", isVibrating);
}

EF_REGISTER_COMPONENT(Level7SpungTool);

}  // namespace everyfix
