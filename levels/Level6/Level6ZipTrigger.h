// The slider's trigger: whatever collider it enters (the teeth stops along the track, the end)
// buzzes the zip sound and a rigid vibration; entering the object named "end" opens the jacket.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level6;

class Level6ZipTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level6ZipTrigger)
  ef::AudioSource* zipSound = nullptr;
  Level6* _script = nullptr;

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
