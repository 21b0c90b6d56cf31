// A kernel on the cob: a sprite, a capsule collider and a first child that shows it plucked.
// Held, it follows the finger, trembling (a rotation shake restarted every step) and creaking
// until it is loose; while it is no farther from its place than its break threshold it snaps
// back there. Past the threshold it comes loose: the cob wiggles, its plucked picture shows on
// top, the creak stops and it pops once. Let go loose, it counts as plucked and drops to
// `minYposs`'s height in 0.8 to 1.5 s, then is gone.
//
// The break threshold is drawn between `minBreak` and `maxBreak` once per grab, so one pull
// either takes the kernel or does not, and pulling farther always does. A plucked kernel takes
// the finger no more: one that is falling cannot be caught and counted again.
#pragma once

#include "engine/component.h"
#include "engine/tween.h"

namespace everyfix {

class Level52;

class Level52Corn : public ef::Component {
 public:
  EF_COMPONENT(Level52Corn)

  Level52* _script = nullptr;
  ef::Vec2 offset{};       ///< pointer − kernel at the press, world units
  ef::Vec2 initialPoss{};  ///< its place on the cob, world units
  bool isDragging = false;  ///< it has come loose
  ef::Object* minYposs = nullptr;  ///< its world y is where a plucked kernel falls to
  bool hasPlayedSound = false;
  float minBreak = 0.1f, maxBreak = 0.21f;  ///< world units: the break threshold's range
  float minFallTime = 0.8f, maxFallTime = 1.5f;  ///< seconds
  float shakeTime = 0.5f, shakeStrength = 10;   ///< the tremble: seconds, degrees
  int looseSortingOrder = 50;

  /// This grab's break threshold (world units).
  float breakThreshold() const { return threshold_; }
  /// True once it was let go loose (it falls, then is gone).
  bool plucked() const { return plucked_; }
  /// Switches the capsule collider (locked kernels take no press).
  void setTouchable(bool on);

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void comeLoose();
  bool held_ = false;
  bool plucked_ = false;
  float threshold_ = 0.21f;
  float rest_ = 0;  // resting rotation, degrees
  ef::Tween shake_;
};

}  // namespace everyfix
