// Hooks that animation clips call by event name, on the animator's own object.
//
//   TV_AnimEvent: "PlaySoundHit1", "PlaySoundHitLast", "PlayGlitchSound" play the television's
//     three sounds, each only while sounds are switched on.
//   AnimationEvent: "DisableAnimator" switches the object's animator off, the last event of a clip
//     that plays once, so the pose it ends on is left for code and tweens to move.
//
// The methods can be called directly as well. Event names other than these are ignored.
#pragma once

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class TV_AnimEvent : public ef::Component, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(TV_AnimEvent)
  ef::Ref<ef::AudioSource> hit1Sound;
  ef::Ref<ef::AudioSource> hitLastSound;
  ef::Ref<ef::AudioSource> glitchSound;

  void PlaySoundHit1();
  void PlaySoundHitLast();
  void PlayGlitchSound();

  void onAnimationEvent(const std::string& name) override;
  void fields(ef::FieldVisitor& v) override;
};

class AnimationEvent : public ef::Component, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(AnimationEvent)
  /// Disables the animator on this object (nothing when there is none).
  void DisableAnimator();

  void onAnimationEvent(const std::string& name) override;
};

}  // namespace everyfix
