// The jet's reach: a polygon trigger in front of the nozzle, on only while the hose is dragged.
// Water on a flame (a collider tagged "Fire") holds its regrowth back and, on one physics step in
// three on average, shrinks the flame object by 0.02 on each axis; at a y scale of 0.2 or less
// the flame is out and its object goes. When the last burning window is out, the water and the
// siren stop, the monkeys climb onto their sills and bob up and down, and the level ends.
//
// Units: scales are the flame object's local scale. The shrink is tuned at the 50 Hz physics
// step and scaled by the step's length, so a flame lasts as many seconds under the jet at any
// step: 0.02 × (1/3) × 50 = a third of its size a second on average.
//
// Traps:
//  - A flame put out inside a stay is marked out at once and destroyed at the end of the frame;
//    the exit the engine raises for it then (the collider goes) finds it out and regrows nothing.
//  - Counted once a flame: a second stay of the same flame in the same step finds it out.
//  - The siren starts with the level, through the sound setting (not by itself on awake).
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace everyfix {

class Level36;
class Level36Fire;

class Level36FireParticleCollision : public ef::Component {
 public:
  EF_COMPONENT(Level36FireParticleCollision)
  static constexpr float kShrinkStep = 0.02f;   ///< per shrinking step at the tuned step length
  static constexpr float kTunedStep = 0.02f;    ///< seconds: the 50 Hz physics step
  static constexpr float kOutScale = 0.2f;      ///< y scale at which a flame is out

  Level36* _script = nullptr;
  ef::Vec2 initialsize{}, OldScale{};  ///< the flame object's scale at the last exit / shrink
  ef::AudioSource* sirenSound = nullptr;
  ef::AudioSource* MonkeySound = nullptr;
  ef::Object* MonkeysTopPos = nullptr;  ///< its local y: where the monkeys climb to
  ef::Object* MonkeysJump = nullptr;    ///< its local y: the top of their jumps

  void start() override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerStay(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

  /// One physics step of `dt` seconds of water on the flame whose collider is `fire`.
  void water(ef::Collider& fire, float dt);
  /// The flame of a collider tagged "Fire" that still burns, or null.
  static Level36Fire* burningFlame(ef::Collider& fire);

 private:
  void putOut(Level36Fire& flame);
  void celebrate();
};

}  // namespace everyfix
