// The fire hose: the drag idiom as placement (it sits at the finger + the grip's offset every
// frame, and jumps back to where it was taken when let go). Taking it starts the pump's sound
// and a buzz that lasts while it is held; dragging it switches the jet's trigger on, sprays and
// lifts the hose above the scene; letting go stops all of it. After the last flame the hose is
// no longer taken.
//
// Traps:
//  - The release does its stopping whether or not the press was taken, so nothing keeps running
//    when the hose went out of use under a held finger.
//  - `heldOrder` is scene data: level sprites stay below the interface's canvases.
#pragma once

#include "engine/drag.h"
#include "engine/render.h"

namespace everyfix {

class Level36;

class Level36WaterPipe : public ef::Draggable {
 public:
  EF_COMPONENT(Level36WaterPipe)
  Level36* _script = nullptr;
  ef::Object* fireCollider = nullptr;  ///< carries the jet's polygon trigger
  int heldOrder = 4;                   ///< the hose's sorting order once dragged

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  /// The jet's trigger, or null.
  ef::Collider* jet() const;

 private:
  bool usable() const;
};

}  // namespace everyfix
