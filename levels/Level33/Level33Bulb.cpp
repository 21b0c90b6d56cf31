/*
 * Runs one pooled bulb's round from launch through break to idle. Launches go through the level's
 * spawner, which calls back for the route, on sending and on return. Sending and return both pass
 * through resetLook, so a bulb starts whole whatever state its last flight left. A press reports
 * to the level first, then swaps the picture and schedules the hiding.
 */
#include "levels/Level33/Level33Bulb.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level33/Level33.h"

namespace everyfix {

ef::Spawner* Level33Bulb::spawner() const { return _script ? _script->bulbSpawner : nullptr; }

void Level33Bulb::awake() {
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
    for (const std::string& path : bulbSounds) clips_.push_back(audio->clips().load(path));
}

void Level33Bulb::Spawn() {
  if (!maySpawn()) return;
  if (ef::Spawner* s = spawner()) s->spawn(object());
}

void Level33Bulb::SpawnFromHere() {
  if (ef::Spawner* s = spawner(); s && maySpawn()) s->spawnFromHere(object());
}

void Level33Bulb::adjustRoute(ef::SpawnRoute& route) {
  route.path(initialPos, finalPos, minXPos, MaxXPos, minTravelTime, maxTravelTime).axis = ef::SpawnAxis::Y;
}

void Level33Bulb::onSpawned(ef::Spawner&) {
  resetLook();
  // Must follow resetLook, which sets this flag to true; the other way round a bulb in flight
  // would pass maySpawn.
  isFreeToSpawn = false;
  if (_script && Level::isSimple() && _script->simpleBulb)
    if (auto* sr = sprite()) sr->setSprite(_script->simpleBulb);
  object().setAsFirstSibling();
}

void Level33Bulb::ResetBulb() {
  ef::Spawner* s = spawner();
  if (s && s->isLive(object())) {
    s->giveBack(object());  // parks it; the look follows from onReturned
    return;
  }
  if (initialPos) object().setPosition(initialPos->position());
  object().setActive(false);
  resetLook();
}

void Level33Bulb::resetLook() {
  // A bulb broken 0.2 s before its flight ends comes back with 0.3 s of the break still pending;
  // left running, that call could hide the bulb on its next flight. isFreeToEndSpawn is not
  // restored here, so the clearing bulb stays retired.
  cancelInvoke("BreakEnd");
  broken_ = false;
  isFreeToSpawn = true;
  if (auto* sr = sprite()) sr->setEnabled(true);
  if (BrokenBulb) BrokenBulb->setActive(false);
}

void Level33Bulb::onPointerDown(const ef::PointerEvent&) {
  // Only a whole bulb in flight breaks, and only once.
  auto* sr = sprite();
  // The sprite is disabled at the break, so its enabled state also marks a whole bulb.
  if (broken_ || !_script || !object().activeInHierarchy() || !sr || !sr->enabled()) return;
  broken_ = true;
  _script->BulbBroken(*this);
  if (Level::canPlaySounds() && src) {
    if (!clips_.empty()) src->setClip(clips_[ef::Engine::current().random().range(0, static_cast<int>(clips_.size()) - 1)]);
    src->play();
  }
  sr->setEnabled(false);
  if (BrokenBulb) BrokenBulb->setActive(true);
  Level::vibrate(VibrationType::rigid);
  if (bulbParticle) bulbParticle->play();
  // Half a second of shards, then the bulb is hidden; its flight runs on unseen.
  invoke("BreakEnd", kBreakTime, [this] {
    if (_script && !Level::isSimple() && Level::restartPacingFlag()) _script->ResetLevelWithAd();
    object().setActive(false);
  });
}

void Level33Bulb::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("minXPos", minXPos);
  v.field("MaxXPos", MaxXPos);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("BrokenBulb", BrokenBulb);
  v.field("isFreeToSpawn", isFreeToSpawn);
  v.field("isFreeToEndSpawn", isFreeToEndSpawn);
  v.field("bulbSounds", bulbSounds);
  v.field("src", src);
  v.field("bulbParticle", bulbParticle);
}

EF_REGISTER_COMPONENT(Level33Bulb);

}  // namespace everyfix
