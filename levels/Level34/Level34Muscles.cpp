/*
 * Swings the object's scale between its starting size and kPulse times it, endlessly.
 */
#include "levels/Level34/Level34Muscles.h"

#include "engine/tween.h"

namespace everyfix {

void Level34Muscles::start() {
  ef::tween::scale(&object(), object().localScale() * kPulse, kPulseTime).loops(-1, ef::Loop::Yoyo);
}

EF_REGISTER_COMPONENT(Level34Muscles);

}  // namespace everyfix
