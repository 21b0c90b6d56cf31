// The cradle of the rocking cradle level: a body hung on a hinge at its origin. For its first
// second an animator plays a short starting swing (the body kinematic, turned by the clip); then
// the body is dynamic and the physics takes over.
//
// Rocking: every frame of a drag that began on the cradle, while input is taken, an angular
// impulse of tourqueAmount × (±π/180) × inertia × rotationSpeed × frame time: a finger left of
// the screen's middle turns it counter-clockwise (its bottom swings right), right of it clockwise,
// exactly on the middle nothing. The inertia is the body's about the hinge, so the push is a
// steady angular acceleration of tourqueAmount × rotationSpeed × π/180 rad/s² whatever the mass,
// and the frame time makes it the same per second at any frame rate. Held on one side the cradle
// only leans a little; swinging it through the star takes pushes in time with the swing.
//
// Counting: each entry into the trigger tagged "cradle" (the star) counts once the starting swing
// is over; the fifth puts the baby to sleep and clears the level.
//
// Sounds: a creak at the start of each push (the press, or the finger crossing to the other
// side), not every frame; the crying starts with the level, through the sound setting.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/sequence.h"
#include "engine/tween.h"

namespace everyfix {

class Level32;

class Level32Craddle : public ef::Component {
 public:
  EF_COMPONENT(Level32Craddle)
  /// Entries into the star that put the baby to sleep.
  static constexpr int kPassesToSleep = 5;

  Level32* _script = nullptr;
  ef::Rigidbody* rb = nullptr;  ///< fetched on start
  float tourqueAmount = 10;
  float rotationSpeed = 3;
  ef::Object* cryingSign = nullptr;
  ef::Object* babyMouth = nullptr;
  ef::Object* sleepSign = nullptr;  ///< inactive at start
  ef::Object* sleepSignEnd = nullptr;  ///< the height the sleep sign rises to
  int count = 0;
  ef::SpriteRenderer* cryingFace = nullptr;
  ef::SpriteRenderer* happyFace = nullptr;
  bool isTaping = true;  ///< input is taken
  ef::Tween tween;       ///< the crying sign's pulse
  std::vector<std::string> cradleSound;  ///< creak recipes; one at random per push
  ef::AudioSource* cradleSource = nullptr;
  ef::AudioSource* babySleep = nullptr;
  ef::AudioSource* babyLullabay = nullptr;
  ef::AudioSource* babyCryingSource = nullptr;
  float introTime = 1;  ///< seconds of the starting swing

  void awake() override;
  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

  /// The push direction for a finger at world x: +π/180, −π/180, or 0 on the middle.
  static float DirectionFor(float pointerWorldX);
  /// True while the starting swing plays (nothing counts, nothing pushes).
  bool inIntro() const { return !introDone_; }

 private:
  ef::Sequence intro();
  void fallAsleep();
  void creak();
  std::vector<ef::ClipRef> clips_;
  bool introDone_ = false;
  bool pressed_ = false;
  int pushSide_ = 0;  // the side of the push under way this press: −1 left, 1 right, 0 none yet
};

}  // namespace everyfix
