// The screwdriver: an interface element with a dynamic body and a box collider, dragged through
// the physics (the drag family's Velocity drag: weightless and still while held, stopped by the
// shelf, the walls and the floor). Picked up it turns upright in a quarter second with its
// rotation frozen; let go it falls at gravity scale 4 and turns freely again.
//
// Touching a screw that is not yet home while held locks it on: the body turns kinematic and
// follows the screw, its tip on the screw's head (`lockOffset`, reference pixels from the screw's
// pivot to the driver's), and its shaft picture scrolls as if turning, until the screw is home or
// the finger lets go. A screw already home is not locked onto.
//
// Units: reference pixels for interface offsets (192 to a world unit, the one scale between the
// canvas and the physics world), seconds of game time.
#pragma once

#include "engine/drag.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level28_ScrewLevel;
class Level28_Screw;

class Level28_ScrewDriver : public ef::Draggable {
 public:
  EF_COMPONENT(Level28_ScrewDriver)
  static constexpr float kReleasedGravity = 4;  ///< gravity scale once let go
  static constexpr float kUprightTime = 0.25f;  ///< seconds to turn upright when picked up

  Level28_ScrewDriver() { DragSpeed = 1; }

  Level28_ScrewLevel* levelController = nullptr;
  ef::BoxCollider* boxCollider2D = nullptr;
  ef::Rigidbody* rigidbody2D = nullptr;
  bool isDrag = false;
  ef::Image* rawImg = nullptr;         ///< the shaft picture, scrolled while turning
  ef::Object* rt = nullptr;            ///< its rectangle (its own object), fetched on start
  ef::Image* imageMaterial = nullptr;  ///< where the shaft's scroll is set (the shaft picture)
  bool lockPosition = false;
  Level28_Screw* curScrew = nullptr;
  float scrollSpeed = 0.1f;  ///< shaft scroll, tiles per second
  ef::Vec2 lockOffset{0, -175};

  /// The screw is home: unlocked, dynamic again (still in the hand if the finger is down).
  void Release();
  /// The level is won: as a release of the finger.
  void OnWin();
  bool locked() const { return lockPosition; }

  void start() override;
  void lateUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onCollisionEnter(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool won() const;
  bool isTrigger() const { return boxCollider2D && boxCollider2D->isTrigger(); }
  void letFall();
  bool everHeld_ = false;  // resting on the floor at the start is no landing
};

}  // namespace everyfix
