/*
 * Offers tagged flies that touch the trigger to the level and, for each one accepted, plays a
 * randomly chosen clip after a delay.
 */
#include "levels/Level57/Level57Tongue.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level57/Level57.h"

namespace everyfix {

void Level57Tongue::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const auto& path : frogSounds) clips_.push_back(audio->clips().load(path));
}

void Level57Tongue::onTriggerEnter(ef::Collider& other) {
  if (!_script || other.object().tag() != "Bugs") return;
  // A second fly touched by the same shot is refused, so it causes no gulp.
  if (_script->catchFly(other.gameObject())) gulp();
}

void Level57Tongue::gulp() {
  if (!frogSoundSound) return;
  // Without loaded clips the source keeps the clip it has.
  if (!clips_.empty())
    frogSoundSound->setClip(clips_[ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1)]);
  // `_script` was checked in onTriggerEnter(), the only caller's path here.
  invoke("Gulp", gulpDelay, [this] { _script->playSound(frogSoundSound); });
}

void Level57Tongue::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("frogSoundSound", frogSoundSound);
  v.field("frogSounds", frogSounds);
  v.field("gulpDelay", gulpDelay);
}

EF_REGISTER_COMPONENT(Level57Tongue);

}  // namespace everyfix
