// One piece of the biscuit: a polygon collider with the piece's outline, and its picture on a child.
// A press on it breaks it off: its collider goes off (it takes no second press), its picture is
// hidden (the plate shows through), the crumbs puff where it was, and the level hears whether it
// was a right piece.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level5;

class Level5Piece : public ef::Component {
 public:
  EF_COMPONENT(Level5Piece)

  Level5* _script = nullptr;
  bool isCorrect = true;  ///< breaking it off is right (the biscuit around the star)
  ef::Object* picture = nullptr;  ///< what the player sees of the piece

  /// Broken off already (its collider is off).
  bool broken() const { return broken_; }

  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool broken_ = false;
};

}  // namespace everyfix
