/*
 * Narrows the base class's drag to a downward pull, by limiting each position it asks for in
 * moveTowards.
 */
#include "levels/Level50/Level50ScriptDrag.h"

#include <algorithm>

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level50ScriptDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Level::vibrate(VibrationType::rigid);
  if (source && !source->isPlaying() && Level::canPlaySounds()) source->play();
  Draggable::onPointerDown(e);
  oldPosition = old_position;
}

void Level50ScriptDrag::moveTowards(ef::Vec2 target) {
  ef::Object& o = object();
  const ef::Vec2 p = o.position();
  // Down only: never above where the pull has taken it, never below the bound.
  const float lowest = scriptDragBound ? scriptDragBound->position().y : p.y;
  // The current y is the upper limit, so each step down becomes the new ceiling. From y 2 with the
  // bound at 1, a target of 2.5 gives 2 and 0.5 gives 1. The min keeps the limits in the order
  // clamp requires if the painting is already below the bound.
  const float y = std::clamp(target.y, std::min(lowest, p.y), p.y);
  if (y != p.y) o.setPosition({p.x, y});
}

void Level50ScriptDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("scriptDragBound", scriptDragBound);
  v.field("offset", offset);
  v.field("oldPosition", oldPosition);
  v.field("source", source);
}

EF_REGISTER_COMPONENT(Level50ScriptDrag);

}  // namespace everyfix
