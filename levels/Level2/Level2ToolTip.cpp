/*
 * Turns rub_'s per-frame answer into start and stop calls. The trigger callbacks keep rub_'s
 * contact up to date, update() asks it once a frame whether the tip is rubbing, and isVibrating
 * remembers the last state, so startVib() and StopVib() run only on a change.
 */
#include "levels/Level2/Level2ToolTip.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

void Level2ToolTip::start() { rub_.reset(object()); }

void Level2ToolTip::update() {
  if (rub_.look(object())) {
    if (!isVibrating) startVib();
  } else if (isVibrating) {
    StopVib();
  }
}

void Level2ToolTip::startVib() {
  Level::vibrate(VibrationType::rigid, true);
  if (hoseSound && Level::canPlaySounds()) hoseSound->play();
  // Set even when the sound is muted, so the vibration still gets its stop.
  isVibrating = true;
  ef::logLine("Vib Started");
}

void Level2ToolTip::StopVib() {
  isVibrating = false;
  if (hoseSound) hoseSound->stop();
  Level::stopVibration();
  ef::logLine("Vib Stop");
}

void Level2ToolTip::afterJump() {
  rub_.reset(object());
  if (isVibrating) StopVib();
}

void Level2ToolTip::onTriggerExit(ef::Collider& other) {
  rub_.exit(other);
  if (!rub_.touching() && isVibrating) StopVib();
}

void Level2ToolTip::onDisable() {
  rub_.clear();
  if (isVibrating) StopVib();
}

void Level2ToolTip::fields(ef::FieldVisitor& v) {
  v.field("hoseSound", hoseSound);
  v.field("isVibrating", isVibrating);
}

EF_REGISTER_COMPONENT(Level2ToolTip);

}  // namespace everyfix
