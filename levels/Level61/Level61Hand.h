// The hand with the racket: a drag along x only, closing racketSpeed of the gap to the finger a
// frame, between the x of minX and maxX. Each drag step (every frame the finger is down, moved or
// not) first lets the waiting ball fall, then tilts the hand and nudges the ball by where the
// hand is: right of leftOffset it leans left and the ball is pushed left, left of rightOffset it
// leans right and the ball is pushed right, in between it straightens and the ball drifts left.
// Each nudge is a random 0.5..1.5 N·s per second of holding.
#pragma once

#include "engine/drag.h"

namespace everyfix {

class Level61;
class Level61Ball;

class Level61Hand : public ef::Draggable {
 public:
  EF_COMPONENT(Level61Hand)

  Level61* _script = nullptr;
  ef::Vec2 initialPoss{};           ///< the hand's position at the press
  ef::Object* minX = nullptr;       ///< its x bounds the hand on the left
  ef::Object* maxX = nullptr;       ///< and on the right
  float racketSpeed = 0.25f;        ///< fraction of the gap to the finger closed a frame, 0..1
  float racketSpeed2 = 2;           ///< tilt rate: fraction of the way a second
  float handRotationLeft = 12;      ///< degrees: the lean right of leftOffset
  float handRotationRight = -12;    ///< degrees: the lean left of rightOffset
  ef::Object* leftOffset = nullptr;
  ef::Object* rightOffset = nullptr;
  ef::Object* ball = nullptr;

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

  /// The zone of hand x `x`: -1 left of rightOffset (lean right, push right), 1 right of
  /// leftOffset (lean left, push left), 0 in between.
  int zoneOf(float x) const;

 private:
  void nudge(float dt);
  bool buzzing_ = false;
};

}  // namespace everyfix
