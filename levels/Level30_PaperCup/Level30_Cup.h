// One paper cup: an interface element with a dynamic body and a box collider, pulled off the stack
// and carried by the drag family's physics drag (placement through the physics: weightless and
// still while held, pushing what it meets). Let go, it falls at `releasedGravity` and checks its
// row 1, 2 and 3 s later.
//
// A stacked cup (trigger collider) is taken only when it is the stack's next one; taking it makes
// its collider solid. A cup tilted more than `straightenAbove` degrees when taken is turned upright
// at `straightenRate` degrees a second, every physics step, and set to exactly 0 within 1 degree.
//
// Traps:
//  - `DragSpeed` is the drag's fraction of the gap per frame: 1 keeps the cup under the finger.
//  - The row flags are cleared whenever the cup is touched, and set only by CheckCondition.
#pragma once

#include "engine/drag.h"
#include "engine/physics.h"

namespace everyfix {

class Level30_PaperCup;

class Level30_Cup : public ef::Draggable {
 public:
  EF_COMPONENT(Level30_Cup)
  Level30_Cup() {
    DragSpeed = 1;
    is_allowed_to_return = false;
    physics = ef::DragPhysics::Velocity;
  }

  Level30_PaperCup* levelController = nullptr;
  ef::BoxCollider* boxCollider2D = nullptr;
  ef::Rigidbody* rigidbody2D = nullptr;
  int curOrder = 0;  ///< its place in the stack, 0 at the top
  bool isDrag = false;
  bool isTable = false, isCenter = false, isUp = false;
  float releasedGravity = 2;
  float straightenAbove = 10;   ///< degrees
  float straightenRate = 300;   ///< degrees per second

  /// Off the stack: its collider is solid.
  bool isFree() const { return boxCollider2D && !boxCollider2D->isTrigger(); }
  /// Rotation in degrees, −180..180.
  float tilt() const;
  /// The row test: flags from the cup's tilt, rest and anchored y as they are now.
  void CheckCondition();
  void clearFlags() { isTable = isCenter = isUp = false; }

  void start() override;
  void fixedUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onCollisionEnter(const ef::Collision& c) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  bool won() const;
  bool straightening_ = false;
};

}  // namespace everyfix
