/*
 * Ties the drum's animation, the rolling sound and the looping vibration to one flag, rolling_,
 * which setRolling() alone changes. update() decides the flag each frame from the move watch,
 * while the release, disabling and finish() force it off. Drag steps go through the base class
 * first and then ask the level for the win.
 */
#include "levels/Level53/Level53RollerHandle.h"

#include "engine/animator.h"
#include "engine/fields.h"
#include "levels/Level53/Level53.h"
#include "levels/Level53/Level53Roller.h"

namespace everyfix {

void Level53RollerHandle::start() {
  Draggable::start();
  watch_.reset(object());
  // Set directly, because rolling_ is already false here and setRolling(false) would return
  // without touching the animator.
  if (roller && roller->anim) roller->anim->setSpeed(0);
}

void Level53RollerHandle::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level53RollerHandle::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDrag(e);
  if (_script) _script->CheckCleared();
}

void Level53RollerHandle::onPointerUp(const ef::PointerEvent& e) {
  if (is_dragable) setRolling(false);
  Draggable::onPointerUp(e);
}

void Level53RollerHandle::update() {
  // One look a frame, held or not, so the first held frame compares with where it was.
  const bool moved = watch_.moved(object());
  setRolling(is_dragable && isDragging() && moved);
}

void Level53RollerHandle::onDisable() { setRolling(false); }

void Level53RollerHandle::finish() {
  if (isLevelCleared) return;
  isLevelCleared = true;
  setRolling(false);
  is_dragable = false;
  // setRolling(false) returns early when the roller was already still, so the vibration is stopped
  // here in either case.
  Level::stopVibration();
}

void Level53RollerHandle::setRolling(bool on) {
  // Only a change gets past this line. Without it every moving frame would start the vibration
  // loop again and every still frame would stop the sound again.
  if (on == rolling_) return;
  rolling_ = on;
  if (roller && roller->anim) roller->anim->setSpeed(on ? kRollingSpeed : 0);
  if (on) {
    Level::vibrate(VibrationType::rigid, true);
    if (RollerSound && !RollerSound->isPlaying() && _script) _script->playSound(RollerSound);
    return;
  }
  Level::stopVibration();
  if (RollerSound) RollerSound->stop();
}

void Level53RollerHandle::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("roller", roller);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("isLevelCleared", isLevelCleared);
  v.field("RollerSound", RollerSound);
}

EF_REGISTER_COMPONENT(Level53RollerHandle);

}  // namespace everyfix
