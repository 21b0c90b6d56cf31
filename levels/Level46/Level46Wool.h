// One tuft of wool on the sheep (tag "Whool", a box collider): how often the shaver's head
// touched it. A cut tuft's collider is off, so it is touched, and counted, once.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level46Wool : public ef::Component {
 public:
  EF_COMPONENT(Level46Wool)
  int count = 0;

  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
