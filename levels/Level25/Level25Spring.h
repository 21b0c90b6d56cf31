// The coil under the handle of the spring handle level, drawn only: it stretches from its foot
// (its object's origin, in the housing) up to the bottom of the handle, so it squeezes as the ball
// pulls the handle down and stretches back as the handle snaps up.
#pragma once

#include "engine/component.h"
#include "engine/scene.h"

namespace everyfix {

class Level25Spring : public ef::Component {
 public:
  EF_COMPONENT(Level25Spring)

  ef::Object* handle = nullptr;  ///< what the coil holds up
  float handleBelow = 0.06f;     ///< world units from the handle's origin down to its underside
  float restLength = 0.84f;      ///< world units of coil the picture shows at scale 1

  void lateUpdate() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
