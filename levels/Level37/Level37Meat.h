// The piece of meat on the board: dragged with the smoothed drag idiom (it closes `DragSpeed` of
// the gap to the finger each frame) and let go anywhere but the funnel, it jumps back to where it
// was picked up.
//
// Into the funnel (entering the trigger named "Meat_InMachine", which carries a GenerelRef):
//  1. it can no longer be dragged nor return, and the funnel's trigger is switched off;
//  2. it hops onto the funnel point (the GenerelRef's targetPos): power 1, one hop, 0.25 s;
//  3. there its own picture is swapped for the one over the funnel, which drops into the funnel
//     (targetPos moves to the trigger's position) in 0.25 s;
//  4. then the picture down in the funnel is shown, the crank is freed and the meat goes away.
//
// Traps:
//  - The finger usually still holds the meat while it hops in: the drag steps stop (not
//    draggable) and the release finds nothing to return (not allowed to return).
//  - The pictures swapped are the first children of the meat, the trigger and targetPos; the
//    level's design choice moves the chosen pictures there.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"

namespace everyfix {

class Level37;

class Level37Meat : public ef::Draggable {
 public:
  EF_COMPONENT(Level37Meat)
  static constexpr const char* kFunnelName = "Meat_InMachine";
  static constexpr float kJumpPower = 1;      ///< world units above the straight line
  static constexpr double kJumpTime = 0.25;   ///< seconds
  static constexpr double kDropTime = 0.25;   ///< seconds, from the funnel point into the funnel

  Level37* _Script = nullptr;
  bool isPointerDown = false;
  ef::AudioSource* pickSound = nullptr;

  /// True from the funnel's trigger entry on.
  bool inMachine() const { return inMachine_; }

  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void dropInto(ef::Object& funnel);
  bool inMachine_ = false;
};

}  // namespace everyfix
