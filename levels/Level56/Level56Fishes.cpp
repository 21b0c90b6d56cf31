#include "levels/Level56/Level56Fishes.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level56/Level56.h"
#include "levels/Level56/Level56Hook.h"

namespace everyfix {

ef::Spawner* Level56Fishes::spawner() const { return _script ? _script->fishSpawner : nullptr; }

void Level56Fishes::Spawn() {
  if (!isFreeToEndSpawn || !initialPos || !finalPos) return;
  if (ef::Spawner* s = spawner()) s->spawn(object());
}

void Level56Fishes::adjustRoute(ef::SpawnRoute& route) {
  route.start = initialPos;
  route.end = finalPos;
  // Without a band the fish keeps the start marker's height.
  route.laneMin = minYPos ? minYPos : initialPos;
  route.laneMax = MaxYPos ? MaxYPos : route.laneMin;
  route.axis = ef::SpawnAxis::X;
  route.minTravelTime = minTravelTime;
  route.maxTravelTime = maxTravelTime;
  route.ease = ef::Ease::Linear;
}

void Level56Fishes::onSpawned(ef::Spawner& s) {
  isFreeToSpawn = false;
  fishMovement = s.travelOf(object());
}

void Level56Fishes::ResetFishes() {
  ef::Spawner* s = spawner();
  if (s && s->isLive(object())) {
    s->giveBack(object());  // parks it; resetLook follows from onReturned
    return;
  }
  if (initialPos) object().setPosition(initialPos->position());
  object().setActive(false);
  resetLook();
}

void Level56Fishes::resetLook() {
  auto* sr = sprite();
  if (sr) sr->sortingOrder = swimOrder;
  object().setRotation(0);
  isFreeToSpawn = true;
  if (sr) sr->setEnabled(true);
}

void Level56Fishes::onTriggerEnter(ef::Collider& other) {
  if (!_script || !other.object().compareTag("FishingRod")) return;
  auto* hook = other.object().getComponentInParent<Level56Hook>();
  if (!hook) return;
  if (fishID == 1) {
    // A grey fish rings the catch sound on every touch, even while another fish is on the hook.
    _script->playCatchSound(hook);
    if (_script->touchHook()) catchBy(hook);
  } else if (fishID == 2) {
    if (!_script->touchHook()) return;  // the hook is busy: this fish swims on
    _script->playCatchSound(hook);
    catchBy(hook);
    _script->countCatch();
  }
}

void Level56Fishes::catchBy(Level56Hook* hook) {
  Level::vibrate(VibrationType::rigid);
  fishMovement.kill();
  hook->is_dragable = false;
  attach();
  _script->startSequence(fishOnHook(hook));
}

void Level56Fishes::attach() {
  if (auto* sr = sprite()) sr->sortingOrder = hookedOrder;
  object().setParent(FishPosition, false);
  object().setLocalPosition({0, 0});
  object().setLocalRotation(-90);
}

ef::Sequence Level56Fishes::fishOnHook(Level56Hook* hook) {
  // 1. The reel turns while the fish wriggles for half a second.
  _script->playSound(hook->hookBackSound);
  co_await ef::wait(0.5);
  // 2. The fish is taken off.
  object().setActive(false);
  // 3. Up to the rod, where the fish goes back to the pool; then down to the hook's rest height.
  // The hook stays taken until it is back at rest: a fish it passes on the way up or down swims
  // on, so one cast catches one fish.
  ef::Object* hookObject = hook->gameObject();
  const float top = hook->fishRodPos ? hook->fishRodPos->position().y : hook->initialPoss.y;
  Level56* level = _script;
  ef::tween::moveY(hookObject, top, 0.15).ease(ef::Ease::Linear).onComplete([this, hook, hookObject, level] {
    if (hook->hookBackSound) hook->hookBackSound->stop();
    object().setParent(fishParent, true);
    ResetFishes();
    ef::tween::moveY(hookObject, hook->initialPoss.y, 0.5).ease(ef::Ease::Linear).onComplete([level] {
      level->freeHook();
    });
  });
}

void Level56Fishes::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("minYPos", minYPos);
  v.field("MaxYPos", MaxYPos);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("FishPosition", FishPosition);
  v.field("fishParent", fishParent);
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("isFreeToSpawn", isFreeToSpawn);
  v.field("isFreeToEndSpawn", isFreeToEndSpawn);
  v.field("fishID", fishID);
  v.field("swimOrder", swimOrder);
  v.field("hookedOrder", hookedOrder);
}

EF_REGISTER_COMPONENT(Level56Fishes);

}  // namespace everyfix
