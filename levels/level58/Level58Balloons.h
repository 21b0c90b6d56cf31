// One balloon of a pool: parked (inactive, at its start height) until the level's spawner sends it
// up its own path. The needle bursts it: the balloon's picture goes, its torn remains and the pop
// flash show, its string drops, and half a second later it is hidden while its rise runs out
// unseen; it is parked, whole again, when that rise would have ended.
//
// The balloon just sent goes first among its siblings, so `SimpleBalloons/Balloon` (or
// `Balloons/Balloon`) is always the newest balloon: the solutions aim at it.
//
// Children: 0 the burst picture (`popedBalloon`, with the flash `balloonParticle` inside), 1 the
// string.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/spawner.h"

namespace everyfix {

class level58;

class Level58Balloons : public ef::Component, public ef::SpawnReceiver {
 public:
  EF_COMPONENT(Level58Balloons)

  /// Where the string hangs from a whole balloon (local, world units).
  static constexpr ef::Vec2 kStringLocal{0, -1.9f};
  /// The burst: remains fade in and grow, seconds; the flash grows while the balloon is cleared.
  static constexpr float kBurstTime = 0.25f;
  static constexpr float kClearTime = 0.5f;
  /// Seconds the string takes to drop to the start height.
  static constexpr float kStringDrop = 0.8f;

  level58* _script = nullptr;
  /// Their x bounds the random start x.
  ef::Object* minXPos = nullptr;
  ef::Object* MaxXPos = nullptr;
  /// The start height (and the parking place) and the top of the rise.
  ef::Object* initialPos = nullptr;
  ef::Object* finalPos = nullptr;
  /// Bounds of the random rise time, seconds.
  float minTravelTime = 3.0f;
  float maxTravelTime = 5.0f;
  /// The torn remains (child 0); their colour is put back at every spawn.
  ef::Object* popedBalloon = nullptr;
  bool isFreeToSpawn = true;
  /// A balloon with this false is never spawned.
  bool isFreeToEndSpawn = true;
  /// The pop flash.
  ef::Object* balloonParticle = nullptr;
  /// The string's world position at start, and the remains' colour at start.
  ef::Vec2 initialStringPoss{};
  ef::Color balloonColor = ef::Color::white();
  /// Drawing orders of the flash while the balloon rises, and of the remains once it has burst.
  /// Level sprites stay below the flow's canvas.
  int particleSortingOrder = 4;
  int burstSortingOrder = 1;

  /// Sends the parked balloon up (nothing when it may not spawn).
  void Spawn();
  /// Sends it up from where it stands (the balloon already rising as the level opens).
  void SpawnFromHere();
  /// Parks it: at its start, string on, hidden, free, whole.
  void ResetBalloons();
  /// The burst, at the needle: picture and collider off, the remains and the flash, the string
  /// drops from `stringTo`, then the timed clean-up.
  void Burst(float stringTo);
  /// The timed clean-up after a burst.
  void RestetBalloonAfterPoping();
  bool isBurst() const { return burst_; }

  bool maySpawn() const override { return isFreeToSpawn && isFreeToEndSpawn; }
  void adjustRoute(ef::SpawnRoute& route) override;
  void onSpawned(ef::Spawner& spawner) override;
  void onReturned(ef::Spawner&) override { ResetBalloons(); }

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence resetBalloon();
  ef::Object* string() const { return object().child(1); }
  ef::Object* burstPicture() const { return object().child(0); }
  ef::Spawner* spawner() const;
  /// Tweens of an earlier burst that may still run on the parts.
  void killBurstTweens();
  bool burst_ = false;
};

}  // namespace everyfix
