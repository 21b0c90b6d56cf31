// A teat under the cow's udder, hanging from its top (the object's origin). Held, it swings at a
// rate set by how far the finger is from the screen's centre (`teatRotationSpeed` degrees per
// world unit per second, clockwise for a finger right of the centre: the drag family's
// FingerRate turn), never more than `maxSwing` degrees either way. The teat numbered 2 can also
// be pulled down, never above where the pull has taken it and no lower than `teatPoss`; once it
// is more than `pullThreshold` below its rest it squirts milk and the pull is spent until it is
// let go. Let go, a teat swings back to rest; a squirting one also springs back up, the cow moos
// if the jar stands at exactly 1, 0.1 or 0.2 at that moment, and `fillDelay` later the jar
// fills by `fillStep`. A pull let go while the jar is exactly full clears the level.
//
// Traps:
//  - The fill is a single-precision sum of 0.05s clamped by the image, and the tests compare it
//    exactly: two pulls make exactly 0.1, four 0.2, twenty 1. Never add in double.
//  - The tests see the jar before this pull's own milk, which lands `fillDelay` later.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/tween.h"

namespace everyfix {

class Level68;

class Level68Teat : public ef::Draggable {
 public:
  EF_COMPONENT(Level68Teat)

  Level68* _script = nullptr;
  ef::Vec2 initialPoss{};  ///< world position at the start
  float initialRot = 0;    ///< local rotation at the start, degrees
  bool is_draging = false;  ///< this pull has squirted
  float teatRotationSpeed = 30;  ///< degrees per world unit of finger x per second
  float maxSwing = 10;           ///< degrees either way
  int id = 0;                    ///< 2: the teat that can be pulled
  ef::ParticleSystem* milkParticle = nullptr;
  ef::Image* milkFillAmount = nullptr;  ///< the jar's milk, 0..1
  ef::Object* teatPoss = nullptr;       ///< its world y is the lowest point of a pull
  ef::AudioSource* teatStretchSource = nullptr;
  ef::AudioSource* milkSound = nullptr;
  float pullThreshold = 0.08f;  ///< world units below rest at which a pull squirts
  float fillStep = 0.05f;       ///< the jar's share of one pull
  float fillDelay = 0.25f;      ///< seconds from the release to the milk landing
  float swingBackTime = 0.2f;   ///< seconds a let-go teat takes to swing back to rest

  /// Adds this pull's milk after `fillDelay` (with the splash).
  void fillingJar();

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void pullDown(const ef::PointerEvent& e);
  void swingBack();
  ef::Tween swing_;
};

}  // namespace everyfix
