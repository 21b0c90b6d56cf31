/*
 * Turns the drum's trigger contacts into the level's hair count and its cat flag, both of which
 * live in the level behind _script. A counted hair and the cat's exit are each followed by
 * CheckCleared(), so the win can come from whichever happens last. The contacts don't touch the
 * look; update() reads the count afresh and sets both animator bools from it.
 */
#include "levels/Level53/Level53Roller.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level53/Level53.h"

namespace everyfix {

void Level53Roller::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const auto& path : hairSound) clips_.push_back(audio->clips().load(path));
}

void Level53Roller::start() {
  if (anim) {
    anim->setBool("isSimple", false);
    anim->setBool("isComplex", false);
  }
}

void Level53Roller::update() { showLook(); }

void Level53Roller::showLook() {
  if (!anim || !_script) return;
  const auto [simple, complex] = lookFor(_script->totalHairs);
  anim->setBool("isSimple", simple);
  anim->setBool("isComplex", complex);
}

void Level53Roller::onTriggerEnter(ef::Collider& other) {
  if (!_script) return;
  ef::Object& o = other.object();
  if (o.compareTag(kCatTag)) {
    _script->onCat = true;
    return;
  }
  // A cleared rug takes no more hairs (several may enter in the step of the 41st).
  if (!o.compareTag(kHairTag) || !o.activeInHierarchy() || _script->clearing()) return;
  // The draw takes 0 or 1 and only 0 sticks. It comes before the cat test, so a contact over the
  // cat uses up a random number too.
  if (ef::Engine::current().random().range(0, 1) != 0 || _script->onCat) return;
  if (catHairSoundSource && !catHairSoundSource->isPlaying() && Level::canPlaySounds()) {
    if (!clips_.empty())
      catHairSoundSource->setClip(clips_[ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1)]);
    _script->playSound(catHairSoundSource);
  }
  // Deactivated before the count goes up, so a later contact with the same hair fails the
  // activeInHierarchy() test above and can't count it twice.
  o.setActive(false);
  ++_script->totalHairs;
  _script->CheckCleared();
}

void Level53Roller::onTriggerExit(ef::Collider& other) {
  if (!_script || !other.object().compareTag(kCatTag)) return;
  _script->onCat = false;
  _script->CheckCleared();
}

void Level53Roller::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("catHairSoundSource", catHairSoundSource);
  v.field("hairSound", hairSound);
  v.field("anim", anim);
}

EF_REGISTER_COMPONENT(Level53Roller);

}  // namespace everyfix
