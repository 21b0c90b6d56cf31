// One weight of the balance level: the smoothed drag with the level's rules on top.
//
// Press: the drop zones switch on and the weight draws above everything else. Its trigger keeps
// `target` on the drop zone it overlaps; other weights it brushes past are ignored, and leaving
// any other collider does not forget the zone. Release over a zone asks the level to place it;
// a placed weight is carried into its slot by the level's slide from where it was let go, every
// other release sends it back to where it was picked up. A weight on a pan let go over the
// counter ("table") goes back to its own place there.
#pragma once

#include "engine/camera.h"
#include "engine/drag.h"
#include "engine/physics.h"

namespace everyfix {

class Level10;

class Level10Weights : public ef::Draggable {
 public:
  EF_COMPONENT(Level10Weights)

  /// Drawing orders of the weight's canvas, above the level canvas's own order.
  static constexpr int kRestOrder = 2;
  static constexpr int kHeldOrder = 3;

  Level10* _script = nullptr;
  ef::Object* defPos = nullptr;       ///< kept for the scene; nothing reads it
  int weight = 1;                     ///< the mass drawn on it
  ef::BoxCollider* boxCollider = nullptr;
  ef::Canvas* canvas = nullptr;       ///< own drawing order (held weights draw on top)
  ef::Vec2 screenPoint{};             ///< pointer position of the last drag step, reference px
  bool isPlacedOnBar = false;
  bool isPlacedOnLeftSide = false;
  bool isPlacedOnRightSide = false;
  bool isPointerDown = false;
  bool inCollision = false;
  ef::Object* target = nullptr;       ///< the drop zone under the weight, or null
  /// Its place on the counter, taken at start: where taking it off a pan sends it.
  ef::Object* homeParent = nullptr;
  ef::Vec2 homePosition{};
  float homeRotation = 0;

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override { onTriggerStay(other); }
  void onTriggerStay(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

  void setColliderEnabled(bool on);
  void setSortingOrder(int order);
  /// Whether `o` is one of the level's drop zones.
  static bool isDropZone(const ef::Object* o);

 protected:
  void returnToStart() override;

 private:
  bool placing_ = false;  // this release handed the weight to the level's slide
};

}  // namespace everyfix
