// A repeating pulse on a button or a picture: grow by a tenth, shrink back, again and again.
//
// With `consider_own_scale` a pulse grows from the object's current scale s to s × 1.1 over `time`
// seconds, after `delayTime`, and shrinks back to the scale it had at start (`org_scale_value`)
// over `time`; then `delayTime` swaps 0 ↔ 0.5, so every second pulse waits half a second first.
// Without it the pulse runs between 1.1 and 1 with no pause. Eases are the tween default.
//
// Traps:
//  - Stop_Animation kills every tween on the object, not only the pulse.
//  - Stop_Animation puts the scale back to 1 (not to `org_scale_value`), and only the first time:
//    later stops leave the scale alone, because `hasRestoredSize` stays set.
//  - Only x and y scale: the world is flat.
//  - A `time` of 0 or less does not pulse at all (logged): a pulse of no length shows nothing.
#pragma once

#include "engine/component.h"
#include "engine/tween.h"

namespace everyfix {

class PopEffect : public ef::Component {
 public:
  EF_COMPONENT(PopEffect)
  float time = 1.0f;             ///< seconds of each half of a pulse
  bool consider_own_scale = false;
  bool autoAnimate = false;      ///< pulse from the start
  float org_scale_value = 1.0f;  ///< the object's x scale at start
  float delayTime = 0;           ///< seconds before the next pulse (swapped 0 ↔ 0.5 each pulse)
  bool hasRestoredSize = false;

  /// Starts pulsing (a pulse already running is replaced, so two never fight over the scale).
  void Start_Animation();
  /// Stops the object's tweens; the first time, the scale goes back to 1.
  void Stop_Animation();
  /// True while a pulse (or its pause) is running.
  bool isAnimating() const { return pulse_.isActive(); }

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void pulse();
  ef::Tween pulse_;
};

}  // namespace everyfix
