// One flame, on the flame picture (the first child of the window's object tagged "Fire", whose
// scale is the flame's size and whose collider the jet meets). The picture flickers for ever:
// up to `maxScale`, down to `minScale` while fading to `minAlpha`, back to `maxAlpha`. Its
// crackle plays from the start (through the sound setting).
//
// Regrowth: once the jet leaves, the flame object grows by 0.02 on each axis, then waits a random
// pause between `minFireTime` and `maxFireTime`, and again, while its y scale is at most 0.98 and
// `isResizeFire` holds. One loop a flame: leaving it again while it grows keeps the running loop,
// and the jet coming back stops it.
//
// Traps:
//  - The loop belongs to this component: it ends with the flame when the flame is put out.
//  - `out()` is set the moment the flame is put out, before its object goes at the end of the
//    frame, so an exit or a stay later in the same frame finds it out and leaves it alone.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"

namespace everyfix {

class Level36Fire : public ef::Component {
 public:
  EF_COMPONENT(Level36Fire)
  static constexpr float kGrowStep = 0.02f;   ///< scale added per regrowth step
  static constexpr float kFullScale = 0.98f;  ///< no more growing above this y scale

  float flickerSpeed = 0.5f;  ///< seconds of one flicker phase ÷ 0.5
  ef::Vec2 maxScale{1.1f, 1.1f}, minScale{0.9f, 0.9f};
  float minAlpha = 0.8f, maxAlpha = 1.0f;
  ef::AudioSource* fireSound = nullptr;
  float minFireTime = 0.3f, maxFireTime = 0.6f;  ///< seconds between regrowth steps
  bool isResizeFire = true;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The endless flicker of the picture.
  ef::Sequence Flicker();
  /// The regrowth loop of the flame object `fire`.
  ef::Sequence ResizingFire(ef::Object* fire);

  /// The flame object: the picture's parent.
  ef::Object* flameObject() const { return object().parent(); }
  /// The jet left: growing is allowed again, and regrowth runs (one loop at a time).
  void regrow();
  /// The jet is on it: no growing, the loop stops.
  void holdBack();
  bool regrowing() const { return regrowth_.running(); }
  /// Put out: growing stops for good; its crackle stops.
  void putOut();
  bool out() const { return out_; }

 private:
  ef::SequenceHandle regrowth_;
  bool out_ = false;
};

}  // namespace everyfix
