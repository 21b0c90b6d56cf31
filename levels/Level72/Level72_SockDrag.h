// One sock on the line, an interface element: it follows the finger (its anchored position moves
// by the pointer's movement), and when it is let go over another clip it swaps places with that
// clip's sock on its own side, both moving for 0.5 s. Let go anywhere else (its own clip, between
// clips) it jumps back to where it was taken.
//
// The drop target is the last clip whose trigger the sock's box entered after it last left one:
// leaving any clip forgets the target. The clips stand further apart than the box is wide, so the
// box always leaves one clip before it enters the next.
//
// Traps:
//  - A press is refused while a swap is under way and after the end, and a refused press moves
//    nothing: the sock stays on its clip.
//  - While in the finger and while swapping the sock is drawn over everything on the line, through
//    its own canvas.
#pragma once

#include "engine/camera.h"
#include "engine/drag.h"

namespace everyfix {

class Level72;
class Level72_SockSet;

class Level72_SockDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level72_SockDrag)
  static constexpr double kSwapTime = 0.5;  ///< seconds both socks take to change places

  Level72* _script = nullptr;
  Level72_SockSet* _sockSet = nullptr;  ///< the clip holding it now (its parent's when not set)
  int sockID = 0;      ///< socks of one pair share it
  bool isLeft = true;  ///< false for right socks
  ef::Canvas* canvas = nullptr;         ///< the interface canvas (first in the scene) when not set
  ef::Object* rectTransform = nullptr;  ///< its own rectangle
  bool isMoving = false;                ///< a swap is under way
  ef::Object* targetObj = nullptr;      ///< the other clip it is over
  ef::Canvas* liftCanvas = nullptr;     ///< its own canvas, sorted over the line while lifted

  /// Swaps with the target clip's sock on this side. False (nothing done) when the target is no
  /// clip or has no sock on that side.
  bool SwapSocks();
  /// Drawn over every clip (or back in its place among them).
  void lift(bool on);

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence swap(Level72_SockDrag* other, Level72_SockSet* from, Level72_SockSet* to);
  void setBoxEnabled(bool on);
  static Level72_SockSet* clipOf(ef::Collider& c);
};

}  // namespace everyfix
