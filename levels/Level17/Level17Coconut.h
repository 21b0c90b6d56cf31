// One coconut of the coconut tree. It hangs still (a body with gravity 0 and a trigger collider)
// and is pulled with a placement drag. Once pulled more than 0.25 units from where it hung it
// comes loose at once, finger or not: its collider turns solid, gravity takes it, it counts for
// the level and can never be picked up again. Let go short of that, it jumps back.
//
// Sounds after it came loose: knocking into a coconut ("cocnut_1" .. "cocnut_5") and landing on
// the sand or a side ("Sides", "Sides_1", "Sides_2"); every one goes through the sound setting.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace everyfix {

class Level17;

class Level17Coconut : public ef::Draggable {
 public:
  EF_COMPONENT(Level17Coconut)
  /// World units a coconut must be pulled from its place to come loose.
  static constexpr float kLooseDistance = 0.25f;

  Level17Coconut() { DragSpeed = 1; }

  Level17* _script = nullptr;
  bool hasFallen = false;
  bool dragging = false;  ///< pulled far enough (set once, never cleared)
  bool isDrop = false;    ///< set with `dragging`; nothing reads it
  ef::Vec2 initialPoss{};  ///< world position at start
  ef::AudioSource* tapSound = nullptr;
  ef::AudioSource* fallSound = nullptr;
  ef::AudioSource* collideSound = nullptr;
  ef::Rigidbody* rb = nullptr;  ///< its body, looked up at start
  ef::Vec2 initialBranchPoss{};  ///< not used
  int count = 0;                 ///< not used
  bool move = false;             ///< not used

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

  /// Comes loose: solid, under gravity, counted. Only the first call does anything.
  void Loosen();

 protected:
  void returnToStart() override;
};

}  // namespace everyfix
