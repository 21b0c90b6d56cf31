/*
 * Maps the event names an animation clip fires to methods by plain string comparison: one
 * component plays sounds, the other switches off the animator on its own object. The three sounds
 * go through one helper that asks the game manager at the moment of the event, so a changed sound
 * setting counts from the next event on.
 */
#include "presentation/effects/anim_events.h"

#include "core/game_manager.h"
#include "engine/fields.h"

namespace everyfix {

namespace {
void playIfSoundsOn(const ef::Ref<ef::AudioSource>& source) {
  if (!GameManager::Instance().CanPlaySounds()) return;
  // A reference that resolves to no source makes the event pass silently.
  if (ef::AudioSource* s = source.get()) s->play();
}
}  // namespace

void TV_AnimEvent::PlaySoundHit1() { playIfSoundsOn(hit1Sound); }
void TV_AnimEvent::PlaySoundHitLast() { playIfSoundsOn(hitLastSound); }
void TV_AnimEvent::PlayGlitchSound() { playIfSoundsOn(glitchSound); }

void TV_AnimEvent::onAnimationEvent(const std::string& name) {
  if (name == "PlaySoundHit1") PlaySoundHit1();
  else if (name == "PlaySoundHitLast") PlaySoundHitLast();
  else if (name == "PlayGlitchSound") PlayGlitchSound();
}

void TV_AnimEvent::fields(ef::FieldVisitor& v) {
  v.field("hit1Sound", hit1Sound);
  v.field("hitLastSound", hitLastSound);
  v.field("glitchSound", glitchSound);
}

void AnimationEvent::DisableAnimator() {
  if (ef::Animator* a = object().getComponent<ef::Animator>()) a->setEnabled(false);
}

void AnimationEvent::onAnimationEvent(const std::string& name) {
  if (name == "DisableAnimator") DisableAnimator();
}

EF_REGISTER_COMPONENT(TV_AnimEvent);
EF_REGISTER_COMPONENT(AnimationEvent);

}  // namespace everyfix
