/*
 * Runs the barbell level from the first strain to the lift. start() sets the body and biceps
 * swinging and opens the sweat stream; after that the rings drive everything by calling
 * RingPressed and RingReleased. A release that was a pull is counted, switches on the next ring of
 * that side and sends the ring falling, and the sixth leads to levelCleared. The side comes from
 * the ring passed in, not from isLeft, so two fingers can work at once.
 */
#include "levels/Level34/Level34.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level34/Level34Sweat.h"
#include "levels/Level34/Level34WeightRing.h"

namespace everyfix {

namespace {
float randomBetween(float a, float b) { return ef::Engine::current().random().range(a, b); }
}  // namespace

// With no engine or no audio system the clip lists stay empty, and playRandom then plays whatever
// clip its source already holds.
void Level34::awake() {
  if (!ef::Engine::hasCurrent()) return;
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>()) {
    for (const auto& p : manGruntSoundClips) grunts_.push_back(audio->clips().load(p));
    for (const auto& p : plateSoundClips) plates_.push_back(audio->clips().load(p));
  }
}

void Level34::start() {
  // The duration is drawn once, so every swing of this loop takes the same time. From a scale of 1
  // it runs to 0.9 and back. The handle is kept because levelCleared has to stop it.
  if (bodyCrease)
    tween_ = ef::tween::scaleX(bodyCrease, bodyCrease->localScale().x * trembleScale, randomBetween(minTremble, maxTremble))
                 .loops(-1, ef::Loop::Yoyo);
  bicepsMovement();
  if (sweatSpawner) {
    sweatSpawner->minSpawnTime = minSpawnTime;
    sweatSpawner->maxSpawnTime = maxSpawnTime;
    sweatSpawner->play();
  }
  if (!isSimple()) ResetDesignEvent(1);
}

void Level34::bicepsMovement() {
  // A separate draw for each biceps lets them drift out of step.
  for (ef::Object* b : biceps)
    if (b) ef::tween::scaleY(b, b->localScale().y * twitchScale, randomBetween(minTremble, maxTremble)).loops(-1, ef::Loop::Yoyo);
}

void Level34::sweatParticles() {
  for (ef::ParticleSystem* p : sweatParticle)
    if (p) p->play();
}

void Level34::playRandom(ef::AudioSource* source, const std::vector<ef::ClipRef>& clips) {
  if (!source || !canPlaySounds()) return;
  // The empty check keeps the upper bound from becoming -1; with two clips the bounds are 0 and 1.
  if (!clips.empty()) source->setClip(clips[ef::Engine::current().random().range(0, static_cast<int>(clips.size()) - 1)]);
  playSound(source);
}

void Level34::manGrunt() {
  if (!canPlaySounds() || !manSoundSource) return;
  // With five rings off the strain is nearly over: no grunt for the last one.
  if (ringCount == kRings - 1) {
    // Cuts off a grunt still sounding from the press before.
    manSoundSource->stop();
    return;
  }
  playRandom(manSoundSource, grunts_);
}

void Level34::ringSound() { playRandom(ringSoundSource, plates_); }

// If just one of the two sources is still sounding, both start afresh; the press stays quiet only
// when both are busy.
void Level34::RingPressed() {
  const bool ringBusy = ringSoundSource && ringSoundSource->isPlaying();
  const bool manBusy = manSoundSource && manSoundSource->isPlaying();
  if (ringBusy && manBusy) return;
  ringSound();
  manGrunt();
}

void Level34::RingReleased(Level34WeightRing& ring, bool pulledOff) {
  isPicked = false;
  // A tap, or a ring put back on its place, ends here, and so does a second finger's ring let go
  // after the end.
  if (!pulledOff || ended()) return;
  ++ringCount;
  if (particle) {
    particle->object().setPosition(ring.object().position());
    particle->play();
  }
  sweatParticles();
  if (ringSoundSource) ringSoundSource->stop();
  playSound(ringFallSoundSource);
  // The next ring inward on the ring's own side can be taken now.
  const bool left = ring.isLeftRing();
  // The count doubles as the index of the ring to open: the first left pull makes it 1 and enables
  // leftRings[1]. It stops at 2, the innermost of three, so the third pull on a side adds to
  // ringCount but not here.
  int& count = left ? countLeft : countRight;
  const auto& side = left ? leftRings : rightRings;
  if (count <= 1) {
    ++count;
    if (count < static_cast<int>(side.size()) && side[count])
      if (auto* box = side[count]->object().getComponent<ef::BoxCollider>()) box->setEnabled(true);
  }
  // Without yPoss the floor is the ring's own height, so it spins on the spot before it vanishes.
  ring.fall(yPoss ? yPoss->position().y : ring.object().position().y);
  if (ringCount != kRings) return;
  vibrate(VibrationType::success);
  playSound(levelCompleteSoundSource);
  if (sadFace) sadFace->object().setActive(false);
  if (happyFace) happyFace->object().setActive(true);
  levelCleared();
}

void Level34::levelCleared() {
  // Everything below depends on markCleared() accepting the clear; a refused call changes nothing.
  if (!markCleared()) return;
  if (ArmsRest) ArmsRest->setActive(false);
  if (ArmsLift) ArmsLift->setActive(true);
  tween_.kill();
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level34::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("ringCount", ringCount);
  v.field("yPoss", yPoss);
  v.field("isPicked", isPicked);
  v.field("happyFace", happyFace);
  v.field("sadFace", sadFace);
  v.field("sweat", sweat);
  v.field("sweatSpawner", sweatSpawner);
  v.field("biceps", biceps);
  v.field("minSpawnTime", minSpawnTime);
  v.field("maxSpawnTime", maxSpawnTime);
  v.field("particle", particle);
  v.field("sweatParticle", sweatParticle);
  v.field("bodyCrease", bodyCrease);
  v.field("isLeft", isLeft);
  v.field("countLeft", countLeft);
  v.field("countRight", countRight);
  v.field("leftRings", leftRings);
  v.field("rightRings", rightRings);
  v.field("manGruntSoundClips", manGruntSoundClips);
  v.field("plateSoundClips", plateSoundClips);
  v.field("manSoundSource", manSoundSource);
  v.field("ringFallSoundSource", ringFallSoundSource);
  v.field("levelCompleteSoundSource", levelCompleteSoundSource);
  v.field("ringSoundSource", ringSoundSource);
  v.field("ArmsRest", ArmsRest);
  v.field("ArmsLift", ArmsLift);
  v.field("trembleScale", trembleScale);
  v.field("twitchScale", twitchScale);
  v.field("minTremble", minTremble);
  v.field("maxTremble", maxTremble);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level34);

}  // namespace everyfix
