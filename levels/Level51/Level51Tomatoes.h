// A tomato on the plant. It carries two circles: a solid one (it lands and piles up with it) and
// a trigger a little larger, which takes the presses and meets the jar's mouth ("jarTop"). The
// solid one is off while the tomato falls through the plant and on again once it is low (local
// y below −8.5 in the plant: just above the jar), so pressing a dropped tomato again, and finding
// the jar, never depend on it.
//
// On the stem: taken, it follows the finger exactly, its stem swaying; a pull of 0.1 or less
// puts it straight back. Pulled further it is plucked (a snap and a buzz, once a pull); let go,
// it falls under gravity, turning a little. Dropped: the drag moves its body through the physics,
// closing `dragSpeed` of the gap a frame. In the jar it is re-parented, heard, counted once and
// no longer taken.
//
// Traps:
//  - A tomato that meets the mouth while held falls from there at once (the hold ends): counted,
//    it must not hang weightless under the finger.
//  - Both circles meet the mouth: an entry counts when the first of them touches it (and the last
//    to leave ends the stay), so one pass through the mouth is one entry.
//  - `heldOrder` is scene data: level sprites stay below the interface's canvases.
#pragma once

#include "engine/drag.h"
#include "engine/physics.h"

namespace everyfix {

class Level51;

class Level51Tomatoes : public ef::Draggable {
 public:
  EF_COMPONENT(Level51Tomatoes)
  static constexpr float kSnapDistance = 0.1f;  ///< world units
  static constexpr float kSolidBelowY = -8.5f;  ///< local y under the plant
  static constexpr float kSwayRate = 17.5f;     ///< degrees per second of stem sway

  Level51* _script = nullptr;
  ef::Vec2 initialPoss{};        ///< world position at start
  float initialBranchPoss = 0;   ///< the stem's local rotation at start, degrees
  ef::Object* parentBranch = nullptr;
  bool dragging = false;         ///< pulled off the stem
  ef::Rigidbody* rb = nullptr;
  bool isDrop = false;           ///< plucked and let go once: moved by the physics from then on
  int count = 0;                 ///< entries into the jar
  ef::Vec2 move{};               ///< the drag target of a dropped tomato
  bool isPlaySound = false;      ///< the pluck was heard during this pull
  int heldOrder = 3;             ///< sorting order once taken

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

  /// The solid circle (lands, piles up) and the trigger circle (presses, the jar's mouth).
  ef::CircleCollider* solid() const;
  ef::CircleCollider* trigger() const;

 private:
  void letFall();
  void stemBack();
  void enterJar();
  int mouthTouches_ = 0;  // own colliders touching the jar's mouth
};

}  // namespace everyfix
