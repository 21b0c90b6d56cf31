// The electric shaver: the drag family's smoothed drag (it closes `DragSpeed` of the gap to the
// finger every frame, trailing it) and stays where it is let go. A press switches its buzz on
// (the sound's component), even when the shaver may not be dragged.
//
// The motor runs while the shaver moves: in every frame in which it moved since the last one
// (the engine's move watch, 1e-4 world units) its body shakes (one 0.1 s shake after another),
// its comb chatters (the head's animator), the buzz plays and a rigid vibration loops; in a
// still frame all of that stops. So a finger that holds still stops everything as soon as the
// shaver has caught up with it, and a release stops it at once.
//
// While it waits, the sheep's eyes look to `sheepPoss` and back, once a second.
//
// Traps:
//  - A shake takes its rest from where the body is when it starts. Every shake starts with the
//    previous one killed and the body put back at the rest kept at start, and stopping puts it
//    back too, so the shakes never creep away from that place. (A shake restarted every frame
//    would also never get past its first instant: the body would not shake at all.)
#pragma once

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/move_watch.h"
#include "engine/tween.h"

namespace everyfix {

class Level;

class Level46Shaver : public ef::Draggable {
 public:
  EF_COMPONENT(Level46Shaver)

  Level46Shaver() { is_allowed_to_return = false; }

  ef::Vec2 screenPoint{};               ///< where the press was, reference pixels
  ef::Object* sheepEyes = nullptr;      ///< the pupils, moved while the sheep waits
  ef::Object* sheepPoss = nullptr;      ///< its world x is the far point of the eyes' movement
  ef::Object* Shaver = nullptr;         ///< the body, shaken while the motor runs
  ef::Animator* ShaverClip = nullptr;   ///< the head's animator, running with the motor
  ef::AudioSource* trimmerSound = nullptr;  ///< the buzz; its component is on while pressed
  ef::Vec2 shakeStrength{0.05f, 0};     ///< world units
  float shakeTime = 0.1f;               ///< seconds
  int shakeVibrato = 10;

  /// True while the motor runs (the last frame moved the held shaver).
  bool running() const { return running_; }
  /// Where the body rests (its local position when the shaver started).
  ef::Vec2 bodyRest() const { return rest_; }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void setRunning(bool on);
  void shake();
  void stopShake();
  Level* level_ = nullptr;
  ef::MoveWatch watch_;
  ef::Tween shake_;
  ef::Vec2 rest_{};
  bool running_ = false;
};

}  // namespace everyfix
