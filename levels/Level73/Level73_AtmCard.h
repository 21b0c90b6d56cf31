// One bank card on the ledge, an interface element: taken, it grows a little and follows the
// finger exactly (its anchored position moves by the pointer's movement). Let go while its box
// overlaps the machine's slot (the trigger of the object named "insertCardPos"), the machine draws
// it in (SwipeCard): it goes to the slot's mouth (`pos1`), then into the slot (`pos2`), its picture
// cut away where the slot's mask lies, so it vanishes into the machine. The right card (ID 0)
// stays in; a wrong one comes back out and drops back into its place on the ledge. Let go
// anywhere else, it shrinks back and jumps back to its place.
//
// Traps:
//  - The card's box is on from its first press until it is drawn in; the slot is remembered only
//    while the box overlaps it (a drop target, brought up to date at the release: a card carried
//    onto the slot in the last frame before the release, with no physics step since, still goes
//    in), and a card that came back out forgets it (it goes back in only by being carried to the
//    slot again).
//  - The picture is the card's first child's image. It is cut by the mask only while in the slot:
//    outside it, the card stays whole even over the machine's screen, where the mask also lies.
#pragma once

#include "engine/camera.h"
#include "engine/drag.h"
#include "engine/drop_targets.h"
#include "engine/render.h"

namespace everyfix {

class Level73;

class Level73_AtmCard : public ef::Draggable {
 public:
  EF_COMPONENT(Level73_AtmCard)
  static constexpr const char* kSlotName = "insertCardPos";
  static constexpr float kHeldScale = 1.2f;    ///< the card in the finger
  static constexpr double kGrowTime = 0.15;    ///< seconds to grow or shrink back at press and drop

  Level73* _script = nullptr;
  ef::Object* pos1 = nullptr;  ///< in front of the slot
  ef::Object* pos2 = nullptr;  ///< inside the slot
  int ID = 0;                  ///< 0 for the bank's own card
  ef::Canvas* canvas = nullptr;         ///< the interface canvas (first in the scene) when not set
  ef::Object* rectTransform = nullptr;  ///< its own rectangle
  bool isMoving = false;                ///< the machine has the card
  ef::Object* targetObj = nullptr;      ///< the slot, while the card's box overlaps it

  /// The picture of the card: its first child's image (null without one).
  ef::Image* picture() const;
  /// The machine takes the card: into the slot, then out again if it is the wrong one.
  void SwipeCard() { startSequence(swipe()); }

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence swipe();
  void setBoxEnabled(bool on);
  bool takesFinger() const;
  static bool isSlot(const ef::Collider& c);
  ef::DropTargets slots_;
};

}  // namespace everyfix
