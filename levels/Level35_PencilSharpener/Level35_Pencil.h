// One pencil of the sharpener level: an interface element with its own canvas (so it can be drawn
// above or below the sharpener), a kinematic body and a box collider over its painted body, plus a
// small collider at its tip that leads it into the sharpener.
//
// The pencil's pivot is its tip end: its position is where the tip starts, so every pencil is
// pinned at the blade by the same point whatever its length, and pencils laid into the grooves line
// up at their tips.
//
// Input: the engine's physics drag (pencil.json: `physics` Transform, never returning) holds the
// kinematic body weightless and still while the pencil is held and puts the pencil on the target
// in the frame the finger moves (it only meets triggers, so it needs no move through the
// physics); the pencil's own rules choose the target (the mouth's lane and its one-way limits,
// the pin at the blade). A press is taken only when the level allows it (acceptsPress); drag steps and the
// release of a refused press do nothing but end the drag, so a press on another pencil during
// sharpening can never move it with a grip taken long ago.
#pragma once

#include <vector>

#include "engine/camera.h"
#include "engine/drag.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace everyfix {

class Level35_PencilSharpener;
class Level35_PencilDetector;

class Level35_Pencil : public ef::Draggable {
 public:
  EF_COMPONENT(Level35_Pencil)

  Level35_Pencil() { DragSpeed = 1; }

  Level35_PencilSharpener* levelController = nullptr;
  ef::BoxCollider* boxCollider2D = nullptr;
  ef::Rigidbody* rigidbody2D = nullptr;
  Level35_PencilDetector* detector = nullptr;
  ef::Canvas* canvas = nullptr;
  ef::Object* shadowObj = nullptr;   ///< shown while the pencil lies still
  ef::Object* HeadObj = nullptr;     ///< the sharpened tip: the pencil is sharp once it is shown
  ef::Object* HeadObjCol = nullptr;  ///< collider at the tip; off once the sharp pencil is out
  std::vector<ef::Object*> ashes;    ///< its shavings, shown one by one while it is sharpened

  bool isDrag = false;
  bool isLockX = false;     ///< in the mouth: y held at the mouth, only x follows the finger
  bool lockPosition = false;  ///< pinned at the blade while it is sharpened
  bool isPlaced = false;    ///< lies in a groove
  ef::Vec2 startPos{};      ///< world position at start; its x is kept in a groove
  ef::Vec2 lastCurrentPosition{};  ///< position after the last drag step
  ef::Vec2 lastPosi{};      ///< last target given to the body

  bool isSharp() const { return HeadObj && HeadObj->activeSelf(); }
  /// The pencil's position (its tip end), world units.
  ef::Vec2 position() const { return object().position(); }
  /// Teleports the pencil (the body follows at the next physics step) and stops it.
  void placeAt(ef::Vec2 world);
  /// Drawing order of its canvas, counted from the level's base (see the level's k*Order).
  void setSortingOrder(int order);
  int sortingOrder() const;
  /// The detector took the pencil into the mouth / let it go again.
  void enterMouth();
  void leaveMouth();

  void awake() override;
  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  void setShadow(bool shown);
  float mouthY() const;
};

}  // namespace everyfix
