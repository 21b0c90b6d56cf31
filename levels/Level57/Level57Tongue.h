// The tongue's trigger: a fly ("Bugs") that touches it, going out or coming back, is offered to
// the level; when it is eaten the frog gulps a moment later.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level57;

class Level57Tongue : public ef::Component {
 public:
  EF_COMPONENT(Level57Tongue)

  Level57* _script = nullptr;
  ef::AudioSource* frogSoundSound = nullptr;
  std::vector<std::string> frogSounds;  ///< recipe paths; one at random per gulp
  float gulpDelay = 0.25f;              ///< seconds from the catch to the gulp

  void awake() override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void gulp();
  std::vector<ef::ClipRef> clips_;
};

}  // namespace everyfix
