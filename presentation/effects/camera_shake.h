// Camera shake: levels call CameraShake::instance->TriggerShake() on a hard hit (the hammer on a
// nail). While a shake runs, the camera's local position jumps every frame to a random point of a
// disc of radius `shakeMagnitude` around where it sat at start; the remaining time counts down by
// frame time × `dampingSpeed`, so damping 2 halves the shake. When it runs out the camera is put
// back exactly where it started.
//
// Traps:
//  - One per scene: a second copy removes itself (the component only, never its object, which may
//    be the camera itself).
//  - While this component lives it owns the camera's local position: it writes the rest position
//    every frame, shaking or not, so anything else that moves the camera fights it.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace everyfix {

class CameraShake : public ef::Component {
 public:
  EF_COMPONENT(CameraShake)
  /// The live shake of the scene (null when there is none).
  static CameraShake* instance;

  /// The object to shake; the main camera's object when left empty in the scene.
  ef::Ref<ef::Object> cameraTransform;
  float shakeDuration = 0.5f;   ///< seconds of a full shake at damping 1
  float shakeMagnitude = 0.5f;  ///< world units, the largest offset from the rest position
  float dampingSpeed = 1.0f;    ///< how fast the shake time runs out (2 = twice as fast)
  ef::Vec2 initialPosition{};   ///< the camera's local position at start: its rest position
  float shakeElapsedTime = 0;   ///< seconds of shake left (counted down, despite its name)

  /// Starts a shake, or gives a running one its full duration again.
  void TriggerShake();
  /// True while the camera is being shaken.
  bool isShaking() const { return shakeElapsedTime > 0; }

  void awake() override;
  void start() override;
  void update() override;
  /// A shake cut short by disabling puts the camera back at rest.
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Vec2 randomInDisc();
  bool duplicate_ = false;
};

}  // namespace everyfix
