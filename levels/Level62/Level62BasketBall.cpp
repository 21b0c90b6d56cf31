#include "levels/Level62/Level62BasketBall.h"

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level62/Level62.h"
#include "levels/Level62/Level62Hand.h"

namespace everyfix {

void Level62BasketBall::start() {
  initialPosition = object().position();
  if (rb) rb->setFreezeRotation(true);
}

void Level62BasketBall::update() {
  if (!ballFallPosition || !_script || !_script->ballSpawner) return;
  if (object().position().y >= ballFallPosition->position().y) return;
  object().setPosition(initialPosition);
  object().setRotation(0);
  if (rb) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
    rb->setFreezeRotation(true);
  }
}

void Level62BasketBall::onCollisionEnter(const ef::Collision& c) {
  if (!c.other || !c.other->object().compareTag("Hand")) return;
  if (_script) _script->playSound(ballOnHandSound);
  if (rb) rb->setFreezeRotation(false);
}

void Level62BasketBall::onTriggerEnter(ef::Collider& other) {
  // One basket per ball: a ball that drops through the net and touches the trigger again (or
  // bounces back in) counts nothing more.
  if (scored_ || !other.object().compareTag("Basket")) return;
  scored_ = true;
  if (_script) {
    _script->playSound(ballBucketSound);
    _script->levelCleared();  // first: the ending stops vibrations still running
    _script->ballSpawner = false;
  }
  Level::vibrate(VibrationType::success);
  if (sprite) sprite->sortingOrder = sortingOrderInNet;
  if (basket) {
    for (auto* edge : basket->getComponents<ef::EdgeCollider>()) edge->setTrigger(true);
  }
  levelCompletion();
}

// The ball is drawn over the palm, so it takes presses there first: they belong to the hand.
void Level62BasketBall::onPointerDown(const ef::PointerEvent& e) {
  if (hand && hand->enabled()) hand->onPointerDown(e);
}

void Level62BasketBall::levelCompletion() {
  invoke("levelCompletion", 0.5f, [this] { object().setActive(false); });
}

void Level62BasketBall::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("initialPosition", initialPosition);
  v.field("ballFallPosition", ballFallPosition);
  v.field("basket", basket);
  v.field("rb", rb);
  v.field("sprite", sprite);
  v.field("ballOnHandSound", ballOnHandSound);
  v.field("ballBucketSound", ballBucketSound);
  v.field("hand", hand);
  v.field("sortingOrderInNet", sortingOrderInNet);
}

EF_REGISTER_COMPONENT(Level62BasketBall);

}  // namespace everyfix
