// Turns its object with sideways finger movement: pressed, every frame the object turns about the
// axis into the screen by (pointer x − last pointer x) × `rotationSpeed` × frame time degrees, a
// finger moving right turning it clockwise; released, it stands upright again. Pointer x is in
// reference pixels, so the rate is per pixel, not per world unit.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace everyfix {

class Level11;

class Level11TissueRotate : public ef::Component {
 public:
  EF_COMPONENT(Level11TissueRotate)

  Level11* _script = nullptr;
  float rotationSpeed = 1.0f;  ///< degrees per reference pixel per second of finger travel
  ef::Vec2 initialPosition{};  ///< the pointer's screen point last frame
  bool isRotating = false;
  bool inRange = false;

  void onPointerDown(const ef::PointerEvent& e) override;
  void update() override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
