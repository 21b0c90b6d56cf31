#include "levels/Level20_PenBalance/Level20HandDrag.h"

#include "engine/fields.h"
#include "engine/time.h"

namespace everyfix {

void Level20HandDrag::moveTowards(ef::Vec2 target) {
  ef::Object& o = object();
  const float gap = target.x - o.position().x;
  // The pen tips towards the side the hand still has to go, more the further it trails.
  if (pen) pen->setLocalRotation(pen->localRotation() + ef::Time::deltaTime() * gap * rotSpeed);
  Draggable::moveTowards(target);
}

void Level20HandDrag::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  Level::stopVibration();
}

void Level20HandDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("pen", pen);
  v.field("rotSpeed", rotSpeed);
}

EF_REGISTER_COMPONENT(Level20HandDrag);
EF_REGISTER_COMPONENT(Level20);

}  // namespace everyfix
