/*
 * Each frame, update() combines the drag state, the watch's answer and a physics query at
 * burnPoint into one on/off request. setSizzle() acts only when that request differs from
 * sizzling_, so the loop is not restarted while the torch keeps moving. Release, disabling and the
 * level's ending meet in stopAll(), which also puts the flame out.
 */
#include "levels/FireTool/Level4FireTool.h"

#include "core/level.h"
#include "engine/fields.h"
#include "engine/physics.h"

namespace everyfix {

void Level4FireTool::start() {
  Draggable::start();
  watch_.reset(object());
}

bool Level4FireTool::overBoard() const {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics || !burnPoint) return false;
  for (ef::Collider* c : physics->overlapPoint(burnPoint->position()))
    if (c->gameObject() && c->gameObject()->name() == "collider") return true;
  return false;
}

void Level4FireTool::update() {
  // Asked outside the && chain, so the watch is consulted on frames without a drag too.
  const bool moved = watch_.moved(object());
  setSizzle(isDragging() && is_dragable && moved && overBoard());
}

void Level4FireTool::setSizzle(bool on) {
  if (on == sizzling_) return;
  sizzling_ = on;
  if (!burnSound) return;
  // sizzling_ follows the movement even with sounds off; the setting decides only whether playback
  // starts.
  if (on && Level::canPlaySounds()) burnSound->play();
  else if (!on) burnSound->stop();
}

void Level4FireTool::stopAll() {
  if (flame) flame->stop();
  setSizzle(false);
}

void Level4FireTool::onPointerDown(const ef::PointerEvent& e) {
  EraseTool::onPointerDown(e);
  if (!isDragging()) return;
  watch_.reset(object());
  if (flame) flame->play();
  if (igniteSound && Level::canPlaySounds()) igniteSound->play();
}

void Level4FireTool::onPointerUp(const ef::PointerEvent& e) {
  EraseTool::onPointerUp(e);
  watch_.reset(object());
  stopAll();
}

void Level4FireTool::onDisable() {
  EraseTool::onDisable();
  stopAll();
}

void Level4FireTool::fields(ef::FieldVisitor& v) {
  EraseTool::fields(v);
  v.field("flame", flame);
  v.field("burnPoint", burnPoint);
  v.field("igniteSound", igniteSound);
  v.field("burnSound", burnSound);
}

EF_REGISTER_COMPONENT(Level4FireTool);

}  // namespace everyfix
