// One ball of the ball toss: a bounce off the table, its side boards or a glass plays one of its
// bounce sounds, chosen at random; every collision is also told to the level (the floor check).
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level15;

class Level15Ball : public ef::Component {
 public:
  EF_COMPONENT(Level15Ball)

  Level15* _script = nullptr;
  std::vector<ef::AudioSource*> ballBounceSounds;  ///< at least three; one of the first three plays

  void onCollisionEnter(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

  /// Whether meeting an object of this name makes a bounce sound.
  static bool Bounces(const std::string& name);
};

}  // namespace everyfix
