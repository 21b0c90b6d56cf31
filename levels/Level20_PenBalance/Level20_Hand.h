// The hand holding the pen up on its fingertip. The player presses it and slides it sideways
// (x only, between `left` and `right`); from the first press the pen leans further over by itself
// at 15°/s, and every bit of finger movement tips it by 0.2° per reference pixel. Moving the
// finger towards the lean rights the pen; at `minRot` or `maxRot` it falls.
//
// Lean sign: positive is anticlockwise (the pen's top to the left). Exactly upright counts as
// leaning clockwise, so an untouched pen starts falling to the right.
//
// Traps:
//  - The finger movement is read in reference pixels (the 1080×1920 screen), not device pixels,
//    so the pen is as hard to hold on every phone.
//  - The finger movement counts only while a drag that started on the hand is under way, but the
//    lean keeps growing after the release: a pen can fall with no finger on the screen.
#pragma once

#include "engine/component.h"
#include "engine/tween.h"

namespace everyfix {

class Level20_PenBalance;

class Level20_Hand : public ef::Component {
 public:
  EF_COMPONENT(Level20_Hand)

  Level20_PenBalance* levelController = nullptr;
  ef::Vec2 offset{};       ///< hand position − pointer world position at the press
  float DragSpeed = 1;     ///< kept for the scene files; the hand follows the finger exactly
  bool isDrag = false;     ///< a press on the hand started a drag that is still held
  ef::Object* left = nullptr;   ///< the hand's x never goes below this object's world x
  ef::Object* right = nullptr;  ///< ... nor above this one's
  ef::Vec2 startPos{};     ///< world position at start
  float penRotationValue = 0;   ///< the pen's lean, degrees, anticlockwise positive
  bool startTiltig = false;     ///< the lean grows (from the first press until a reset)
  float minRot = -35, maxRot = 35;  ///< degrees: the pen falls at either
  float warnAngle = 15;         ///< degrees: beyond it the warning vibration runs
  float tiltSpeed = 15;         ///< degrees per second the lean grows by itself
  float degreesPerPixel = 0.2f; ///< lean per reference pixel of finger movement
  float fallTurn = 150;         ///< degrees the falling pen turns over `fallTime`
  float fallTime = 1;           ///< seconds
  bool isVibarting = false;     ///< the looping warning vibration is on
  ef::Tween tween;              ///< the pen's fall turn

  /// Forgets the drag, the lean and the fall (the level's in-place reset).
  void ResetAllValues();
  /// Stops the warning vibration if it runs (every ending calls it).
  void StopWarning();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool frozen() const;
  /// One frame of finger movement (reference pixels, x) applied to the lean.
  void fingerMoved(float dx);
  /// One frame of the lean growing by itself, the warning and the fall.
  void stepLean(float dt);
  void fall();
};

}  // namespace everyfix
