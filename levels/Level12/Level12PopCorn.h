// One corn kernel: an interface element with a body held still (gravity 0) and a circle the size
// of its popcorn. Child 0 is the kernel picture, child 1 the popcorn picture, starting small.
// The first press pops it: it takes no more presses, goes to the "popcorn" layer and falls, its
// popcorn bounces up to full size, and it is drawn above the kernels still waiting.
//
// Trap: falling popcorn is drawn over the kernels it passes, and its circle would take a press
// meant for the kernel beneath. A press on popped corn goes to the waiting kernel under the
// finger, if there is one.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level12;

class Level12PopCorn : public ef::Component {
 public:
  EF_COMPONENT(Level12PopCorn)

  Level12* _script = nullptr;
  bool hasReleased = false;  ///< popped

  /// Pops the kernel (nothing when it has popped already).
  void pop();
  void onPointerDown(const ef::PointerEvent& e) override;
  /// Presses on the kernel's picture reach it as interface events.
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
