// Tilts its object with its place across the screen: every frame the world rotation becomes
// world x × 120 degrees, held between 0 and 120. Left of the centre line it stands upright; from
// x = 1 onwards it lies at 120°. It owns the rotation: tweens or animators turning the same object
// are overwritten each frame.
#pragma once

#include "engine/component.h"

namespace everyfix {

class RotateBasedOnPosition : public ef::Component {
 public:
  EF_COMPONENT(RotateBasedOnPosition)
  static constexpr float kDegreesPerUnit = 120.0f;
  static constexpr float kMaxDegrees = 120.0f;

  /// Degrees of tilt for a world x.
  static float TiltFor(float worldX);

  void update() override;
};

}  // namespace everyfix
