// One weight ring on the barbell, dragged by placement (it sits exactly under the finger, plus the
// grip). Within `deadZone` (0.1 world units) of its place on the bar it stays put, exactly there;
// pulled further it is off the bar. Let go off the bar, it spins and falls to the floor in
// `fallTime` seconds and is gone; let go on its place, it stays.
//
// Only a ring whose collider is on can be pressed: the outermost one still on its side. A ring
// that was pulled off takes no press again (its collider goes off and it is no longer draggable),
// so it can never be counted twice.
#pragma once

#include "engine/drag.h"

namespace everyfix {

class Level34;

class Level34WeightRing : public ef::Draggable {
 public:
  EF_COMPONENT(Level34WeightRing)
  static constexpr int kLeftId = 1;

  Level34WeightRing() {
    DragSpeed = 1;
    deadZone = 0.1f;
    deadZoneLatch = false;
    is_allowed_to_return = false;
  }

  Level34* _script = nullptr;
  int id = 0;                  ///< 1: a left ring; anything else: a right one
  ef::Vec2 initialPoss{};      ///< world position at start
  bool is_draging = false;     ///< held more than the dead zone away from its place
  float minTravelTime = 0.6f, maxTravelTime = 1.0f;  ///< seconds of the spin while it falls
  float fallTime = 1.0f;       ///< seconds to the floor

  bool isLeftRing() const { return id == kLeftId; }
  /// Pulled off: spins to a random angle and falls to world y `floorY`, then is gone.
  void fall(float floorY);
  /// Pulled off and on its way down (or gone).
  bool fallen() const { return fallen_; }

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool fallen_ = false;
};

}  // namespace everyfix
