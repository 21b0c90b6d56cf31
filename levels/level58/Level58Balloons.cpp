/*
 * Carries one pooled balloon through sending, bursting and parking. Spawn() and SpawnFromHere()
 * hand the object to the level's spawner; adjustRoute() supplies the path and onSpawned() readies
 * the parts for a new rise. Burst() changes what is seen and starts the timed hiding, but the
 * balloon stays unavailable until onReturned() leads to ResetBalloons(), which frees it again.
 */
#include "levels/level58/Level58Balloons.h"

#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/level58/level58.h"

namespace everyfix {

ef::Spawner* Level58Balloons::spawner() const { return _script ? _script->balloonSpawner : nullptr; }

void Level58Balloons::start() {
  if (ef::Object* s = string()) initialStringPoss = s->position();
  // Burst() fades the remains to full alpha; onSpawned() undoes that with the colour read here, so
  // the next burst can fade in again.
  if (popedBalloon)
    if (auto* sr = popedBalloon->getComponent<ef::SpriteRenderer>()) balloonColor = sr->color();
}

void Level58Balloons::Spawn() {
  if (!isFreeToEndSpawn) return;
  if (ef::Spawner* s = spawner()) s->spawn(object());
}

void Level58Balloons::SpawnFromHere() {
  if (ef::Spawner* s = spawner(); s && maySpawn()) s->spawnFromHere(object());
}

void Level58Balloons::adjustRoute(ef::SpawnRoute& route) {
  route.path(initialPos, finalPos, minXPos, MaxXPos, minTravelTime, maxTravelTime).axis = ef::SpawnAxis::Y;
}

void Level58Balloons::killBurstTweens() {
  for (ef::Object* part : {string(), popedBalloon, balloonParticle})
    if (part) ef::tween::killAll(part);
}

void Level58Balloons::onSpawned(ef::Spawner&) {
  isFreeToSpawn = false;
  burst_ = false;
  // The newest balloon goes first among its siblings (every pool balloon carries one name), so
  // a path to the first names the balloon just sent.
  object().setAsFirstSibling();
  // Leftover tweens and a pending clean-up have to end before the parts are reset below, or they
  // could go on moving, scaling or hiding the balloon during its new rise.
  killBurstTweens();
  stopAllSequences();
  if (auto* capsule = object().getComponent<ef::CapsuleCollider>()) capsule->setEnabled(true);
  if (ef::Object* s = string()) {
    s->setActive(true);
    s->setLocalPosition(kStringLocal);
  }
  if (balloonParticle) {
    if (auto* sr = balloonParticle->getComponent<ef::SpriteRenderer>()) sr->sortingOrder = particleSortingOrder;
    balloonParticle->setLocalScale({1, 1});
  }
  if (popedBalloon) {
    popedBalloon->setLocalScale({1, 1});
    if (auto* sr = popedBalloon->getComponent<ef::SpriteRenderer>()) sr->setColor(balloonColor);
  }
}

void Level58Balloons::ResetBalloons() {
  ef::Spawner* s = spawner();
  // giveBack() re-enters this method through onReturned(), and that inner pass does the parking.
  // The return keeps the outer call from doing it a second time.
  if (s && s->isLive(object())) {
    s->giveBack(object());  // parks it; this runs again from onReturned
    return;
  }
  if (initialPos) object().setPosition(initialPos->position());
  if (ef::Object* str = string()) str->setActive(true);
  object().setActive(false);
  isFreeToSpawn = true;
  burst_ = false;
  // Burst() switched this renderer off and onSpawned() does not touch it, so a balloon parked
  // without this line would rise unseen.
  if (auto* sr = object().getComponent<ef::SpriteRenderer>()) sr->setEnabled(true);
  if (popedBalloon) popedBalloon->setActive(false);
}

void Level58Balloons::Burst(float stringTo) {
  // The needle reads this flag through isBurst(), which keeps one balloon from being counted
  // twice.
  burst_ = true;
  if (auto* sr = object().getComponent<ef::SpriteRenderer>()) sr->setEnabled(false);
  if (auto* capsule = object().getComponent<ef::CapsuleCollider>()) capsule->setEnabled(false);
  if (ef::Object* picture = burstPicture()) {
    picture->setActive(true);
    if (auto* sr = picture->getComponent<ef::SpriteRenderer>()) {
      sr->sortingOrder = burstSortingOrder;
      ef::tween::fade(sr, 1.0f, kBurstTime);
    }
    ef::tween::scale(picture, 1.2f, kBurstTime);
  }
  // The drop takes 0.8 s while the balloon is hidden after 0.5 s, so this tween can outlast the
  // clean-up; killBurstTweens() ends it at the next spawn.
  if (ef::Object* s = string()) ef::tween::moveY(s, stringTo, kStringDrop);
  RestetBalloonAfterPoping();
}

void Level58Balloons::RestetBalloonAfterPoping() { startSequence(resetBalloon()); }

ef::Sequence Level58Balloons::resetBalloon() {
  if (balloonParticle) ef::tween::scale(balloonParticle, 1.5f, kClearTime);
  co_await ef::wait(kClearTime);
  // Hidden, its rise runs on; the spawner parks it when that rise ends. Hiding ends this
  // sequence too, so nothing of it runs past the next line.
  object().setActive(false);
  if (ef::Object* s = string()) s->setPosition(initialStringPoss);
}

void Level58Balloons::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("minXPos", minXPos);
  v.field("MaxXPos", MaxXPos);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("popedBalloon", popedBalloon);
  v.field("isFreeToSpawn", isFreeToSpawn);
  v.field("isFreeToEndSpawn", isFreeToEndSpawn);
  v.field("balloonParticle", balloonParticle);
  v.field("initialStringPoss", initialStringPoss);
  v.field("balloonColor", balloonColor);
  v.field("particleSortingOrder", particleSortingOrder);
  v.field("burstSortingOrder", burstSortingOrder);
}

EF_REGISTER_COMPONENT(Level58Balloons);

}  // namespace everyfix
