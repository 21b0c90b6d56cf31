// The rubbing tool: a sponge, nozzle, torch or iron dragged over an erase mask. It is the usual
// drag (ef::Draggable: the press keeps the rest position and the pointer offset, the tool closes
// `DragSpeed` of the gap per frame, the release jumps back when allowed); from an accepted press
// to its release the mask takes input, so the picture is rubbed away where the mask says (under
// the object it follows, else under the pointer).
//
//   {"type": "EraseTool", "fields": {"_scratchCard": "Board/Dirt", "DragSpeed": 0.1}}
//
// Levels derive their tools from it (a companion that adds sounds, particles, a sole plate) and
// call the base in the hooks they override.
//
// Traps:
//  - The mask is switched on only by an accepted press (`is_dragable`), but switched off by every
//    release, so a tool made undraggable mid-stroke never leaves the mask erasing.
//  - Disabling or destroying the tool mid-stroke also switches the mask off.
//  - A level that swaps the mask in use (another design) points `_scratchCard` at the new one
//    with setMask(), which moves a running stroke over to it.
#pragma once

#include "engine/drag.h"
#include "engine/erase_mask.h"

namespace ef {

class EraseTool : public Draggable {
 public:
  EF_COMPONENT(EraseTool)

  /// The mask this tool rubs (may be absent: the tool then only drags).
  Ref<EraseMask> _scratchCard;
  /// The pointer's screen point at the press (reference pixels, y up).
  Vec2 screenPoint{};

  /// Raises ActionMoveEvent (for animation events and levels that move the tool themselves).
  void rem_event_function();
  /// Rubs `mask` from now on (null: nothing); a stroke under way carries on on the new mask.
  void setMask(EraseMask* mask);

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;
  void onDestroy() override;
  void fields(FieldVisitor& v) override;

 protected:
  void setMaskInput(bool on);
};

}  // namespace ef
