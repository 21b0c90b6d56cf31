// The small rod's line: a tap on its lure casts it, the line swinging to the side of the tap and
// running out to about twice the tapped distance, then reeling slowly back to its rest length.
// The line hangs from its object's origin; its collider (the lure's) follows the tip.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level56FishingRod : public ef::Component {
 public:
  EF_COMPONENT(Level56FishingRod)

  /// The line: it carries the box collider at its tip (and this component).
  ef::Object* FishingRod = nullptr;
  /// The tiled line picture; its height is the line length. It is centred on its own object,
  /// which is kept half-way down the line.
  ef::SpriteRenderer* lineSprite = nullptr;
  /// Drawn at the tip (the lure); optional.
  ef::Object* tip = nullptr;

  /// World point of the last tap, the line's position then, and the distance between them.
  ef::Vec2 offset{};
  ef::Vec2 rodPos{};
  float distance = 0;
  /// The line is running out.
  bool istap = false;

  /// The cast runs out to this multiple of the tapped distance.
  static constexpr float kReach = 2.05f;
  /// Length change per frame at 60 frames a second, world units: out, and back in.
  static constexpr float kCastStep = 0.1f;
  static constexpr float kReelStep = 0.05f;
  /// The line's length at rest, world units.
  static constexpr float kRestLength = 2.8f;
  /// Swing per world unit of the tap's x, degrees.
  static constexpr float kSwing = 10.0f;

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  float length() const { return lineSprite ? lineSprite->size.y : 0; }

 private:
  void setLength(float h);
};

}  // namespace everyfix
