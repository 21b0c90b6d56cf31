// The drag idiom most draggable objects share, as one component with its variants.
//
// Press (only while `is_dragable`): the local position and scale are kept, and `offset` = the
// object's world position − the pointer's world position. Every frame while held: target = pointer
// world position + `offset` + `offsetToBeAdded`, and the object closes `DragSpeed` (clamped 0..1)
// of the gap to it per frame (60 frames a second). Release: with `is_allowed_to_return` the object
// jumps back to the kept local position. Levels subscribe to the three notifications or derive and
// override the hooks; variants:
//  - Placement: DragSpeed 1 (no smoothing);
//  - axis lock: only x or only y follows the pointer;
//  - Interface: an interface element's anchored position moves by the pointer's movement divided
//    by the canvas scale (pointer pixels to canvas pixels);
//  - a physics drag (moving a body) overrides `moveTowards`.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"

namespace ef {

enum class DragAxis { Both, XOnly, YOnly };
enum class DragMode { World, Interface };

class Draggable : public Component {
 public:
  EF_COMPONENT(Draggable)
  bool is_dragable = true;
  bool is_allowed_to_return = true;
  float DragSpeed = 0.1f;
  DragAxis axis = DragAxis::Both;
  DragMode mode = DragMode::World;
  Vec2 old_position{};
  Vec2 old_scale{1, 1};
  Vec2 offset{};
  Vec2 offsetToBeAdded{};
  /// True between an accepted press and its release.
  bool isDragging() const { return dragging_; }

  Event<> ActionDownEvent;
  Event<> ActionMoveEvent;
  Event<> ActionUpEvent;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  bool handlesPointer() const override { return mode == DragMode::Interface; }
  void fields(FieldVisitor& v) override;

 protected:
  /// Where the pointer asks the object to be this frame (world, or anchored for Interface).
  virtual Vec2 dragTarget(const PointerEvent& e) const;
  /// Moves the object one drag step towards `target`.
  virtual void moveTowards(Vec2 target);
  /// Puts the object back where the press found it.
  virtual void returnToStart();

 private:
  bool dragging_ = false;
};

}  // namespace ef
