// One drink can: a dynamic body whose object's origin is the middle of its bottom, so squashing it
// (its y scale) keeps it standing on the line. Dragged through the physics (the drag family's
// Velocity drag, closing 0.15 of the gap a frame, held weightless and still); let go near its spot
// on the dotted line it stands there, let go far from it the line lets it through into the bin.
//
// Its pictures: its own sprite (the whole can), the first child `BrokeCan` (the can crumpling,
// shown while the shoe squashes it) and that child's first child (the flat can, shown once it is
// crushed). The line is found by its tag "DotLine".
//
// Traps:
//  - A held can never snaps onto its spot: a can touching the line is put there once let go.
//  - A crushed can takes no press and passes through the line for good.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level47;

class Level47Cans : public ef::Draggable {
 public:
  EF_COMPONENT(Level47Cans)
  Level47Cans() {
    DragSpeed = 0.15f;
    is_allowed_to_return = false;
    physics = ef::DragPhysics::Velocity;
  }

  Level47* _script = nullptr;
  ef::Object* CanPosition = nullptr;   ///< where a can stands on the line
  ef::Object* DotedLine = nullptr;     ///< the line, with its box collider
  bool isCrushed = false;
  ef::Object* BrokeCan = nullptr;      ///< the crumpling picture, shown when the shoe touches
  ef::AudioSource* audioSource = nullptr;  ///< a can set down on the line
  ef::Object* shoe = nullptr;          ///< its box collider is off while a can is dragged
  float farFromSpot = 0.75f;           ///< world units from CanPosition that count as far
  int heldOrder = 15, restOrder = 2;   ///< sorting orders of the can's pictures

  /// The can's pictures (its own, the crumpling one, the flat one) drawn at `order` and
  /// interacting with the bin's mask as given.
  void setLook(int order, ef::MaskInteraction mask);
  /// Makes the dotted line solid (false) or passable (true).
  void setLinePassable(bool passable);
  /// Removes the can after 3.5 s.
  void DestroyMe();

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void onCollisionExit(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void setShoeCollider(bool on);
  void settleOnLine();
  bool touchingLine_ = false;  // met the line while held
};

}  // namespace everyfix
