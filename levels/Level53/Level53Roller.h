// The lint roller's sticky drum, a trigger. A hair (tag "hairs") it meets sticks with a chance of
// one half, and never while the drum is over the cat (tag "cat"): the hair goes (deactivated), one
// of the sticking sounds plays unless one is still playing, and the level counts it and checks
// for the win. A hair that stays can stick at a later contact. Every frame the drum's look
// follows the count: "isSimple" from 4 to 9 hairs, "isComplex" from 11 on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level53;

class Level53Roller : public ef::Component {
 public:
  EF_COMPONENT(Level53Roller)
  static constexpr const char* kHairTag = "hairs";
  static constexpr const char* kCatTag = "cat";

  Level53* _script = nullptr;
  ef::AudioSource* catHairSoundSource = nullptr;
  std::vector<std::string> hairSound;  ///< recipe paths; a random one plays for each hair
  ef::Animator* anim = nullptr;        ///< the drum's look (bools "isSimple", "isComplex")

  /// The look for `hairs` collected: {isSimple, isComplex}.
  static std::pair<bool, bool> lookFor(int hairs) { return {hairs >= 4 && hairs <= 9, hairs >= 11}; }

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void showLook();
  std::vector<ef::ClipRef> clips_;
};

}  // namespace everyfix
