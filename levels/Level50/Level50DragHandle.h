// The safe's handwheel. A press always vibrates; once the combination is right it turns while
// held, at a rate set by how far right of the screen's centre the finger is (`rotationSpeed`
// degrees per world unit per second, clockwise for a finger right of the centre; the drag
// family's FingerRate turn). It turns only between its starting angle and `openAngle`: turning
// the wrong way holds it at the start (it used to wrap from 360 round to 0 and count as open).
// At `openAngle` or less it is open and turns no more; the release after that triggers the door
// ("PlaySafeAnim"), the shine and a vibration, and clears the level, once.
//
// The sparkles of the treasure (`stars`) pulse from the start, hidden behind the door until it
// opens.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/drag.h"

namespace everyfix {

class Level50;

class Level50DragHandle : public ef::Draggable {
 public:
  EF_COMPONENT(Level50DragHandle)

  Level50* _script = nullptr;
  float rotationSpeed = 0.5f;  ///< degrees per world unit of finger x per second
  float openAngle = 45;        ///< degrees: at this angle or less the wheel is open
  ef::Animator* SafeDoorAnim = nullptr;
  std::vector<ef::Object*> stars;  ///< sparkles of the treasure
  float starPulseTime = 0.5f;      ///< seconds of each half of a sparkle's pulse

  /// True once the wheel has reached `openAngle`.
  bool turnedOpen() const { return !is_dragable; }
  /// True once the door was opened.
  bool doorOpened() const { return opened_; }

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool opened_ = false;
  float startAngle_ = 0;
};

}  // namespace everyfix
