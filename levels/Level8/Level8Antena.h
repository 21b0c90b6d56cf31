// The antenna on top of the television. Hold it and slide sideways to turn it about its foot;
// the static over the screen thins out as it nears the broadcast tower's direction, a soft beep
// says "almost", and letting go there fixes the picture.
//
// Turning: every frame while held the antenna turns by −dx × rotationSpeed degrees, dx being the
// pointer's sideways movement since the last frame in reference pixels (right turns it
// clockwise). The turn follows the finger alone: the same slide turns it as far at 30, 60 or
// 120 frames a second. The angle is kept in [0, 360).
//
// Noise: for 20° < angle < 55° the picture's alpha is (55 − angle) / 35; elsewhere it is opaque.
// Letting go with alpha ≤ 0.15 (angle in [49.75°, 55°)) fixes the picture for good.
//
// Trap: the antenna cannot be taken during its intro move: its collider is off until it ends.
#pragma once

#include <cstdint>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level8;

class Level8Antena : public ef::Component {
 public:
  EF_COMPONENT(Level8Antena)
  static constexpr float kRangeLow = 20;    ///< degrees; at or below, full noise
  static constexpr float kRangeHigh = 55;   ///< degrees; at or above, full noise
  static constexpr float kClearAlpha = 0.15f;  ///< noise at or below this counts as a clear picture

  Level8* _script = nullptr;
  ef::Image* noSignalScreen = nullptr;  ///< the static over the screen; its alpha is the noise
  float rotationSpeed = 0.15f;          ///< degrees per reference pixel of sideways movement
  float introTime = 0.8f;               ///< seconds of intro move before the antenna can be taken
  ef::Vec2 initialPosition{};           ///< pointer position at the previous frame (reference px, y up)
  bool isRotating = false;
  bool inRange = false;
  float alpha = 1;                      ///< the last noise alpha computed in range
  ef::AudioSource* noiseSound = nullptr;           ///< the creak of turning, while held
  ef::AudioSource* pointSmoothBeepSound = nullptr;  ///< the "almost there" beep

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  /// The angle about the screen normal, degrees in [0, 360).
  float angle() const;
  /// Noise alpha for an angle in degrees: (55 − z) / 35 strictly inside (20, 55), else 1.
  static float noiseFor(float z);
  /// True once the picture is fixed (collider off, static hidden).
  bool fixed() const { return fixed_; }

 private:
  ef::Sequence intro();
  void turn();
  void tune();
  void flicker();
  void playSound(ef::AudioSource* s) const;

  ef::Animator* animator_ = nullptr;
  ef::Collider* collider_ = nullptr;
  bool fixed_ = false;
  uint32_t grain_ = 0x9e3779b9u;  // the static's own jitter, kept off the engine's generator
};

}  // namespace everyfix
