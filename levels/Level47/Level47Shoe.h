// The stomping shoe: a trigger box at its sole, moved down and up by the level's stomp. When it
// comes down on a can ("Cans") the can shows its crumpling picture and is squashed every frame, its
// height following the sole; when the sole reaches the dotted line ("DotLine") with a can under
// it, the can is crushed: it shows its flat picture, turns as it drops through the line into the
// bin, fades and goes, and the next can is on its way.
//
// The squash: the can's y scale is its scale at the first touch × (sole height above the can's
// bottom ÷ `canHeight`), never below `minSquash` of it.
//
// Traps:
//  - Only a stomp squashes: a can let go inside the raised shoe is left alone.
//  - The crushed can's collider is reshaped here, in a trigger handler after the physics step, so
//    the world takes the new shape at the next step.
#pragma once

#include "engine/audio.h"
#include "engine/physics.h"

namespace everyfix {

class Level47;

class Level47Shoe : public ef::Component {
 public:
  EF_COMPONENT(Level47Shoe)
  Level47* _script = nullptr;
  bool is_interacted = false;   ///< the shoe is on a can
  ef::Object* Can = nullptr;    ///< the can being squashed
  ef::Vec2 initialScale{1, 1};  ///< that can's scale at the first touch
  ef::Object* DotLine = nullptr;
  ef::AudioSource* Can1 = nullptr;     ///< first touch
  ef::AudioSource* Can2 = nullptr;     ///< squashing
  ef::AudioSource* CanDrop = nullptr;  ///< the crushed can drops
  float canHeight = 0.95f;   ///< world units: an unsquashed can
  float minSquash = 0.25f;   ///< the flattest a can gets, as a fraction of its height
  float lineOpenTime = 0.4f;  ///< seconds the line lets a crushed can through

  /// The stomp is over: a can it touched but did not crush (it came down too late to reach the
  /// line with the can under it, or the can was pulled away) is whole again.
  void stompEnded();

  void update() override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void touchCan(ef::Object& can);
  void crush();
  bool onLine_ = false;  // the dotted line is inside the shoe's box
  ef::Ref<ef::Object> can_;  // Can, held weakly: a can is destroyed 3.5 s after its crush
};

}  // namespace everyfix
