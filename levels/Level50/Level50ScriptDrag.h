// The painting on the wall: it can only be pulled down, never above where the pull has taken it,
// and no lower than `scriptDragBound`; let go, it springs back to where it hung. Behind it is the
// note with the combination. It scrapes (`source`) and vibrates as it is taken.
//
// A drag-family placement (DragSpeed 1) whose step keeps x and ratchets y downwards only.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"

namespace everyfix {

class Level50ScriptDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level50ScriptDrag)

  Level50ScriptDrag() { DragSpeed = 1; }

  ef::Object* scriptDragBound = nullptr;  ///< its world y is the lowest the painting goes
  ef::Vec2 oldPosition{};                 ///< local position at the press
  ef::AudioSource* source = nullptr;      ///< the scrape of the pull

  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;
};

}  // namespace everyfix
