// One fish of the pool: parked (inactive, at its start marker) until the level's spawner sends it
// across the sea along its own markers; it bites when the hook (a collider tagged "FishingRod")
// enters its trigger.
#pragma once

#include "engine/component.h"
#include "engine/render.h"
#include "engine/spawner.h"
#include "engine/tween.h"

namespace everyfix {

class Level56;
class Level56Hook;

class Level56Fishes : public ef::Component, public ef::SpawnReceiver {
 public:
  EF_COMPONENT(Level56Fishes)

  Level56* _script = nullptr;
  /// Their y bounds the random height at which the fish enters.
  ef::Object* minYPos = nullptr;
  ef::Object* MaxYPos = nullptr;
  /// Entry x and the parking place of an idle fish.
  ef::Object* initialPos = nullptr;
  /// Its x is where the swim ends.
  ef::Object* finalPos = nullptr;
  /// The point on the hook a caught fish hangs from.
  ef::Object* FishPosition = nullptr;
  /// Where the fish goes back to after a catch.
  ef::Object* fishParent = nullptr;
  /// Bounds of the random swim duration, seconds.
  float minTravelTime = 3.0f;
  float maxTravelTime = 5.0f;
  bool isFreeToSpawn = true;
  /// A fish with this false is never spawned (nothing in the level clears it).
  bool isFreeToEndSpawn = true;
  /// 2: counts towards the bar; 1: bites but counts for nothing.
  int fishID = 1;
  /// Sprite sorting order while swimming or parked, and while hanging on the hook (above the
  /// hook and the surface). Scene data: level sprites stay below the flow's own canvas.
  int swimOrder = 5;
  int hookedOrder = 20;

  /// The running swim, killed on a catch.
  ef::Tween fishMovement;

  /// Sends a parked fish across (nothing when it may not spawn).
  void Spawn();
  /// Parks the fish: back in the pool, inactive at its start marker, upright, free to spawn again.
  void ResetFishes();

  // The stream's side: a fish swims its own band, from its own markers, at a steady pace.
  bool maySpawn() const override { return isFreeToSpawn && isFreeToEndSpawn; }
  void adjustRoute(ef::SpawnRoute& route) override;
  void onSpawned(ef::Spawner& spawner) override;
  void onReturned(ef::Spawner&) override { resetLook(); }
  /// The reel-in after a catch. Started on the level, not on the fish: the fish switches itself
  /// off half-way, and a sequence owned by the fish would stop there.
  ef::Sequence fishOnHook(Level56Hook* hook);

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  /// Hangs the fish on the hook: on top, under FishPosition, head up.
  void attach();
  void catchBy(Level56Hook* hook);
  /// Upright, below the hook and the surface again, visible, free to spawn.
  void resetLook();
  ef::Spawner* spawner() const;
  ef::SpriteRenderer* sprite() const { return object().getComponent<ef::SpriteRenderer>(); }
};

}  // namespace everyfix
