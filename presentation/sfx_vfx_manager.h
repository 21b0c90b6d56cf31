// Framework sound effects and the completion particles: a pool of audio sources (a sound that
// finds every source busy is dropped), single clips, clip lists that play one at random, and two
// particle lists. Everything here is silent while sounds are switched off.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/particles.h"

namespace everyfix {

class SFX_VFXManager : public ef::Component {
 public:
  EF_COMPONENT(SFX_VFXManager)
  static SFX_VFXManager* instance;

  std::vector<ef::AudioSource*> audioSources;
  // Single clips (recipe paths).
  std::string failSound, increaseProgressSound, unlockNewItemSound, dialogueOpenSound, receiveItemSound,
      coinAddSound, stepCompleteSound, thumbsUpSound, bellSound, bonusLevelSound;
  // Clip lists.
  std::vector<std::string> list_click_sounds, list_appreciation_sounds, list_apply_sounds, list_game_complete,
      list_particle_sounds, list_enter_sounds, list_pickup_sounds;
  std::vector<ef::ParticleSystem*> celebrationPar, levelCompletionPar;

  void PlaySound(const std::string& clip, bool loopable = false);
  void StopSound(const std::string& clip);
  bool IsPlaying(const std::string& clip) const;
  void PlayClickSound();
  void PlayAppreciationSound();
  void PlayApplySound();
  void PlayPickupSound();
  void PlayEnterSound();
  void PlayParticleSound();
  void PlayGameCompletionSound();
  void PlayLevelCompletionParticles();
  void PlayCelebrationParticles();

  void awake() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;
};

/// On the background-music object of a scene (one audio source with the music).
class BgSoundController : public ef::Component {
 public:
  EF_COMPONENT(BgSoundController)
  void PlayMusic();
  void StopMusic();
};

/// The sound component of a few scenes; its sounds do not consult the sound setting.
class AudioManager : public ef::Component {
 public:
  EF_COMPONENT(AudioManager)
  ef::AudioSource* audioSource = nullptr;
  std::string towerMoveSound, flagSound;
  std::vector<std::string> bulbSound, waterMelonSeed;
  void playBulbSound();
  void playTowerSound();
  void playFlagSound();
  void playWatermelonSeedSound();
  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
