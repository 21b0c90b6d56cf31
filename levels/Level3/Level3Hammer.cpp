#include "levels/Level3/Level3Hammer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level3/Level3.h"

namespace everyfix {

namespace {
constexpr float kForcePerSpeed = 2.5f;  // force per world unit/s of impact speed
constexpr float kLowestForce = 4;       // softer hits do nothing
constexpr float kHardForce = 7;         // from here: sparks, the ringing strike, the vibration
constexpr float kDrivePerForce = 5;     // local units the nail goes down per unit of force
constexpr double kDriveTime = 0.1;      // seconds
constexpr float kSlideOutX = -1080;     // reference pixels: the stage slides off to the left
constexpr double kSlideOutTime = 2;
}  // namespace

void Level3Hammer::start() {
  if (!rb) rb = object().getComponent<ef::Rigidbody>();
  invoke("DelayForBool", 1.5f, [this] { DelayForBool(); });
}

// 1. Press: the hammer hangs where it is held, from rest.
void Level3Hammer::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  if (rb) {
    rb->setGravityScale(0);
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
  canShakeCamera = false;
}

// 2. Drag: the base closes a fraction of the gap each frame; the hammer stays on the bench and
// takes no momentum from being carried.
void Level3Hammer::moveTowards(ef::Vec2 target) {
  Draggable::moveTowards(target);
  ef::Object& o = object();
  ef::Vec2 p = o.localPosition();
  o.setLocalPosition({std::clamp(p.x, dragMin.x, dragMax.x), std::clamp(p.y, dragMin.y, dragMax.y)});
  if (rb) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
}

// 3. Release: gravity back on, so it falls. A hammer frozen by the win while held still falls.
void Level3Hammer::onPointerUp(const ef::PointerEvent& e) {
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held) return;
  if (rb) rb->setGravityScale(1);
  canShakeCamera = true;
  struck_ = false;
}

void Level3Hammer::onCollisionEnter(const ef::Collision& c) {
  ef::Object* other = c.other ? c.other->gameObject() : nullptr;
  if (!other) return;
  if (other->tag() == "table") {
    // One shake per drop: the flag comes back only with the next release.
    if (canShakeCamera) Level::shakeCamera();
    canShakeCamera = false;
    return;
  }
  canShakeCamera = false;
  if (!isNail(other) || struck_) return;
  struck_ = true;
  PushNail(other, kForcePerSpeed * c.impactSpeed());
}

bool Level3Hammer::isNail(const ef::Object* o) const {
  if (!_script) return false;
  return std::any_of(_script->allNails.begin(), _script->allNails.end(),
                     [o](const ef::SpriteRenderer* s) { return s && s->gameObject() == o; });
}

void Level3Hammer::PushNail(ef::Object* nail, float force) {
  if (!nail || force < kLowestForce) return;
  if (canTurnOffInd && handInd) handInd->setActive(false);
  ef::AudioSource* sound = lowStrikeSound;
  if (force >= kHardForce) {
    if (splash) {
      splash->stop();  // a second hard hit within the burst's life bursts again
      splash->play();
    }
    Level::vibrate(VibrationType::success);
    sound = highStrikeSound;
  }
  if (_script) _script->playSound(sound);
  // A hit that lands while the last one still drives the nail finishes that move first, so every
  // hit counts in full (the newer tween would otherwise take over from a half-way value).
  ef::tween::killAll(nail, true);
  if (auto* collider = nail->getComponent<ef::Collider>(); !collider || !collider->enabled()) return;
  ef::tween::localMoveY(nail, -kDrivePerForce * force, kDriveTime).relative().onComplete([this, nail] {
    if (nailDownPos && nail->localPosition().y <= nailDownPos->localPosition().y) nailIn(nail);
  });
}

// 4. The nail is in: it stays in, flush with the plank, and takes no more hits.
void Level3Hammer::nailIn(ef::Object* nail) {
  auto* collider = nail->getComponent<ef::Collider>();
  if (!collider || !collider->enabled()) return;  // this nail was already counted
  collider->setEnabled(false);
  nail->setPosition({nail->position().x, nailDownPos->position().y});
  if (auto* sprite = nail->getComponent<ef::SpriteRenderer>()) sprite->setEnabled(false);
  if (ef::Object* cap = nail->childCount() > 0 ? nail->child(0) : nullptr) {
    cap->setActive(true);
    if (auto* capSprite = cap->getComponent<ef::SpriteRenderer>()) capSprite->setEnabled(true);
  }
  ++nailCounter;
  ef::logLine("Nail Done");
  finish();
}

// One nail in ends the run; a second one (or a second tween of the same hit) ends nothing more.
void Level3Hammer::finish() {
  if (!_script) return;
  if (Level::isSimple()) {
    is_dragable = false;
    _script->markCleared();
    return;
  }
  if (!_script->markCleared()) return;
  if (nextObj) {
    ef::tween::anchorMoveX(nextObj, kSlideOutX, kSlideOutTime).onComplete([this] { _script->ResetLevel(); });
  } else {
    invoke("ResetLevel", static_cast<float>(kSlideOutTime), [this] { _script->ResetLevel(); });
  }
}

void Level3Hammer::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("splash", splash);
  v.field("rb", rb);
  v.field("nailDownPos", nailDownPos);
  v.field("nailCounter", nailCounter);
  v.field("highStrikeSound", highStrikeSound);
  v.field("lowStrikeSound", lowStrikeSound);
  v.field("handInd", handInd);
  v.field("canTurnOffInd", canTurnOffInd);
  v.field("nextObj", nextObj);
  v.field("canShakeCamera", canShakeCamera);
  v.field("collisionForce", collisionForce);
  v.field("dragMin", dragMin);
  v.field("dragMax", dragMax);
}

EF_REGISTER_COMPONENT(Level3Hammer);

}  // namespace everyfix
