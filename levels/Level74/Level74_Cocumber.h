// A cucumber slice on one eye, an interface element that follows the finger exactly (its anchored
// position moves by the pointer's movement). Pulled more than 20 reference pixels from where the
// press found it, it comes off: it no longer takes the finger, drops out of view in a second and
// counts itself off on the level. Let go before that, it jumps back onto the eye.
//
// Traps:
//  - The distance is measured from where the slice lay at this press, so short tugs never add up.
//  - It comes off in the middle of the drag: the finger still moving does nothing more.
#pragma once

#include "engine/camera.h"
#include "engine/drag.h"

namespace everyfix {

class Level74;

class Level74_Cocumber : public ef::Draggable {
 public:
  EF_COMPONENT(Level74_Cocumber)
  static constexpr float kPullOff = 20;  ///< reference pixels of pull that take a slice off

  Level74* _script = nullptr;
  ef::Canvas* canvas = nullptr;         ///< the interface canvas (first in the scene) when not set
  ef::Object* rectTransform = nullptr;  ///< its own rectangle
  ef::Vec2 initialPos{};                ///< anchored position at the press

  /// True once it has come off the eye.
  bool removed() const { return removed_; }

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void comeOff();
  bool removed_ = false;
};

}  // namespace everyfix
