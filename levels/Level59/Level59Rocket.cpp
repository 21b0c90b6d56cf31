/*
 * Turns the touch of the cross into a landing, and passes presses on the rocket to its controller.
 * The trigger callback latches landed_, clears is_dragable so the controller gives up the engine,
 * makes the body kinematic and starts the RocketLanding sequence. From then on the sequence alone
 * moves the object, frame by frame, and its last tweens run legDone, which reports the level
 * cleared again.
 */
#include "levels/Level59/Level59Rocket.h"

#include <algorithm>

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "levels/Level59/Level59.h"
#include "levels/Level59/Level59RocketController.h"

namespace everyfix {

void Level59Rocket::onPointerDown(const ef::PointerEvent& e) {
  if (controller) controller->onPointerDown(e);
}

void Level59Rocket::onPointerUp(const ef::PointerEvent& e) {
  if (controller) controller->onPointerUp(e);
}

void Level59Rocket::onCollisionEnter(const ef::Collision& c) {
  if (!c.other || !c.other->object().compareTag("TopWall")) return;
  // Contacts are counted, so touching two tagged colliders and leaving one (1, 2, 1) keeps the
  // spin held; only the drop to 0 in onCollisionExit frees it.
  if (topWallContacts_++ == 0 && rb && !landed_) rb->setFreezeRotation(true);
}

void Level59Rocket::onCollisionExit(const ef::Collision& c) {
  if (!c.other || !c.other->object().compareTag("TopWall") || topWallContacts_ == 0) return;
  if (--topWallContacts_ == 0 && rb) rb->setFreezeRotation(false);
}

void Level59Rocket::onTriggerEnter(ef::Collider& other) {
  if (landed_ || !other.object().compareTag("XMark")) return;
  landed_ = true;
  if (_script) {
    _script->is_dragable = false;
    _script->levelCleared();  // first: the ending stops the engine's buzz
  }
  Level::vibrate(VibrationType::rigid);
  if (_script) {
    _script->playSound(rocketLanding);
    if (rocketFall && Level::canPlaySounds()) rocketFall->playDelayed(1.2f);
  }
  if (rb) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
    rb->setGravityScale(0);
    // Out of the physics' hands: nothing it touches can hold it off the spot any more.
    rb->setBodyType(ef::BodyType::Kinematic);
  }
  startSequence(RocketLanding());
}

ef::Vec2 Level59Rocket::approachStep(ef::Vec2 at, ef::Vec2 to, float dt, float minSpeed) {
  const ef::Vec2 gap = to - at;
  const float dist = gap.length();
  // The larger of a dt share of the gap and minSpeed × dt. With dt 0.02 and minSpeed 0.4, a gap of
  // 5 gives 0.1 against 0.008; once the gap is under 0.4 the floor wins.
  const float step = std::max(std::clamp(dt, 0.0f, 1.0f) * dist, minSpeed * std::max(dt, 0.0f));
  // Returning the target itself makes the arrival exact, and leaving on a zero gap avoids a
  // division by zero below.
  if (dist <= 0 || step >= dist) return to;
  return at + gap * (step / dist);
}

ef::Sequence Level59Rocket::RocketLanding() {
  if (rocketLandingPosition) {
    while ((rocketLandingPosition->position() - object().position()).length() > landingCloseEnough) {
      object().setPosition(approachStep(object().position(), rocketLandingPosition->position(),
                                        ef::Time::deltaTime(), minApproachSpeed));
      co_await ef::nextFrame();
    }
    object().setPosition(rocketLandingPosition->position());
  }
  object().setRotation(0);
  onSpot_ = true;
  if (botomPart) co_await ef::tween::localMove(botomPart, botomPartPos, 0.5).finished();
  for (ef::Object* w : wings) {
    // The sequence doesn't wait for the legs: each tween's completion carries on by itself, so
    // legDone runs once per non-null entry in wings.
    if (w) ef::tween::scaleX(w, 1.5f, 0.5).onComplete([this] { legDone(); });
  }
}

// Each leg's end plants the flag again, with its sound.
void Level59Rocket::legDone() {
  if (Level::canPlaySounds() && rocketFall) rocketFall->stop();
  if (_script) _script->playSound(flagSound);
  if (!flag) return;
  ef::tween::localMove(flag, flagPoss, 0.5).onComplete([this] {
    if (_script) _script->levelCleared();
  });
}

void Level59Rocket::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("controller", controller);
  v.field("rocketLandingPosition", rocketLandingPosition);
  v.field("rb", rb);
  v.field("wings", wings);
  v.field("flag", flag);
  v.field("flagPoss", flagPoss);
  v.field("botomPart", botomPart);
  v.field("botomPartPos", botomPartPos);
  v.field("rocketFall", rocketFall);
  v.field("rocketLanding", rocketLanding);
  v.field("flagSound", flagSound);
  v.field("landingCloseEnough", landingCloseEnough);
  v.field("minApproachSpeed", minApproachSpeed);
}

EF_REGISTER_COMPONENT(Level59Rocket);

}  // namespace everyfix
