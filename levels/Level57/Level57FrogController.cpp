#include "levels/Level57/Level57FrogController.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "levels/Level57/Level57.h"

namespace everyfix {

void Level57FrogController::start() {
  setTongueHeight(0);
  if (openMouth) openMouth->setActive(false);
  // Idle: breathing and glancing, for as long as the frog lives.
  if (frogBody) {
    const float breath = ef::Engine::current().random().range(0.5f, 1.0f);
    ef::tween::scaleY(frogBody, breathScaleY, breath).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
  }
  if (frogEye1 && eyePos)
    ef::tween::moveX(frogEye1, eyePos->position().x, 1.0).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
  if (frogEye2 && eyePos2)
    ef::tween::moveX(frogEye2, eyePos2->position().x, 1.0).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
}

void Level57FrogController::onPointerDown(const ef::PointerEvent& e) { shoot(e.worldPosition); }

bool Level57FrogController::ready() const {
  const ef::BoxCollider* box = tapArea();
  return !out_ && (!box || box->enabled());
}

void Level57FrogController::shoot(ef::Vec2 worldPoint) {
  if (!ready()) return;
  // 1. A jolt; no new shot until the tongue is back.
  Level::vibrate(VibrationType::rigid);
  if (ef::BoxCollider* box = tapArea()) box->setEnabled(false);
  isTap = true;
  out_ = true;
  // 2. Where to.
  offset = worldPoint;
  froPos = frogMouth ? frogMouth->position() : object().position();
  distance = (offset - froPos).length();
  // 3. Mouth open.
  if (frogMouth)
    if (auto* closed = frogMouth->getComponent<ef::SpriteRenderer>()) closed->setEnabled(false);
  if (openMouth) openMouth->setActive(true);
  // 4. Aim by the tap's side of the screen.
  if (tongue) tongue->setRotation(worldPoint.x * anglePerUnit);
}

void Level57FrogController::update() { tongueMovement(); }

void Level57FrogController::tongueMovement() {
  const float h = tongueHeight();
  const float target = reach * distance;
  if (isTap) {
    if (h <= target) {
      if (_script && _script->tongueSound && !_script->tongueSound->isPlaying()) _script->playSound(_script->tongueSound);
      setTongueHeight(h + tongueStep);
    }
    if (tongueHeight() > target) isTap = false;
    return;
  }
  if (h > 0) {
    if (_script && _script->FlyDigestSound && !_script->FlyDigestSound->isPlaying())
      _script->playSound(_script->FlyDigestSound);
    setTongueHeight(h - tongueStep);
  }
  // At most, not below: a shot of a single step comes back to exactly 0 and must end too.
  if (out_ && tongueHeight() <= 0) tongueHome();
}

void Level57FrogController::tongueHome() {
  out_ = false;
  if (_script) _script->col = 0;
  if (frogMouth)
    if (auto* closed = frogMouth->getComponent<ef::SpriteRenderer>()) closed->setEnabled(true);
  if (openMouth) openMouth->setActive(false);
  if (ef::BoxCollider* box = tapArea()) box->setEnabled(true);
  setTongueHeight(0);
}

void Level57FrogController::setTongueHeight(float h) {
  if (!tongueStrip) return;
  tongueStrip->size.y = h;
  // The strip grows from the mouth: its centre sits half way up.
  tongueStrip->object().setLocalPosition({0, h * 0.5f});
  if (tongueTip) {
    tongueTip->setLocalPosition({0, h});
    tongueTip->setActive(h > 0);  // at rest it would show as a pink dot on the smile
  }
  // The trigger rides at the tip, one tongue unit long.
  if (tongue)
    if (auto* box = tongue->getComponent<ef::BoxCollider>()) box->setOffset({0, h - 0.5f});
}

ef::BoxCollider* Level57FrogController::tapArea() const { return object().getComponent<ef::BoxCollider>(); }

void Level57FrogController::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("frogMouth", frogMouth);
  v.field("openMouth", openMouth);
  v.field("tongue", tongue);
  v.field("tongueStrip", tongueStrip);
  v.field("tongueTip", tongueTip);
  v.field("offset", offset);
  v.field("froPos", froPos);
  v.field("distance", distance);
  v.field("isTap", isTap);
  v.field("tongueStep", tongueStep);
  v.field("reach", reach);
  v.field("anglePerUnit", anglePerUnit);
  v.field("frogBody", frogBody);
  v.field("frogEye1", frogEye1);
  v.field("frogEye2", frogEye2);
  v.field("eyePos", eyePos);
  v.field("eyePos2", eyePos2);
  v.field("breathScaleY", breathScaleY);
}

EF_REGISTER_COMPONENT(Level57FrogController);

}  // namespace everyfix
