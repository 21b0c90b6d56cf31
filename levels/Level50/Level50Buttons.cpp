/*
 * Passes a key's press and release to the level, which holds the state of the attempt.
 */
#include "levels/Level50/Level50Buttons.h"

#include "engine/fields.h"
#include "levels/Level50/Level50.h"

namespace everyfix {

ef::Text* Level50Buttons::label() const { return object().getComponentInChildren<ef::Text>(true); }

std::string Level50Buttons::digit() const {
  const ef::Text* t = label();
  return t ? t->text : std::string();
}

void Level50Buttons::onPointerDown(const ef::PointerEvent&) {
  if (_script) _script->keyPressed(*this);
}

void Level50Buttons::onPointerUp(const ef::PointerEvent&) {
  // The key itself is not passed on, because the level looks only at how many digits are in.
  if (_script) _script->keyReleased();
}

void Level50Buttons::fields(ef::FieldVisitor& v) { v.field("_script", _script); }

EF_REGISTER_COMPONENT(Level50Buttons);

}  // namespace everyfix
