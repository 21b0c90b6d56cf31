/*
 * Turns the animation event named PlaySoundHandWoosh into the hand's sound, provided a source is
 * set and sounds are on; other event names are ignored.
 */
#include "levels/Level6/Level6AnimEvent.h"

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

void Level6AnimEvent::PlaySoundHandWoosh() {
  if (handWooshSound && Level::canPlaySounds()) handWooshSound->play();
}

void Level6AnimEvent::onAnimationEvent(const std::string& name) {
  if (name == "PlaySoundHandWoosh") PlaySoundHandWoosh();
}

void Level6AnimEvent::fields(ef::FieldVisitor& v) { v.field("handWooshSound", handWooshSound); }

EF_REGISTER_COMPONENT(Level6AnimEvent);

}  // namespace everyfix
