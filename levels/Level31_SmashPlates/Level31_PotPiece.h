// One piece of a pot: a kinematic body with its collider and picture, a child of its pot. A press
// on it throws a stone at the pressed spot; when the stone lands the whole-pot picture goes (the
// pieces show from then on) and the piece breaks off: onto the layer `layerName`, dynamic, with one
// random push. A piece that has already broken off can be hit again: another stone, another push.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level31_SmashPlates;

class Level31_PotPiece : public ef::Component {
 public:
  EF_COMPONENT(Level31_PotPiece)

  /// Bounds of the push a piece gets when it breaks off, newtons, applied over one physics step.
  static constexpr int kMinForce = 2000, kMaxForce = 2499;

  Level31_SmashPlates* levelController = nullptr;
  /// The physics layer a broken piece moves to (when a layer of that name exists).
  std::string layerName = "Pot";

  void awake() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  /// A random push: a random direction, a force of 2000 to 2499 N, one rigid vibration and the
  /// next smash sound.
  void ApplyRandomForce(ef::Rigidbody* rb);
  /// Onto the broken pieces' layer, if it exists.
  void ChangeLayer();
  /// Breaks off: the layer, a dynamic body, the push.
  void Drop();
  /// The stone thrown at this piece has landed.
  void HitByStone();
  /// Broken off (its body is dynamic).
  bool isBroken() const { return rb_ && rb_->bodyType() == ef::BodyType::Dynamic; }
  ef::Rigidbody* body() const { return rb_; }

 private:
  ef::Rigidbody* rb_ = nullptr;
};

}  // namespace everyfix
