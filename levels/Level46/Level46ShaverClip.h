// The shaver's cutting head, a trigger. Every tuft (tag "Whool", its collider on) it touches is
// cut once: its collider goes off, it jumps off the sheep to a random point between `minX` and
// `maxX` (up to world y 1.25) and falls below the screen, spinning, and the sheep bleats unless
// it is still bleating. The last tuft clears the level.
//
// Traps:
//  - The tuft's collider goes off before it is thrown: the throw of the last tuft ends the
//    shearing, which sends every tuft still on the sheep flying, and must not find this one.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level46;

class Level46ShaverClip : public ef::Component {
 public:
  EF_COMPONENT(Level46ShaverClip)
  static constexpr const char* kWoolTag = "Whool";
  static constexpr float kTopY = 1.25f;  ///< world y: the highest a cut tuft lands

  Level46* _script = nullptr;
  std::vector<ef::Object*> wool;  ///< every tuft
  int numberOfRemovedWool = 0;
  ef::AudioSource* sheepSound = nullptr;  ///< the bleat
  ef::Object* minX = nullptr;  ///< its world x bounds where a cut tuft lands
  ef::Object* maxX = nullptr;

  /// Throws one tuft off and counts it; the last one ends the shearing.
  void WoolMovement(ef::Object& g);
  /// Every tuft still on the sheep falls, the sheep bleats, the level is cleared. Runs once.
  void WoolRemoved();

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void bleat();
  bool removed_ = false;
};

}  // namespace everyfix
