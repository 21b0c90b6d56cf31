// The razor's blade, a trigger across its head. A hair (tag "hairs", its box collider on) that
// the blade meets comes off with a chance of one half: its collider goes off, it drops below the
// screen in 2 s while turning to a random angle in 3 s, one of two shaving sounds plays, and the
// count goes up. A hair that stays can be caught by a later pass. The 74th hair brings down every
// hair still on the leg and solves the level.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level13;

class Level13RazorTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level13RazorTrigger)
  static constexpr int kHairsToClear = 74;
  static constexpr const char* kHairTag = "hairs";

  Level13* _Script = nullptr;
  std::vector<ef::Object*> hairs;  ///< every hair of the leg: tag "hairs", a box collider
  int numberOfRemovedHairs = 0;
  std::vector<ef::AudioSource*> hairRemoveSound;  ///< the first two are picked at random

  /// Every hair still on the leg falls, then the level is solved. Runs once.
  void HairsRemoved();
  /// A hair comes off: its collider off, a 2 s drop to world y −12..−10 and a 3 s turn to a
  /// random angle in −360..360 degrees (the shortest way).
  static void fall(ef::Object& hair);

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool removed_ = false;
};

}  // namespace everyfix
