// On the monkey's hand: its clip calls PlaySoundHandWoosh as the hand pops out of the opening
// (scrubbed by the zip, so also when the zip goes back up past that point).
#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level6AnimEvent : public ef::Component, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(Level6AnimEvent)
  ef::AudioSource* handWooshSound = nullptr;

  /// Plays the woosh when sounds are on.
  void PlaySoundHandWoosh();
  void onAnimationEvent(const std::string& name) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
