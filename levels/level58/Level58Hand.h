// The hand with the needle: dragged by the player with the drag family's smoothed drag (it closes
// `dragSpeed` of the gap to the finger every frame), its x held between the x of `maxHandPos` and
// of `minHandPos` (the first is the lower bound: the band takes its bounds in either order), its y
// free. It stays where it is let go. In the main sequence every drag step checks the count: at
// fifteen bursts or more the hand stops taking drags and the level is cleared.
#pragma once

#include "engine/drag.h"

namespace everyfix {

class level58;

class Level58Hand : public ef::Draggable {
 public:
  EF_COMPONENT(Level58Hand)

  Level58Hand() {
    clampX = true;
    is_allowed_to_return = false;
  }

  level58* _script = nullptr;

  void onPointerDrag(const ef::PointerEvent& e) override;
  /// The drag family's fields, with the hand's own names for three of them: `dragSpeed` is
  /// DragSpeed, `maxHandPos` and `minHandPos` are the band's two marker objects.
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
