/*
 * Plays sounds through a shared pool of audio sources and starts randomly chosen particle effects.
 * The named sound calls pick one path from their list and pass it to PlaySound, which loads the
 * clip and hands it to the first idle source. Stopping and querying go the other way, from the
 * path to the source holding that clip. One instance is live at a time: awake sets it and
 * onDestroy clears it.
 */
#include "presentation/sfx_vfx_manager.h"

#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/store.h"

namespace everyfix {

SFX_VFXManager* SFX_VFXManager::instance = nullptr;

namespace {

// A stored 0 means on, and so does a missing value, so sounds play until something else is saved.
bool soundsOn() { return saved::getInt(keys::kSounds, 0) == 0; }

ef::ClipRef clipFor(const std::string& path) {
  if (path.empty() || !ef::Engine::hasCurrent()) return nullptr;
  auto* audio = ef::Engine::current().system<ef::AudioSystem>();
  return audio ? audio->clips().load(path) : nullptr;
}

// Returns a pointer into the caller's list, good only while that list is unchanged, or null when
// it is empty. A list of three asks for an index from 0 to 2.
template <class T>
const T* pickOne(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  int i = ef::Engine::current().random().range(0, static_cast<int>(list.size()) - 1);
  return &list[i];
}

}  // namespace

void SFX_VFXManager::awake() {
  if (instance && instance != this) {
    scene().destroy(gameObject());
    return;
  }
  instance = this;
}

// Only the live instance clears the pointer; a duplicate removed by awake must leave it alone.
void SFX_VFXManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void SFX_VFXManager::PlaySound(const std::string& clip, bool loopable) {
  if (!soundsOn()) return;
  ef::ClipRef c = clipFor(clip);
  if (!c) return;
  for (ef::AudioSource* src : audioSources) {
    if (!src || src->isPlaying()) continue;
    src->setClip(c);
    // Set on each play because sources are reused: one that last looped would otherwise repeat a
    // one-shot clip.
    src->setLoop(loopable);
    src->play();
    return;
  }
  // Every source busy: the sound is dropped, never queued (a late click would only confuse).
}

// Ignores the sound setting, so a loop begun earlier can still be stopped once sounds are off. The
// match relies on one path giving back the same clip at each load.
void SFX_VFXManager::StopSound(const std::string& clip) {
  ef::ClipRef c = clipFor(clip);
  // Without the test of `c`, a path that yields no clip would match a source that holds none.
  for (ef::AudioSource* src : audioSources)
    if (src && c && src->clip() == c) {
      src->stop();
      return;
    }
}

bool SFX_VFXManager::IsPlaying(const std::string& clip) const {
  ef::ClipRef c = clipFor(clip);
  for (ef::AudioSource* src : audioSources)
    if (src && c && src->clip() == c) return src->isPlaying();
  return false;
}

namespace {
// Checking the setting here as well as in PlaySound keeps a muted call from drawing a random
// number.
void playFrom(SFX_VFXManager& m, const std::vector<std::string>& list) {
  if (!soundsOn()) return;
  if (const std::string* clip = pickOne(list)) m.PlaySound(*clip, false);
}
void playParticles(const std::vector<ef::ParticleSystem*>& list) {
  if (saved::getInt(keys::kMaxAdStop, 0) == 1) return;  // small device: no heavy effects
  // `p` is null for an empty list, `*p` for an unset entry. The object is activated before playing
  // because it may be hidden.
  if (ef::ParticleSystem* const* p = pickOne(list); p && *p) {
    (*p)->object().setActive(true);
    (*p)->play();
  }
}
}  // namespace

void SFX_VFXManager::PlayClickSound() { playFrom(*this, list_click_sounds); }
void SFX_VFXManager::PlayAppreciationSound() { playFrom(*this, list_appreciation_sounds); }
void SFX_VFXManager::PlayApplySound() { playFrom(*this, list_apply_sounds); }
void SFX_VFXManager::PlayPickupSound() { playFrom(*this, list_pickup_sounds); }
void SFX_VFXManager::PlayEnterSound() { playFrom(*this, list_enter_sounds); }
void SFX_VFXManager::PlayParticleSound() { playFrom(*this, list_particle_sounds); }
void SFX_VFXManager::PlayGameCompletionSound() { playFrom(*this, list_game_complete); }
void SFX_VFXManager::PlayLevelCompletionParticles() { playParticles(levelCompletionPar); }
void SFX_VFXManager::PlayCelebrationParticles() { playParticles(celebrationPar); }

void SFX_VFXManager::fields(ef::FieldVisitor& v) {
  v.field("audioSources", audioSources);
  v.field("failSound", failSound);
  v.field("increaseProgressSound", increaseProgressSound);
  v.field("unlockNewItemSound", unlockNewItemSound);
  v.field("dialogueOpenSound", dialogueOpenSound);
  v.field("receiveItemSound", receiveItemSound);
  v.field("coinAddSound", coinAddSound);
  v.field("stepCompleteSound", stepCompleteSound);
  v.field("thumbsUpSound", thumbsUpSound);
  v.field("bellSound", bellSound);
  v.field("bonusLevelSound", bonusLevelSound);
  v.field("list_click_sounds", list_click_sounds);
  v.field("list_appreciation_sounds", list_appreciation_sounds);
  v.field("list_apply_sounds", list_apply_sounds);
  v.field("list_game_complete", list_game_complete);
  v.field("list_particle_sounds", list_particle_sounds);
  v.field("list_enter_sounds", list_enter_sounds);
  v.field("list_pickup_sounds", list_pickup_sounds);
  v.field("celebrationPar", celebrationPar);
  v.field("levelCompletionPar", levelCompletionPar);
}

EF_REGISTER_COMPONENT(SFX_VFXManager);

}  // namespace everyfix
