// The cooling pad: an interface element that follows the finger exactly (its anchored position
// moves by the pointer's movement) and stays wherever it is let go. The moment its trigger
// touches the forehead spot (an object named "BandagePos"), even in the middle of a drag, it
// snaps: it stops taking the finger, slides onto the spot in 0.5 s and, 0.25 s after the touch,
// starts the level's ending.
//
// Traps:
//  - Only the first touch snaps; the pad no longer drags after it, so a finger still moving does
//    not pull it off the forehead.
//  - The template bands the pad (clampX/clampY, anchored reference pixels) below the top bar: let
//    go under the bar it could no longer be picked up again.
#pragma once

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/drag.h"

namespace everyfix {

class Level70;

class Level70BandageDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level70BandageDrag)
  static constexpr const char* kSpotName = "BandagePos";

  Level70* _Script = nullptr;
  ef::Canvas* canvas = nullptr;           ///< the interface canvas (first in the scene) when not set
  ef::Object* rectTransform = nullptr;    ///< the pad's own rectangle
  ef::Object* targetObj = nullptr;        ///< the spot the pad snapped to
  ef::AudioSource* pickSound = nullptr;   ///< the pad lifted
  ef::AudioSource* applySound = nullptr;  ///< the pad pressed onto the forehead

  /// True once the pad touched the spot.
  bool applied() const { return applied_; }

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  /// Let go, the pad stays where it is.
  void returnToStart() override {}

 private:
  ef::Sequence ApplyBandage();
  bool applied_ = false;
};

}  // namespace everyfix
