#include "levels/Level56/Level56.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level56/Level56Fishes.h"
#include "levels/Level56/Level56Hook.h"

namespace everyfix {

void Level56::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const auto& path : FishSounds) catchClips_.push_back(audio->clips().load(path));
  if (waves) wavesRestWidth_ = waves->size.x;
  if (Seawaves) seawavesRestWidth_ = Seawaves->size.x;
}

void Level56::start() {
  // 1. The bar's fish icon breathes for as long as the level is being played.
  if (fishImg) iconPulse_ = ef::tween::scale(fishImg, 1.2f, 0.5).loops(-1, ef::Loop::Yoyo);
  // 2. The stream of fish starts on its own (the spawner beside the level).
  // 3. One design only.
  if (!isSimple()) ResetDesignEvent(1);
}

void Level56::update() {
  const float dt = ef::Time::deltaTime();
  growTiled(waves, kWavesGrowth * dt, wavesRestWidth_);
  growTiled(Seawaves, kSeawavesGrowth * dt, seawavesRestWidth_);
}

void Level56::growTiled(ef::SpriteRenderer* strip, float amount, float restWidth) {
  if (!strip) return;
  strip->size.x += amount;
  if (!strip->sprite) return;
  // The strip is centred, so its left edge (where the tiles start) sits at −width / 2: taking
  // two tiles off the width moves that edge by exactly one tile, and the crests stay put.
  const float pair = 2.0f * strip->sprite->worldSize().x;
  if (pair > 0 && strip->size.x > restWidth + pair) strip->size.x -= pair;
}

void Level56::playCatchSound(Level56Hook* hook) {
  if (!Level::canPlaySounds()) return;
  if (hook && hook->hookSound) hook->hookSound->stop();
  if (!FishSoundSource) return;
  if (!catchClips_.empty()) {
    const int last = static_cast<int>(catchClips_.size()) - 1;
    FishSoundSource->setClip(catchClips_[ef::Engine::current().random().range(0, last)]);
  }
  FishSoundSource->play();
}

void Level56::countCatch() {
  if (!sliderFill) return;
  sliderFill->setFillAmount(sliderFill->fillAmount() + kFillPerCatch);
  // Ten single-precision tenths add up to a hair over 1; the image clamps, and the test is >=,
  // so the tenth catch ends the level whatever the rounding.
  if (sliderFill->fillAmount() >= 1.0f) levelCleared();
}

void Level56::levelCleared() {
  // Fish keep biting after the bar is full; the level ends once.
  if (clearing_ || ended()) return;
  clearing_ = true;
  Level::stopVibration();
  iconPulse_.kill();
  if (fishImg) fishImg->setActive(false);
  if (tickImg) tickImg->setActive(true);
  if (isSimple()) {
    invoke("ShowLevelCompleteDialogue", kCompleteDelay, [this] { markCleared(); });
  } else {
    markCleared();
    invoke("ResetLevel", kResetDelay, [this] { ResetLevel(); });
  }
}

void Level56::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("fishSpawner", fishSpawner);
  v.field("sliderFill", sliderFill);
  v.field("waves", waves);
  v.field("Seawaves", Seawaves);
  v.field("countFish", countFish);
  v.field("fishImg", fishImg);
  v.field("tickImg", tickImg);
  v.field("FishSoundSource", FishSoundSource);
  v.field("FishSounds", FishSounds);
}

EF_REGISTER_LEVEL(Level56);

}  // namespace everyfix
