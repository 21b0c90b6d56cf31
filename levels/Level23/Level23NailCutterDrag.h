// The nail clipper: an interface drag (its anchored position follows the finger's travel exactly,
// reference pixels). Let go with its jaws on a nail whose collider is on, it cuts: after
// `closeDelay` the lever goes down with a snip and the tip falls to its GenerelRef's `targetPos` in
// `cutTime` seconds (its collider off), then the lever comes up and the clipper jumps back to where
// it was picked up. `cutsToClear` cuts clear the level; until then it is free again after each cut.
// Let go anywhere else, it jumps back at once.
//
// Nails under the jaws are kept in a DropTargets set (trigger stay adds, exit of a nail removes;
// the release brings it up to date with where the jaws are at that moment). A cut nail's collider
// going off raises its exit at once, so a release anywhere never cuts it a second time.
//
// Traps:
//  - The cut clears `is_allowed_to_return` at its first step, before the family's release could
//    send the clipper back: it stays on the nail while it cuts, and takes no press (0.75 s).
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/drop_targets.h"
#include "engine/sequence.h"

namespace everyfix {

class Level23;

class Level23NailCutterDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level23NailCutterDrag)
  static constexpr const char* kNailTag = "nail";

  Level23NailCutterDrag() { mode = ef::DragMode::Interface; }

  Level23* _Script = nullptr;
  ef::Object* nailUpperPart1 = nullptr;  ///< the lever pressed down
  ef::Object* nailUpperPart2 = nullptr;  ///< the lever raised (shown at rest)
  ef::Object* targetObj = nullptr;       ///< the nail under the jaws
  int counter = 0;                       ///< cuts made
  std::vector<ef::AudioSource*> nailCutSound;  ///< one of them plays at each cut
  float closeDelay = 0.25f;  ///< seconds from the release to the snip
  float cutTime = 0.5f;      ///< seconds the tip takes to fall, and the lever stays down
  int cutsToClear = 2;

  /// Cutting: from the release on the nail until the clipper is back.
  bool cutting() const { return cutting_; }

  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerStay(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence cut(ef::Ref<ef::Object> nail);
  void setLeverDown(bool down);
  ef::DropTargets nails_;
  bool cutting_ = false;
};

}  // namespace everyfix
