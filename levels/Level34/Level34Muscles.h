// A muscle picture that throbs (a vein on the strained forehead and neck).
#pragma once

#include "engine/component.h"

namespace everyfix {

/// Throbs: up to kPulse times its size in kPulseTime seconds and back, without end.
class Level34Muscles : public ef::Component {
 public:
  EF_COMPONENT(Level34Muscles)
  static constexpr float kPulse = 1.2f;
  static constexpr double kPulseTime = 0.12;  ///< seconds each way

  void start() override;
};

}  // namespace everyfix
