// The background music and the small scene-bound sound component.
#include "engine/engine.h"
#include "engine/fields.h"
#include "presentation/sfx_vfx_manager.h"

namespace everyfix {

namespace {
ef::AudioSystem* audio() {
  return ef::Engine::hasCurrent() ? ef::Engine::current().system<ef::AudioSystem>() : nullptr;
}
}  // namespace

// The music object's source only names the tune; it plays on the audio system's music channel,
// which outlives scene loads, so the tune runs on unbroken while the gameplay scene reloads for
// every level (the channel renews, not restarts, a tune that is already playing).
void BgSoundController::PlayMusic() {
  auto* src = object().getComponent<ef::AudioSource>();
  auto* a = audio();
  if (!src || !src->clip() || !a) return;
  a->playMusic(src->clip());
}

void BgSoundController::StopMusic() {
  if (auto* a = audio(); a && a->musicPlaying()) a->stopMusic();
}

EF_REGISTER_COMPONENT(BgSoundController);

void AudioManager::start() {
  if (!audioSource) audioSource = object().getComponent<ef::AudioSource>();
}

namespace {
void playOn(ef::AudioSource* src, const std::string& path) {
  auto* a = audio();
  if (!src || path.empty() || !a) return;
  src->setClip(a->clips().load(path));
  src->play();
}
const std::string* randomOf(const std::vector<std::string>& list) {
  if (list.empty()) return nullptr;
  return &list[ef::Engine::current().random().range(0, static_cast<int>(list.size()) - 1)];
}
}  // namespace

void AudioManager::playBulbSound() {
  if (auto* c = randomOf(bulbSound)) playOn(audioSource, *c);
}
void AudioManager::playTowerSound() {
  if (audioSource && audioSource->isPlaying()) return;
  playOn(audioSource, towerMoveSound);
}
void AudioManager::playFlagSound() { playOn(audioSource, flagSound); }
void AudioManager::playWatermelonSeedSound() {
  if (auto* c = randomOf(waterMelonSeed)) playOn(audioSource, *c);
}

void AudioManager::fields(ef::FieldVisitor& v) {
  v.field("audioSource", audioSource);
  v.field("towerMoveSound", towerMoveSound);
  v.field("flagSound", flagSound);
  v.field("bulbSound", bulbSound);
  v.field("waterMelonSeed", waterMelonSeed);
}

EF_REGISTER_COMPONENT(AudioManager);

}  // namespace everyfix
