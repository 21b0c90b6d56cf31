/*
 * Derives the tilt afresh from world x on each update, keeping no state: x = 0.5 gives 60 degrees,
 * x = -1 gives 0.
 */
#include "presentation/effects/rotate_based_on_position.h"

#include <algorithm>

namespace everyfix {

float RotateBasedOnPosition::TiltFor(float worldX) {
  return std::clamp(worldX * kDegreesPerUnit, 0.0f, kMaxDegrees);
}

void RotateBasedOnPosition::update() { object().setRotation(TiltFor(object().position().x)); }

EF_REGISTER_COMPONENT(RotateBasedOnPosition);

}  // namespace everyfix
