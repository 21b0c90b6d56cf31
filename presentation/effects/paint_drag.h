// The paint-and-erase tool: a sponge, nozzle or brush dragged over an erase mask. It is the usual
// drag (ef::Draggable: press keeps the rest position and the pointer offset, the object closes
// `DragSpeed` of the gap per frame, release jumps back when allowed); while it is held the mask
// under it takes input, so the picture is rubbed away where the mask says (under the pointer, or
// under the object the mask follows).
//
// Traps:
//  - The mask is switched on only by an accepted press (`is_dragable`), but switched off by every
//    release, so a tool made undraggable mid-stroke never leaves the mask erasing.
//  - Disabling or destroying the tool mid-stroke also switches the mask off.
#pragma once

#include "engine/drag.h"
#include "engine/erase_mask.h"

namespace everyfix {

class PaintDrag : public ef::Draggable {
 public:
  EF_COMPONENT(PaintDrag)
  /// The mask this tool rubs (may be absent: the tool then only drags).
  ef::Ref<ef::EraseMask> _scratchCard;
  /// The pointer's screen point at the press (reference pixels, y up).
  ef::Vec2 screenPoint{};

  /// Raises ActionMoveEvent (for animation events and levels that move the tool themselves).
  void rem_event_function();

  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void setMaskInput(bool on);
};

}  // namespace everyfix
