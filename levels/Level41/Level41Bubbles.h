// One bubble of the bottle's pool: parked (hidden at `initialPos`) until the level's spawner sends
// it up from a random x between `minXPos` and `MaxXPos` to the height of `finalPos` in a random
// time between `minTravelTime` and `maxTravelTime`. None is sent once the bottle has erupted;
// bubbles already rising finish their way.
#pragma once

#include "engine/component.h"
#include "engine/spawner.h"

namespace everyfix {

class Level41;

class Level41Bubbles : public ef::Component, public ef::SpawnReceiver {
 public:
  EF_COMPONENT(Level41Bubbles)
  Level41* _script = nullptr;
  ef::Object* minXPos = nullptr;
  ef::Object* MaxXPos = nullptr;
  ef::Object* initialPos = nullptr;
  ef::Object* finalPos = nullptr;
  bool isFreeToSpawn = true;
  bool isFreeToEndSpawn = true;
  float minTravelTime = 3.0f, maxTravelTime = 5.0f;  ///< seconds

  bool maySpawn() const override;
  void adjustRoute(ef::SpawnRoute& route) override;
  void onSpawned(ef::Spawner&) override { isFreeToSpawn = false; }
  void onReturned(ef::Spawner&) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
