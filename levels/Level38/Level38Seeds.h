// One seed in the fruit, dragged by placement (it sits under the finger, plus the grip). A touch
// knocks in the hand and shakes the seed's picture. Within `deadZone` (0.08 world units) of its
// place it stays exactly there; pulled further it is out (`dragging`): a pop sounds once for the
// pick and its lift animation plays. Let go out of its place, it spins and falls to the height of
// `finalPoss` and is gone; let go on its place, it stays and can be tried again.
//
// A falling seed still shakes under a touch, but it is not taken again: its fall and its leaving
// the fruit happen once, so it can never count twice.
//
// Children: "Picture" (the sprite, shaken; the animator scales it), "Shadow" (shown while lifted).
// `offset` is the drag family's: seed position minus the pointer's at the press.
#pragma once

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/drag.h"

namespace everyfix {

class Level38;

class Level38Seeds : public ef::Draggable {
 public:
  EF_COMPONENT(Level38Seeds)

  Level38Seeds() {
    DragSpeed = 1;
    deadZone = 0.08f;
    deadZoneLatch = false;
    is_allowed_to_return = false;
  }

  Level38* _script = nullptr;
  ef::Object* finalPoss = nullptr;  ///< its y is where the seeds fall to
  ef::Animator* animator = nullptr;
  bool dragging = false;            ///< out of its place this press
  ef::Vec2 initialPoss{};           ///< its place, world, kept at start
  float minTravelTime = 0.6f, maxTravelTime = 1.0f;  ///< seconds, range of the spin and the fall
  std::vector<std::string> seedSound;  ///< recipe paths; one plays when the seed comes out
  ef::AudioSource* src = nullptr;
  float shakeTime = 0.5f, shakeStrength = 10, shakeRandomness = 90;  ///< seconds, degrees, degrees
  int shakeVibrato = 10;

  /// Spinning and falling away (or gone).
  bool falling() const { return falling_; }

  void awake() override;
  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void fall();
  void popOut();
  std::vector<ef::ClipRef> clips_;
  bool popped_ = false;  // the pick's pop has sounded
  bool falling_ = false;
};

}  // namespace everyfix
