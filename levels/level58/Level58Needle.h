// The needle in the hand: a trigger at its tip. A balloon (a collider tagged "balloons") that
// enters it bursts: a rigid vibration, a bang (a random clip of `balloonPopSounds`), one more on
// the level's count, the balloon's burst, and in scenario play the level's restart once the
// restart-pacing flag is up.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class level58;

class Level58Needle : public ef::Component {
 public:
  EF_COMPONENT(Level58Needle)

  level58* _script = nullptr;
  ef::AudioSource* BalloonPopSoundSource = nullptr;
  /// Recipe paths of the bangs.
  std::vector<std::string> balloonPopSounds;
  /// The start height of the balloon just burst (its string drops there).
  float yPoss = 0;

  void awake() override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  std::vector<ef::ClipRef> clips_;
};

}  // namespace everyfix
