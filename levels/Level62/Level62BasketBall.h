// The ball of the basketball flick. It waits on the hand with its spin held; the first touch of
// the hand lets it spin. Below the fall line it comes back to its start, still and unspun (while
// the level still hands out balls). Through the hoop it scores once: the ending starts, the ball
// drops behind the net's front, the rim and net let it fall through and half a second later it
// is gone.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level62;
class Level62Hand;

class Level62BasketBall : public ef::Component {
 public:
  EF_COMPONENT(Level62BasketBall)

  Level62* _script = nullptr;
  ef::Vec2 initialPosition{};
  ef::Object* ballFallPosition = nullptr;  ///< its y is the fall line
  ef::Object* basket = nullptr;            ///< carries the rim and net's edge collider
  ef::Rigidbody* rb = nullptr;
  ef::SpriteRenderer* sprite = nullptr;
  ef::AudioSource* ballOnHandSound = nullptr;
  ef::AudioSource* ballBucketSound = nullptr;
  Level62Hand* hand = nullptr;  ///< a tap on the ball is a tap on the hand it lies on
  int sortingOrderInNet = 1;  ///< the ball's sorting order once it drops through the net

  void start() override;
  void update() override;
  void onCollisionEnter(const ef::Collision& c) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  bool scored() const { return scored_; }
  /// After a basket: waits half a second, then hides the ball.
  void levelCompletion();

 private:
  bool scored_ = false;
};

}  // namespace everyfix
