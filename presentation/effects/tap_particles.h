// A small burst wherever the player touches the screen: on every press the object jumps to the
// pointer's world position and its particle system starts over. Nothing happens while the game is
// paused (the pause dialogue also hides the particle's object).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/particles.h"

namespace everyfix {

class TapParticles : public ef::Component {
 public:
  EF_COMPONENT(TapParticles)
  /// The pointer's screen point at the last press (reference pixels, y up). The camera is
  /// orthographic, so no depth is needed to find the world point.
  ef::Vec2 screenPoint{};
  /// Kept for scene files; nothing reads it.
  ef::Vec2 offset{};
  /// The burst; restarted on each press (particles still alive from the last one finish).
  ef::Ref<ef::ParticleSystem> particle;

  void update() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
