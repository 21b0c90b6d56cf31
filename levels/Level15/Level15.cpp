#include "levels/Level15/Level15.h"

#include <algorithm>
#include <string>

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/store.h"

namespace everyfix {

namespace {
// Balls landed since the game started; the splash puts it back to 0.
constexpr const char* kGlassBallCountKey = "GlassBallCount";
// Below this swipe length (reference pixels) the swipe has no direction.
constexpr float kNoDirection = 0.00001f;
}  // namespace

void Level15::start() {
  if (!isSimple()) placeScenario();
  refreshCounter();
}

// Scenario play: the ball on one of its two spots, the glass on one of the two that go with it,
// the ball's picture from the design cycle.
void Level15::placeScenario() {
  ef::Random& rng = ef::Engine::current().random();
  const bool second = rng.range(0, 98) % 2 == 1;
  const bool other = rng.range(0, 98) % 2 == 1;
  ef::Object* ballSpot = second ? ball_2 : ball_1;
  ef::Object* glassSpot = second ? (other ? glass_22 : glass_21) : (other ? glass_12 : glass_11);
  if (ball && ballSpot) ball->setPosition(ballSpot->position());
  if (glass && glassSpot) {
    glass->setPosition(glassSpot->position());
    glass->setRotation(glassSpot->rotation());
  }
  const int design = nextDesign(static_cast<int>(allBalls.size()));
  if (ballRen && design >= 0) ballRen->setSprite(allBalls[design]);
}

void Level15::refreshCounter() {
  if (counterText) counterText->setText(counterLabel(ef::Prefs::getInt(kGlassBallCountKey, 0)));
}

std::string Level15::counterLabel(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool Level15::ballRests() const {
  return hasCollidedWithFloor && objectRigidbody && objectRigidbody->object().activeInHierarchy() &&
         objectRigidbody->velocity().length() < restingThreshold;
}

// The first touch, polled: its start is kept only if the ball rests at that moment, and the
// throw happens only if the ball still rests when the finger lifts. A touch that starts on a
// button of the interface is the interface's.
void Level15::update() {
  const ef::TouchPhase phase = ef::Input::touchPhase();
  if (phase == ef::TouchPhase::Began) {
    startAtRest_ = ballRests() && !ef::Input::isPointerOverInterface();
    if (startAtRest_) startPos = ef::Input::pointerPosition();
  } else if (phase == ef::TouchPhase::Ended) {
    const bool throwIt = startAtRest_ && ballRests();
    startAtRest_ = false;
    if (!throwIt) return;
    endPos = ef::Input::pointerPosition();
    Swipe();
  }
}

ef::Vec2 Level15::impulseFor(ef::Vec2 d) const {
  const float length = d.length();
  if (length <= kNoDirection) return {};
  const float force = std::clamp(length * swipeForceMultiplier, minSwipeForce, maxSwipeForce);
  return d * (force / length);
}

void Level15::Swipe() {
  if (isLevelCleared || !objectRigidbody) return;
  const ef::Vec2 j = impulseFor(endPos - startPos);
  if (j != ef::Vec2{}) objectRigidbody->addForce(j, ef::ForceMode::Impulse);
  playSound(throwSound);
}

void Level15::BallCollided(const ef::Collider& other) {
  if (&other == floorCollider) hasCollidedWithFloor = true;
}

void Level15::BallLanded() {
  if (isLevelCompleted || isLevelCleared) return;
  isLevelCompleted = true;
  levelCleared();
}

void Level15::levelCleared() {
  playSound(ballInCupSound);
  ef::Prefs::setInt(kGlassBallCountKey, ef::Prefs::getInt(kGlassBallCountKey, 0) + 1);
  refreshCounter();
  if (!isSimple()) {
    if (markCleared()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
    return;
  }
  ++counter;
  if (counter == 1) {
    // The second setup takes over: a fresh ball, resting, and its own glass.
    if (ball2) {
      if (auto* rb = ball2->getComponent<ef::Rigidbody>()) objectRigidbody = rb;
    }
    if (ball) ball->setActive(false);
    if (glass) glass->setActive(false);
    if (ball2) ball2->setActive(true);
    if (glass2) glass2->setActive(true);
    startAtRest_ = false;  // a touch running across the swap throws nothing
    isLevelCompleted = false;
    return;
  }
  markCleared();
}

void Level15::ResetLevel() { ResetLevelWithAd(); }

void Level15::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("ball", ball);
  v.field("ball2", ball2);
  v.field("glass", glass);
  v.field("glass2", glass2);
  v.field("objectRigidbody", objectRigidbody);
  v.field("floorCollider", floorCollider);
  v.field("hasCollidedWithFloor", hasCollidedWithFloor);
  v.field("minSwipeForce", minSwipeForce);
  v.field("maxSwipeForce", maxSwipeForce);
  v.field("swipeForceMultiplier", swipeForceMultiplier);
  v.field("restingThreshold", restingThreshold);
  v.field("maxSwipeDistance", maxSwipeDistance);
  v.field("startPos", startPos);
  v.field("endPos", endPos);
  v.field("isLevelCompleted", isLevelCompleted);
  v.field("counter", counter);
  v.field("ballBounceSounds", ballBounceSounds);
  v.field("ballInCupSound", ballInCupSound);
  v.field("throwSound", throwSound);
  v.field("ball_1", ball_1);
  v.field("ball_2", ball_2);
  v.field("glass_11", glass_11);
  v.field("glass_12", glass_12);
  v.field("glass_21", glass_21);
  v.field("glass_22", glass_22);
  v.field("ballRen", ballRen);
  ef::spriteListField(v, "allBalls", allBalls);
  v.field("counterText", counterText);
  v.field("ballPos", ballPos);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level15);

}  // namespace everyfix
