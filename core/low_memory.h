// Answers the platform's low-memory warning: pictures nothing holds any more are dropped from the
// texture store, and "LowMemory" is reported to both analytics services. The game goes on; what
// is still on screen keeps its textures.
#pragma once

#include "engine/component.h"
#include "engine/services.h"

namespace everyfix {

class LowMemory : public ef::Component {
 public:
  EF_COMPONENT(LowMemory)

  void OnLowMemory();

  void awake() override;
  void onDestroy() override;

  /// Pictures the last warning dropped (for the log and tests).
  int lastUnloaded() const { return lastUnloaded_; }

 private:
  ef::LowMemorySignal::Subscription subscription_;
  int lastUnloaded_ = 0;
};

}  // namespace everyfix
