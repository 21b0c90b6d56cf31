#include "levels/Level46/Level46Shaver.h"

#include "core/level.h"
#include "engine/fields.h"
#include "engine/scene.h"

namespace everyfix {

void Level46Shaver::start() {
  Draggable::start();
  level_ = object().getComponentInParent<Level>();
  if (Shaver) rest_ = Shaver->localPosition();
  if (ShaverClip) ShaverClip->setEnabled(false);
  watch_.reset(object());
  // The eyes look over to the far point and back, for as long as the level lasts.
  if (sheepEyes && sheepPoss) {
    const ef::Object* frame = sheepEyes->parent();
    const float far = frame ? frame->inverseTransformPoint(sheepPoss->position()).x : sheepPoss->position().x;
    ef::tween::localMoveX(sheepEyes, far, 1).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
  }
}

void Level46Shaver::onPointerDown(const ef::PointerEvent& e) {
  if (trimmerSound) trimmerSound->setEnabled(true);
  if (!is_dragable) return;
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level46Shaver::onPointerUp(const ef::PointerEvent& e) {
  setRunning(false);
  Level::stopVibration();
  if (trimmerSound) trimmerSound->setEnabled(false);
  if (ShaverClip) ShaverClip->setEnabled(false);
  Draggable::onPointerUp(e);
}

void Level46Shaver::update() {
  // One look a frame, held or not, so the first held frame compares with where it was.
  const bool moved = watch_.moved(object());
  setRunning(isDragging() && moved);
  // One short shake after another while the motor runs, each from the body's rest.
  if (running_ && !shake_.isActive()) shake();
}

void Level46Shaver::onDisable() { setRunning(false); }

void Level46Shaver::setRunning(bool on) {
  if (on == running_) return;
  running_ = on;
  if (ShaverClip) ShaverClip->setEnabled(on);
  if (on) {
    Level::vibrate(VibrationType::rigid, true);
    if (trimmerSound && trimmerSound->enabled() && !trimmerSound->isPlaying() && level_) level_->playSound(trimmerSound);
    return;
  }
  Level::stopVibration();
  if (trimmerSound) trimmerSound->stop();
  stopShake();
}

void Level46Shaver::shake() {
  if (!Shaver) return;
  stopShake();
  shake_ = ef::tween::shakePosition(Shaver, shakeTime, shakeStrength, shakeVibrato, 90, true);
}

void Level46Shaver::stopShake() {
  shake_.kill();
  if (Shaver) Shaver->setLocalPosition(rest_);
}

void Level46Shaver::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("sheepEyes", sheepEyes);
  v.field("sheepPoss", sheepPoss);
  v.field("Shaver", Shaver);
  v.field("ShaverClip", ShaverClip);
  v.field("trimmerSound", trimmerSound);
  v.field("shakeStrength", shakeStrength);
  v.field("shakeTime", shakeTime);
  v.field("shakeVibrato", shakeVibrato);
}

EF_REGISTER_COMPONENT(Level46Shaver);

}  // namespace everyfix
