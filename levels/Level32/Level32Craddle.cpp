/*
 * Turns finger drags into torque on the hinged cradle and counts its passes through the star's
 * trigger. The intro must finish first: introDone_ holds back both pushes and counting while the
 * clip moves the body. After that, pointer events keep the press state, drags add impulses, and
 * trigger entries raise count until fallAsleep stops the input, swaps the crying visuals and
 * sounds for the sleeping ones, and hands over to the level.
 */
#include "levels/Level32/Level32Craddle.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/time.h"
#include "levels/Level32/Level32.h"

namespace everyfix {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The result is one degree in radians, signed: x = -2 gives about +0.0175, x = 3 about -0.0175,
// and exactly 0 gives no push.
float Level32Craddle::DirectionFor(float x) { return x < 0 ? kPi / 180 : x > 0 ? -kPi / 180 : 0; }

void Level32Craddle::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const auto& path : cradleSound) clips_.push_back(audio->clips().load(path));
}

void Level32Craddle::start() {
  if (!rb) rb = object().getComponent<ef::Rigidbody>();
  ef::Random& rng = ef::Engine::current().random();
  if (babyMouth) {
    // Mouth and sign each draw their own duration, so they need not pulse in step.
    ef::tween::scale(babyMouth, ef::Vec2{0.3f, 0.3f}, rng.range(0.5f, 0.8f)).loops(-1, ef::Loop::Yoyo);
  }
  // This endless tween is kept in a member so that fallAsleep can kill it.
  if (cryingSign) tween = ef::tween::scale(cryingSign, 0.0f, rng.range(0.5f, 0.8f)).loops(-1, ef::Loop::Yoyo);
  if (sleepSign) sleepSign->setActive(false);
  if (_script) _script->playSound(babyCryingSource);
  startSequence(intro());
}

// The starting swing: the clip turns the kinematic cradle about its hinge, then the physics has it
// from the pose the clip ends on, at rest.
ef::Sequence Level32Craddle::intro() {
  auto* animator = object().getComponent<ef::Animator>();
  if (rb) rb->setBodyType(ef::BodyType::Kinematic);
  if (animator) animator->setEnabled(true);
  co_await ef::wait(introTime);
  if (animator) animator->setEnabled(false);
  if (rb) {
    // The body turns dynamic only once the animator is off, so that clip and physics do not both
    // drive it.
    rb->setBodyType(ef::BodyType::Dynamic);
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
  introDone_ = true;
}

void Level32Craddle::onPointerDown(const ef::PointerEvent&) {
  pressed_ = true;
  // Side 0 matches neither push direction, so the first effective drag of every press creaks.
  pushSide_ = 0;
}

void Level32Craddle::onPointerDrag(const ef::PointerEvent& e) {
  if (!pressed_ || !isTaping || !introDone_ || !rb) return;
  const float direction = DirectionFor(e.worldPosition.x);
  if (direction == 0) return;
  const int side = direction > 0 ? -1 : 1;
  // Drags that stay on one side add torque silently; crossing to the other half creaks again.
  if (side != pushSide_) creak();
  pushSide_ = side;
  // Multiplying by the inertia cancels the body's resistance to turning, so the change in spin
  // does not depend on its mass or shape. The frame time scales each push to the length of the
  // frame.
  rb->addTorque(tourqueAmount * direction * rb->inertia() * rotationSpeed * ef::Time::deltaTime(), ef::ForceMode::Impulse);
}

void Level32Craddle::onPointerUp(const ef::PointerEvent&) {
  pressed_ = false;
  pushSide_ = 0;
}

void Level32Craddle::creak() {
  if (!cradleSource || !_script) return;
  // The test keeps the upper index from becoming -1; with no clips loaded the source plays with
  // the clip it already has.
  if (!clips_.empty())
    cradleSource->setClip(clips_[ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1)]);
  _script->playSound(cradleSource);
}

void Level32Craddle::onTriggerEnter(ef::Collider& other) {
  // Passes made during the intro swing do not count, and the limit keeps fallAsleep from running
  // again as the cradle swings on.
  if (other.object().tag() != "cradle" || !introDone_ || count >= kPassesToSleep) return;
  ++count;
  if (count == kPassesToSleep) fallAsleep();
}

void Level32Craddle::fallAsleep() {
  if (babyCryingSource) babyCryingSource->stop();
  if (_script) {
    _script->playSound(babySleep);
    _script->playSound(babyLullabay);
  }
  isTaping = false;
  if (sleepSign) {
    sleepSign->setActive(true);
    if (auto* art = sleepSign->getComponent<ef::SpriteRenderer>()) {
      ef::Color c = art->color();
      // Alpha goes to zero first, so the one-second fade starts from invisible.
      c.a = 0;
      art->setColor(c);
      ef::tween::fade(art, 1, 1.0);
    }
    // Each loop rises for two seconds to the end marker's height, then jumps back to the start.
    if (sleepSignEnd) ef::tween::moveY(sleepSign, sleepSignEnd->position().y, 2.0).loops(-1, ef::Loop::Restart);
  }
  if (cryingFace) cryingFace->object().setActive(false);
  if (happyFace) happyFace->object().setActive(true);
  tween.kill();
  if (babyMouth) babyMouth->setActive(false);
  if (cryingSign) cryingSign->setActive(false);
  if (_script) _script->levelCleared();
}

void Level32Craddle::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("tourqueAmount", tourqueAmount);
  v.field("rotationSpeed", rotationSpeed);
  v.field("cryingSign", cryingSign);
  v.field("babyMouth", babyMouth);
  v.field("sleepSign", sleepSign);
  v.field("sleepSignEnd", sleepSignEnd);
  v.field("count", count);
  v.field("cryingFace", cryingFace);
  v.field("happyFace", happyFace);
  v.field("isTaping", isTaping);
  v.field("cradleSound", cradleSound);
  v.field("cradleSource", cradleSource);
  v.field("babySleep", babySleep);
  v.field("babyLullabay", babyLullabay);
  v.field("babyCryingSource", babyCryingSource);
  v.field("introTime", introTime);
}

EF_REGISTER_COMPONENT(Level32Craddle);

}  // namespace everyfix
