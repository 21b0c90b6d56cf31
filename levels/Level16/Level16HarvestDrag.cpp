/*
 * Steers the mower and ties its animators and engine sound to actual motion, not to the press.
 * While held, moveTowards turns the mower, then lets the base class move it; update asks the move
 * watch whether the pose changed and hands the answer to setRunning. A mower moved by a tween, as
 * on the drive back, therefore runs as well.
 */
#include "levels/Level16/Level16HarvestDrag.h"

#include <algorithm>
#include <cmath>

#include "core/level.h"
#include "engine/animator.h"
#include "engine/fields.h"

namespace everyfix {

namespace {
constexpr float kDegPerRad = 57.29577951308232f;

void enable(ef::Object* o, bool on) {
  if (auto* anim = o ? o->getComponent<ef::Animator>() : nullptr)
    if (anim->enabled() != on) anim->setEnabled(on);
}
}  // namespace

void Level16HarvestDrag::start() {
  Draggable::start();
  level_ = object().getComponentInParent<Level>();
  startPos = object().position();
  watch_ = ef::MoveWatch(ef::MoveWatch::kPositionEpsilon, turnEpsilonDeg);
  watch_.reset(object());
  setRunning(false);
}

void Level16HarvestDrag::onPointerDown(const ef::PointerEvent& e) {
  // A refused press leaves `isPointerDown` false, which also keeps moveTowards from acting.
  if (!is_dragable) return;
  isPointerDown = true;
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level16HarvestDrag::onPointerUp(const ef::PointerEvent& e) {
  isPointerDown = false;
  Draggable::onPointerUp(e);
}

void Level16HarvestDrag::moveTowards(ef::Vec2 target) {
  if (!isPointerDown) return;  // the win lets go of the mower under the finger
  const ef::Vec2 gap = target - currentPosition();
  // Angle 0 faces right, so a gap of (0, -2) gives -90, straight down. The gap is measured before
  // the base class closes part of it.
  if (gap.length() > turnEpsilon) object().setRotation(std::atan2(gap.y, gap.x) * kDegPerRad);
  Draggable::moveTowards(target);
}

void Level16HarvestDrag::update() {
  moving_ = watch_.moved(object());
  setRunning(moving_);
}

void Level16HarvestDrag::setRunning(bool running) {
  enable(tyres, running);
  enable(fan, running);
  if (!machineSound) return;
  if (!running) {
    machineSound->stop();
    return;
  }
  // This is reached on every moving frame; the isPlaying check keeps a running engine sound from
  // being started again.
  if (!machineSound->isPlaying() && level_) level_->playSound(machineSound);
}

void Level16HarvestDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("tyres", tyres);
  v.field("fan", fan);
  v.field("isPointerDown", isPointerDown);
  v.field("rotSpeed", rotSpeed);
  v.field("screenPoint", screenPoint);
  v.field("old_position", old_position);
  v.field("old_scale", old_scale);
  v.field("offset", offset);
  v.field("machineSound", machineSound);
  v.field("startPos", startPos);
  v.field("turnEpsilon", turnEpsilon);
  v.field("turnEpsilonDeg", turnEpsilonDeg);
}

EF_REGISTER_COMPONENT(Level16HarvestDrag);

}  // namespace everyfix
