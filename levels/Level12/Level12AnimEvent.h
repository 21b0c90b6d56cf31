// The hand of the popcorn level's ending: the sounds its clip's events call for.
#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level12AnimEvent : public ef::Component, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(Level12AnimEvent)

  ef::AudioSource* handWooshSound = nullptr;
  ef::AudioSource* eatSound = nullptr;

  /// The hand sweeps past (when sounds are on).
  void PlaySoundHandWoosh();
  /// The popcorn is eaten (when sounds are on).
  void PlaySoundWEath();

  void onAnimationEvent(const std::string& name) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
