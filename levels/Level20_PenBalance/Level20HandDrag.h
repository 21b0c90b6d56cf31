// The simpler pen balancing hand (with Level20): no clock and no fall of its own. Dragged along
// x, the hand eases towards the finger (`DragSpeed` of the gap a frame) and the pen tips by the
// gap it still has to close: frame time × gap × `rotSpeed` degrees, anticlockwise while the hand
// trails left of the finger, clockwise while it trails right. What ends the level (say, an
// animation event calling Level20::levelCleared) is scene content.
//
// Units: the gap is in world units, so `rotSpeed` is degrees per second per world unit.
// Release: the hand jumps back to where the press found it (with `is_allowed_to_return`), and any
// vibration stops.
#pragma once

#include "core/level.h"
#include "engine/drag.h"

namespace everyfix {

class Level20HandDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level20HandDrag)
  ef::Object* pen = nullptr;
  float rotSpeed = 1;

  Level20HandDrag() {
    DragSpeed = 0.1f;
    axis = ef::DragAxis::XOnly;
  }
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;
};

/// The level root of the simpler arrangement: it does nothing by itself.
class Level20 : public Level {
 public:
  EF_COMPONENT(Level20)
  /// Called from the scene when the pen has been balanced.
  void levelCleared() { markCleared(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
};

}  // namespace everyfix
