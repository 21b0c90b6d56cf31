/*
 * Turns a touch between needle and balloon into a pop. awake() loads the clips once; each contact
 * with an unburst balloon then vibrates, plays a random clip if sounds are allowed, raises the
 * counter on `_script` that the hand checks, and calls Burst().
 */
#include "levels/level58/Level58Needle.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/level58/Level58Balloons.h"
#include "levels/level58/level58.h"

namespace everyfix {

void Level58Needle::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const std::string& path : balloonPopSounds) clips_.push_back(audio->clips().load(path));
}

void Level58Needle::onTriggerEnter(ef::Collider& other) {
  if (!_script || !other.object().compareTag("balloons")) return;
  auto* balloon = other.object().getComponent<Level58Balloons>();
  // Further contacts with a balloon that has already popped end here, before the counter.
  if (!balloon || balloon->isBurst()) return;
  Level::vibrate(VibrationType::rigid);
  if (Level::canPlaySounds() && BalloonPopSoundSource) {
    if (!clips_.empty())
      BalloonPopSoundSource->setClip(clips_[ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1)]);
    BalloonPopSoundSource->play();
  }
  ++_script->counter;
  // The string drops to the balloon's start height, or to its current height when `initialPos` is
  // not set.
  yPoss = balloon->initialPos ? balloon->initialPos->position().y : other.object().position().y;
  balloon->Burst(yPoss);
  if (!Level::isSimple() && Level::restartPacingFlag()) _script->ResetLevelWithAd();
}

void Level58Needle::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("BalloonPopSoundSource", BalloonPopSoundSource);
  v.field("balloonPopSounds", balloonPopSounds);
  v.field("yPoss", yPoss);
}

EF_REGISTER_COMPONENT(Level58Needle);

}  // namespace everyfix
