#include "levels/level58/Level58Hand.h"

#include "engine/fields.h"
#include "levels/level58/level58.h"

namespace everyfix {

void Level58Hand::onPointerDrag(const ef::PointerEvent& e) {
  // A drag step is one of an accepted press while the hand may be dragged.
  const bool step = is_dragable && isDragging();
  ef::Draggable::onPointerDrag(e);
  if (!step || !_script || !Level::isSimple() || _script->counter < level58::kWinBursts) return;
  is_dragable = false;
  _script->levelCleared();
}

void Level58Hand::fields(ef::FieldVisitor& v) {
  ef::Draggable::fields(v);
  v.field("_script", _script);
  v.field("dragSpeed", DragSpeed);
  v.field("maxHandPos", clampMinObject);
  v.field("minHandPos", clampMaxObject);
}

EF_REGISTER_COMPONENT(Level58Hand);

}  // namespace everyfix
