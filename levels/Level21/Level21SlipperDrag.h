// One slipper: dragged with the smoothed drag idiom (it closes `DragSpeed` of the gap to the finger
// every frame, so it catches up with a finger that has stopped), and let go over a spot it may go
// to, it slides there in `moveTime` seconds; let go anywhere else, it jumps back.
//
// Where it may go: either mat, from a foot; its own foot, from a mat ("left_slipper" onto
// "left_slipper_1", "right_slipper" onto "right_slipper_1"). The other foot's spot takes nothing.
// A spot that takes a slipper switches its collider off, so nothing else goes there.
//
// Spots under the slipper are kept in a DropTargets set: every spot it entered and has not left
// yet, newest first. `targetObj` is the newest; the release brings the set up to date with where the
// slipper lies at that moment and takes the newest spot that accepts it. So sliding off one spot
// never loses another the slipper still lies on, and a slipper let go just as it reached a spot
// counts even when no physics step came in between.
//
// Traps:
//  - Once put somewhere it is not draggable; after both are off, the level frees them again — a
//    slipper still sliding onto its mat then is freed when it arrives, so a grab never fights the
//    slide.
//  - `is_allowed_to_return` is off while it slides and back on when it arrives.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/drop_targets.h"

namespace everyfix {

class Level21;

class Level21SlipperDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level21SlipperDrag)
  static constexpr const char* kLeftSlipper = "left_slipper";
  static constexpr const char* kRightSlipper = "right_slipper";
  static constexpr const char* kLeftFoot = "left_slipper_1";
  static constexpr const char* kRightFoot = "right_slipper_1";
  static constexpr const char* kLeftMat = "left_slipper_2";
  static constexpr const char* kRightMat = "right_slipper_2";

  Level21* _script = nullptr;
  bool isWear = true;  ///< on a foot (false once it was taken off)
  ef::AudioSource* slipperOffSound = nullptr;
  ef::AudioSource* slipperPutOnSound = nullptr;
  ef::Object* targetObj = nullptr;   ///< the newest spot under the slipper
  ef::Object* targetCopy = nullptr;  ///< the spot it was last put on
  float moveTime = 0.5f;             ///< seconds of the slide onto a spot

  /// Whether a slipper of this name may be put on the spot of that name.
  static bool Accepts(const std::string& slipper, const std::string& spot);
  static bool IsSpot(const std::string& name);
  /// Draggable again: at once, or when the slide under way ends.
  void makeDraggable();
  bool sliding() const { return sliding_; }

  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void putOn(ef::Object& spot);
  ef::DropTargets spots_;
  bool sliding_ = false;
  bool freeOnArrival_ = false;
};

}  // namespace everyfix
