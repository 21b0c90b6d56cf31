// One bottle on the belt (tagged "bottle"; its box covers the neck and cap, where the opener
// strikes). Opened, its cap leaves it for the belt's container, spins and jumps away, and is gone
// when the jump lands; the bottle fizzes.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/particles.h"

namespace everyfix {

class Level24;

class Level24Bottle : public ef::Component {
 public:
  EF_COMPONENT(Level24Bottle)

  Level24* _script = nullptr;
  ef::Object* cap = nullptr;
  ef::ParticleSystem* bubblesPar = nullptr;  ///< the fizz
  bool isOpen = false;
  ef::Vec2 capJump{-4, -10};  ///< where the cap lands, from where it was (world units)
  float capJumpPower = 8;     ///< the jump's height, world units
  float capJumpTime = 1.5f;   ///< seconds

  /// Opens the bottle (see above); in scenario play restarts the level when the pacing flag is up.
  void RemoveCap();

  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
