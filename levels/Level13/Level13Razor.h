// The razor: an interface drag that follows the finger exactly. Each drag step its anchored
// position is where it was picked up plus the finger's travel since then, turned from screen
// pixels into its own canvas's units (the travel divided by that canvas's scale factor), so the
// blade stays under the finger whatever canvas the level is drawn on. Let go, it stays.
//
// Traps:
//  - The scale factor comes from the razor's own canvas (the root canvas above it), taken when
//    the razor starts: another canvas of the scene may be scaled otherwise.
#pragma once

#include "engine/camera.h"
#include "engine/drag.h"

namespace everyfix {

class Level13Razor : public ef::Draggable {
 public:
  EF_COMPONENT(Level13Razor)

  Level13Razor() {
    mode = ef::DragMode::Interface;
    is_allowed_to_return = false;
  }

  ef::Canvas* canvas = nullptr;         ///< the razor's own canvas (found at start when unset)
  ef::Object* rectTransform = nullptr;  ///< its own rectangle

  /// Screen reference pixels per unit of the razor's canvas (1 on a screen canvas).
  float scaleFactor() const;

  void start() override;
  /// Takes the press while `is_dragable`, keeping where the finger and the razor were.
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  ef::Vec2 dragTarget(const ef::PointerEvent& e) const override;

 private:
  ef::Vec2 pressScreen_{}, pressAnchored_{};
};

}  // namespace everyfix
