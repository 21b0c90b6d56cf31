// One loose key: an interface element with a dynamic body and three canvases (shadow, metal,
// rubber head with its colour pair). Pressed anywhere on its picture, it is dragged through the
// physics world by the engine's physics drag (key.json: `physics` Velocity: weightless and still
// while held, pushed through the physics); let go, it sinks (gravity scale 3) and hangs on
// whatever its ring catches.
//
// Colliders: `boxCollider2D` covers the shaft and the lower half of the head, so a hook can sit in
// the ring's hole; `subColliderObj` is the bar of the ring above the hole, the part that rests on
// a hook. The bar is off while the key is held, so a key lifted past a hook never snags on it.
//
// Traps:
//  - `DragSpeed` is the drag's fraction of the gap per frame: 1 (its default) keeps the key under
//    the finger.
//  - A key whose box collider is a trigger is locked: it takes no press and never moves.
//  - Keys never go back on release: key.json sets `is_allowed_to_return` false.
#pragma once

#include <array>
#include <vector>

#include "engine/camera.h"
#include "engine/drag.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace everyfix {

class Level45_KeySort;

class Level45_Key : public ef::Draggable {
 public:
  EF_COMPONENT(Level45_Key)

  // Drawing orders of the three canvases, above the level canvas's own order.
  static constexpr int kRestKeyOrder = 11, kRestSubOrder = 14, kRestOrigOrder = 13;
  static constexpr int kHeldKeyOrder = 16, kHeldSubOrder = 19, kHeldOrigOrder = 18;
  /// A released key sinks at this gravity scale, whatever it had when it was picked up.
  static constexpr float kReleasedGravity = 3;

  Level45_Key() { DragSpeed = 1; }

  Level45_KeySort* levelController = nullptr;
  ef::BoxCollider* boxCollider2D = nullptr;
  ef::Rigidbody* rigidbody2D = nullptr;
  ef::Object* subColliderObj = nullptr;
  ef::Canvas* keyCanvas = nullptr;      ///< the shadow
  ef::Canvas* subCanvas = nullptr;      ///< the rubber head with its colours
  ef::Canvas* keyOrigCanvas = nullptr;  ///< the metal
  std::vector<int> Order{0, 0};  ///< identity pair (two numbers); its hook has the same pair, either way

  bool isDrag = false;
  bool isPlaced = false;  ///< hangs on its own hook (written by the hooks)
  ef::Vec2 startPos{};    ///< world position at start
  /// Reference pixels the shadow moves away while the key is held, so it looks lifted off the wall.
  ef::Vec2 liftedShadowShift{};

  /// Locked keys (trigger box) take no press.
  bool isLocked() const { return boxCollider2D && boxCollider2D->isTrigger(); }
  /// Drawing orders counted from the level's base; see the k*Order constants.
  void setSortingOrders(int key, int sub, int orig);
  /// The three drawing orders relative to the level's base.
  std::array<int, 3> sortingOrders() const;
  ef::Vec2 position() const;

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  void setSubCollider(bool on);
  void setLifted(bool lifted);
  void stop();
  bool won() const;
  bool lifted_ = false;      // the shadow is shifted
};

}  // namespace everyfix
