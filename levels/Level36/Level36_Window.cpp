/*
 * Looks up the window's monkey by child order, so rearranging the window's children changes what
 * `monkey` points to.
 */
#include "levels/Level36/Level36_Window.h"

#include "engine/fields.h"

namespace everyfix {

void Level36_Window::start() {
  if (ef::Object* room = object().child(1)) monkey = room->child(0);
}

void Level36_Window::fields(ef::FieldVisitor& v) { v.field("monkey", monkey); }

EF_REGISTER_COMPONENT(Level36_Window);

}  // namespace everyfix
