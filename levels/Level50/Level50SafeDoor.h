// Marks the safe's door (the part the door animation swings open). It has no behaviour.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level50SafeDoor : public ef::Component {
 public:
  EF_COMPONENT(Level50SafeDoor)
};

}  // namespace everyfix
