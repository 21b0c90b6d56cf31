/*
 * The level hears of every collision before the name filter runs, so contacts that make no bounce
 * still reach it; bounce sounds go through the level too.
 */
#include "levels/Level15/Level15Ball.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level15/Level15.h"

namespace everyfix {

bool Level15Ball::Bounces(const std::string& name) {
  return name == "table" || name == "table_2" || name == "table_3" || name == "glass";
}

void Level15Ball::onCollisionEnter(const ef::Collision& c) {
  if (!c.other) return;
  if (_script) _script->BallCollided(*c.other);
  if (!Bounces(c.other->object().name()) || ballBounceSounds.empty()) return;
  // Both ends of the range can come up: five sounds give last = 2, two give 1.
  const int last = std::min<int>(3, static_cast<int>(ballBounceSounds.size())) - 1;
  ef::AudioSource* s = ballBounceSounds[ef::Engine::current().random().range(0, last)];
  if (_script) _script->playSound(s);
}

void Level15Ball::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("ballBounceSounds", ballBounceSounds);
}

EF_REGISTER_COMPONENT(Level15Ball);

}  // namespace everyfix
