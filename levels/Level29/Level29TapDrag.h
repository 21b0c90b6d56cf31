// The grip on the tap's handwheel. Held, it follows the finger sideways exactly (its height never
// changes), within the reach of the wheel (the template's band); let go, it jumps back where it was
// taken. `DragSpeed` is kept for the scene data; the grip is placed, not smoothed.
//
// Every frame it tells the tap whether it is being pushed the effective way: right while the tap
// is open, left while it is closed. A move that way keeps the tap turning and restarts a grace of
// 0.5 that runs down at twice the frame time (so a quarter of a second); once it has run out, the
// tap stops turning.
#pragma once

#include "engine/drag.h"

namespace everyfix {

class Level29Tap;

class Level29TapDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level29TapDrag)
  /// Sideways moves smaller than this (world units) are no move.
  static constexpr float kMoveEpsilon = 1e-4f;

  Level29Tap* tap = nullptr;
  ef::Vec2 lastPos{};      ///< world position at the last move the effective way
  float minTimeToOff = 0;  ///< the grace left after that move

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  /// Placed on the target's x at once.
  void moveTowards(ef::Vec2 target) override;
};

}  // namespace everyfix
