// One drop of sweat in the pool of the level's Spawner: sent from `initialPos` (at a random x
// between `minXPos` and `MaxXPos`) down to the y of `finalPos` in a random time between
// `minTravelTime` and `maxTravelTime` (the tween library's default ease), then parked again.
#pragma once

#include "engine/component.h"
#include "engine/spawner.h"

namespace everyfix {

class Level34Sweat : public ef::Component, public ef::SpawnReceiver {
 public:
  EF_COMPONENT(Level34Sweat)

  ef::Object* minXPos = nullptr;
  ef::Object* MaxXPos = nullptr;
  ef::Object* initialPos = nullptr;
  ef::Object* finalPos = nullptr;
  ef::Spawner* spawner = nullptr;  ///< the stream it runs in (the nearest one above it when unset)
  bool isFreeToSpawn = true;       ///< parked, may be sent
  bool isFreeToEndSpawn = true;    ///< scene data; nothing reads it
  float minTravelTime = 3, maxTravelTime = 5;  ///< seconds down the face

  /// Sends this drop now, unless it is on its way already.
  void Spawn();
  /// Back at the top, hidden and free again.
  void ResetSweat();

  bool maySpawn() const override { return isFreeToSpawn; }
  void adjustRoute(ef::SpawnRoute& route) override;
  void onSpawned(ef::Spawner&) override { isFreeToSpawn = false; }
  void onReturned(ef::Spawner&) override;
  void awake() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
