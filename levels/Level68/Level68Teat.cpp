/*
 * Turns one teat's pointer events into a swing, which the Draggable base works out from the
 * settings made in start(), and for id 2 into a pull. Two flags carry a pull from event to event:
 * is_dragable shuts out presses and drags, and is_draging tells the release that the threshold was
 * passed. The release then either swings the teat back or restores its pose and schedules the
 * milk.
 */
#include "levels/Level68/Level68Teat.h"

#include <algorithm>

#include "core/level.h"
#include "engine/fields.h"
#include "levels/Level68/Level68.h"

namespace everyfix {

void Level68Teat::start() {
  Draggable::start();
  initialPoss = object().position();
  initialRot = object().localRotation();
  // A finger right of the centre swings it clockwise; the swing is an angle, both ways.
  angle = ef::DragAngle::FingerRate;
  angleUnit = ef::DragAngleUnit::WorldUnit;
  // With the default 30, a finger 2 units right of x = 0 asks for -60 degrees a second, so a 10
  // degree swing meets its limit in about 0.17 s.
  degreesPerUnit = -teatRotationSpeed;
  rateOriginX = 0;
  clampAngle = true;
  angleMin = initialRot - maxSwing;
  angleMax = initialRot + maxSwing;
  is_allowed_to_return = false;  // the release puts it back itself
}

void Level68Teat::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  swing_.kill();
  Level::vibrate(VibrationType::rigid, true);
  Draggable::onPointerDown(e);
  if (_script) _script->playSound(teatStretchSource);
}

void Level68Teat::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  Draggable::onPointerDrag(e);
  if (id == 2) pullDown(e);
}

void Level68Teat::pullDown(const ef::PointerEvent& e) {
  ef::Object& o = object();
  const ef::Vec2 p = o.position();
  // Down only: never above where the pull has taken it, never below the pull's limit.
  const float lowest = teatPoss ? teatPoss->position().y : p.y;
  // std::clamp needs a low bound no higher than the high one; min() keeps that true even if
  // teatPoss lies above the teat.
  const float y = std::clamp(e.worldPosition.y + offset.y, std::min(lowest, p.y), p.y);
  if (y != p.y) o.setPosition({p.x, y});
  if ((o.position() - initialPoss).length() > pullThreshold) {
    is_draging = true;
    if (milkParticle) milkParticle->play();
    is_dragable = false;  // spent until it is let go
  } else {
    // Undoes a pull short of the threshold, so the next drag event is measured from rest again:
    // 0.06 down snaps back.
    o.setPosition(initialPoss);
  }
}

void Level68Teat::onPointerUp(const ef::PointerEvent& e) {
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  Level::stopVibration();
  if (!is_draging) {
    if (held) swingBack();
    return;
  }
  // The jar as it stands now: this pull's own milk lands later.
  const float fill = milkFillAmount ? milkFillAmount->fillAmount() : 0.0f;
  // With steps of 0.05, each landed before the next release, releases 3, 5 and 21 moo.
  if ((fill == 1.0f || fill == 0.1f || fill == 0.2f) && _script) _script->moo();
  is_dragable = true;
  object().setLocalRotation(initialRot);
  fillingJar();
  is_draging = false;
  object().setPosition(initialPoss);
  if (fill == 1.0f) {
    // Takes back the re-arming done above, so a full jar accepts no further press.
    is_dragable = false;
    if (_script) _script->levelCleared();
  }
}

void Level68Teat::swingBack() {
  if (object().localRotation() == initialRot) return;
  swing_ = ef::tween::localRotate(gameObject(), initialRot, swingBackTime).ease(ef::Ease::OutBack);
}

void Level68Teat::fillingJar() {
  invoke("fillingJar", fillDelay, [this] {
    if (_script) _script->playSound(milkSound);
    // Reads the amount when the milk lands, not at the release, so milk that landed in between is
    // kept.
    if (milkFillAmount) milkFillAmount->setFillAmount(milkFillAmount->fillAmount() + fillStep);
  });
}

void Level68Teat::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("initialPoss", initialPoss);
  v.field("initialRot", initialRot);
  v.field("offset", offset);
  v.field("is_draging", is_draging);
  v.field("teatRotationSpeed", teatRotationSpeed);
  v.field("maxSwing", maxSwing);
  v.field("id", id);
  v.field("milkParticle", milkParticle);
  v.field("milkFillAmount", milkFillAmount);
  v.field("teatPoss", teatPoss);
  v.field("teatStretchSource", teatStretchSource);
  v.field("milkSound", milkSound);
  v.field("pullThreshold", pullThreshold);
  v.field("fillStep", fillStep);
  v.field("fillDelay", fillDelay);
  v.field("swingBackTime", swingBackTime);
}

EF_REGISTER_COMPONENT(Level68Teat);

}  // namespace everyfix
