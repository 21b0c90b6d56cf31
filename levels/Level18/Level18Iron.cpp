/*
 * Adds sounds and the sole plate to the erasing tool's drag. A press that really starts a drag
 * shows the plate, its release hides it, and update() runs the steam sound from the movement seen
 * between frames.
 */
#include "levels/Level18/Level18Iron.h"

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level18Iron::start() {
  Draggable::start();
  watch_.reset(object());
}

void Level18Iron::update() {
  if (!steamBg) {
    watch_.moved(object());
    return;
  }
  // moved() stands first so that the watch looks every frame, even while the iron is not held.
  if (watch_.moved(object()) && isDragging() && is_dragable) {
    if (!steamBg->isPlaying() && Level::canPlaySounds()) steamBg->play();
  } else {
    steamBg->stop();
  }
}

void Level18Iron::onPointerDown(const ef::PointerEvent& e) {
  EraseTool::onPointerDown(e);
  // The base class decides whether the press takes hold; a refused one ends here.
  if (!isDragging()) return;
  watch_.reset(object());
  if (ironPickSound && Level::canPlaySounds()) ironPickSound->play();
  if (childCollider) childCollider->setActive(true);
}

void Level18Iron::onPointerUp(const ef::PointerEvent& e) {
  // Has to be read before the base class handles the release, which ends the drag.
  const bool held = isDragging();
  EraseTool::onPointerUp(e);
  if (!held) return;
  watch_.reset(object());
  if (steamBg) steamBg->stop();
  if (ironReleaseSound && Level::canPlaySounds()) ironReleaseSound->play();
  if (childCollider) childCollider->setActive(false);  // the plate's buzz stops with it
}

void Level18Iron::onDisable() {
  EraseTool::onDisable();
  if (steamBg) steamBg->stop();
}

void Level18Iron::fields(ef::FieldVisitor& v) {
  EraseTool::fields(v);
  v.field("childCollider", childCollider);
  v.field("ironPickSound", ironPickSound);
  v.field("ironReleaseSound", ironReleaseSound);
  v.field("steamBg", steamBg);
}

EF_REGISTER_COMPONENT(Level18Iron);

}  // namespace everyfix
