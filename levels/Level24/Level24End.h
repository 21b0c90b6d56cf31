// The end of the belt: whatever enters this trigger is destroyed (after the physics events of the
// step; the scene defers it).
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level24End : public ef::Component {
 public:
  EF_COMPONENT(Level24End)

  void onTriggerEnter(ef::Collider& other) override;
};

}  // namespace everyfix
