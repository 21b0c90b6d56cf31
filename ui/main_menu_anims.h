// The decorative animation sets behind the menu knob.
//
// `AnimationBox` shows one of three sets, a different one on each visit to the menu: it counts
// "animationNumber" up when enabled and shows set 0, 1, 2, 0, 1, 2 ... `Animation_1..3` each
// cycle the clips of their set: when a clip's last frame is reached, its relay (`Anim1_Event`
// ..3, on the clip object, hearing the clip's "AnimEndReached" event) calls SwitchNext(), which
// hides that clip and starts the next one from its first frame, wrapping after the last.
//
// The clips themselves are clip files beside the sets' picture templates, named by the scene file
// (assets/scenes/main_menu.json):
//   set 0, the leaking tap:   assets/menu/tap_drip, tap_wrench, tap_shine (.clip.json)
//   set 1, the lamp:          assets/menu/lamp_flicker, lamp_screw, lamp_glow
//   set 2, the tower of cups: assets/menu/cups_wobble, cups_steady, cups_cheer
// and the knob's nudge is assets/menu/knob_nudge.clip.json.
#pragma once

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/fields.h"

namespace everyfix {

class AnimationBox : public ef::Component {
 public:
  EF_COMPONENT(AnimationBox)
  /// The three sets, in order.
  std::vector<ef::Object*> _animations;

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;
};

/// Which set a visit shows: counts "animationNumber" up and returns 0, 1 or 2 (2 resets it).
int nextMenuAnimationSet();

/// The clip cycling of one set; Animation_1..3 are the scene's names for its three users.
class AnimationSet : public ef::Component {
 public:
  /// The clips of the set in play order, each an object with an animator.
  std::vector<ef::Object*> animSets;
  int counter = 0;

  void SwitchNext();
  void fields(ef::FieldVisitor& v) override;
};

class Animation_1 : public AnimationSet {
 public:
  EF_COMPONENT(Animation_1)
};
class Animation_2 : public AnimationSet {
 public:
  EF_COMPONENT(Animation_2)
};
class Animation_3 : public AnimationSet {
 public:
  EF_COMPONENT(Animation_3)
};

/// On a clip object: relays the clip's end to its set.
template <class Set>
class AnimEventRelay : public ef::Component, public ef::AnimationEventReceiver {
 public:
  Set* _script = nullptr;
  void AnimEndReached() {
    if (_script) _script->SwitchNext();
  }
  void onAnimationEvent(const std::string& name) override {
    if (name == "AnimEndReached") AnimEndReached();
  }
  void fields(ef::FieldVisitor& v) override { v.field("_script", _script); }
};

class Anim1_Event : public AnimEventRelay<Animation_1> {
 public:
  EF_COMPONENT(Anim1_Event)
};
class Anim2_Event : public AnimEventRelay<Animation_2> {
 public:
  EF_COMPONENT(Anim2_Event)
};
class Anim3_Event : public AnimEventRelay<Animation_3> {
 public:
  EF_COMPONENT(Anim3_Event)
};

}  // namespace everyfix
