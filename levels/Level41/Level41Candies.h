// A mint candy: the drag idiom as placement (it sits at the finger + the grip's offset and stays
// where it is let go). Taking it tilts it to 60°, lifts it above the scene, clicks and buzzes once;
// while a candy is held the mouth's trigger is off, so a candy goes in when it is let go over the
// mouth. In the bottle it is drawn behind the glass, counted once, sinks in 0.25 s and is gone,
// with a fizz. The fourth candy in sets off the eruption.
//
// The demonstration candy carries an animator: while it runs, the candy's passes through the
// mouth do not count; taking the candy stops it where it is.
//
// Traps:
//  - Counted by `inBottle`, set at the entry, not by anything the sinking does later.
//  - `heldOrder` and `inBottleOrder` are scene data: level sprites stay below the interface's
//    canvases.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace everyfix {

class Level41;

class Level41Candies : public ef::Draggable {
 public:
  EF_COMPONENT(Level41Candies)
  Level41* _script = nullptr;
  ef::Object* candyDisolvePoss = nullptr;  ///< its y: how deep a candy sinks
  ef::Object* bottleCap = nullptr;          ///< the mouth, with its trigger (tag "BottleCap")
  ef::ParticleSystem* bubleParticle = nullptr;   ///< a candy's fizz
  ef::ParticleSystem* bubleParticle2 = nullptr;  ///< the eruption
  ef::AudioSource* candyPickSound = nullptr;
  ef::AudioSource* candyDipSound = nullptr;
  ef::AudioSource* bubblesSource = nullptr;
  ef::AudioSource* levelEndBubblesSound = nullptr;
  std::vector<std::string> bubbleSound;  ///< clips (recipe paths), one picked at random
  float pickAngle = 60;       ///< degrees the candy tilts to when taken
  int heldOrder = 3;          ///< sorting order while dragged
  int inBottleOrder = -8;     ///< sorting order inside the bottle (behind the glass)
  float sinkTime = 0.25f;     ///< seconds
  float rockAngle = 2;        ///< degrees
  float rockPass = 0.08f;     ///< seconds a rocking pass takes
  int rockPasses = 30;
  float endSoundDelay = 0.15f;

  bool inBottle() const { return inBottle_; }

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void mouthTrigger(bool on) const;
  bool ownAnimatorRunning() const;
  void sink();
  void erupt();
  bool inBottle_ = false;
  std::vector<ef::ClipRef> clips_;
};

}  // namespace everyfix
