// One bulb of the pool: parked (inactive, at its start height) until the level's spawner sends it
// up its own path. A press breaks it, once: the glass sound, the shards, a rigid vibration, the
// broken stump in place of the bulb, and half a second later it is hidden while its flight runs
// out unseen. In scenario play that half second ends in the level's restart once the
// restart-pacing flag is up.
//
// The bulb just sent goes first among its siblings, so `Bulbs/Bulb` is always the newest bulb
// (every pool bulb carries that name): the solutions and the hint tap it.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/spawner.h"

namespace everyfix {

class Level33;

class Level33Bulb : public ef::Component, public ef::SpawnReceiver {
 public:
  EF_COMPONENT(Level33Bulb)

  /// From the break to the moment the broken bulb is hidden, seconds.
  static constexpr float kBreakTime = 0.5f;

  Level33* _script = nullptr;
  /// Their x bounds the random place of the path.
  ef::Object* minXPos = nullptr;
  ef::Object* MaxXPos = nullptr;
  /// The start and end heights of the path (the start is also where an idle bulb is parked).
  ef::Object* initialPos = nullptr;
  ef::Object* finalPos = nullptr;
  /// Bounds of the random flight time, seconds.
  float minTravelTime = 3.0f;
  float maxTravelTime = 5.0f;
  /// The broken stump, shown at the break and hidden whenever the bulb is reset.
  ef::Object* BrokenBulb = nullptr;
  /// Idle in the pool.
  bool isFreeToSpawn = true;
  /// May still be launched (the bulb that clears the level is not).
  bool isFreeToEndSpawn = true;
  /// Glass sounds (recipe paths), one at random per break, played on `src`.
  std::vector<std::string> bulbSounds;
  ef::AudioSource* src = nullptr;
  ef::ParticleSystem* bulbParticle = nullptr;

  /// Sends the parked bulb up (nothing when it may not go).
  void Spawn();
  /// Sends it up from where it stands (the bulb already on its way as the level opens).
  void SpawnFromHere();
  /// Back to the start, hidden, idle, whole again.
  void ResetBulb();
  /// Broken, and not yet hidden or parked again.
  bool isBroken() const { return broken_; }

  bool maySpawn() const override { return isFreeToSpawn && isFreeToEndSpawn; }
  void adjustRoute(ef::SpawnRoute& route) override;
  void onSpawned(ef::Spawner& spawner) override;
  void onReturned(ef::Spawner&) override { resetLook(); }

  void awake() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void resetLook();
  ef::Spawner* spawner() const;
  ef::SpriteRenderer* sprite() const { return object().getComponent<ef::SpriteRenderer>(); }
  std::vector<ef::ClipRef> clips_;
  bool broken_ = false;
};

}  // namespace everyfix
