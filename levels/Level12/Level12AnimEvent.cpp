/*
 * Turns animation event names into sounds: onAnimationEvent picks the method for a name, and both
 * methods go through one helper that checks the source and the sound setting at each call.
 */
#include "levels/Level12/Level12AnimEvent.h"

#include "core/level.h"
#include "engine/fields.h"

namespace everyfix {

namespace {
void playIfSoundsOn(ef::AudioSource* source) {
  if (source && Level::canPlaySounds()) source->play();
}
}  // namespace

void Level12AnimEvent::PlaySoundHandWoosh() { playIfSoundsOn(handWooshSound); }

void Level12AnimEvent::PlaySoundWEath() { playIfSoundsOn(eatSound); }

void Level12AnimEvent::onAnimationEvent(const std::string& name) {
  // A name that matches neither string is ignored.
  if (name == "PlaySoundHandWoosh") PlaySoundHandWoosh();
  else if (name == "PlaySoundWEath") PlaySoundWEath();
}

void Level12AnimEvent::fields(ef::FieldVisitor& v) {
  v.field("handWooshSound", handWooshSound);
  v.field("eatSound", eatSound);
}

EF_REGISTER_COMPONENT(Level12AnimEvent);

}  // namespace everyfix
