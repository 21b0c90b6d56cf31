// The iron's sole plate: a trigger under the iron, shown only while the iron is held. While it
// glides over a wrinkle (an object named "wrinkle"; a shirt has several) the iron buzzes (a
// looping rigid vibration), `wrinkleSound` plays and the steam (`steamObj`) shows; holding the
// iron still over a wrinkle stops all three within a frame or two, moving on starts them again,
// leaving the last wrinkle stops them.
//
// "Glides" is one look a frame with the engine's RubWatch: beyond 1e-4 world units since the last
// frame, so the smoothed drag's tail reads as still once its steps are that small.
//
// Traps:
//  - The release hides the plate: hiding it counts as leaving every wrinkle (onDisable), so the
//    buzz and the sounds stop with the release whatever the physics' exits do.
//  - `ironSound` is only ever stopped here; nothing starts it (it may be unset).
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/rub_watch.h"

namespace everyfix {

class Level18ChildCollider : public ef::Component {
 public:
  EF_COMPONENT(Level18ChildCollider)

  ef::Object* steamObj = nullptr;
  ef::AudioSource* ironSound = nullptr;
  ef::AudioSource* wrinkleSound = nullptr;
  bool isVibrating = false;
  bool isOnShirt = false;  ///< kept for the scene data; nothing reads it

  /// "Vib Stop": the buzz, both sounds and the steam stop.
  void StopVib();
  bool overWrinkle() const { return rub_.touching(); }

  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onTriggerEnter(ef::Collider& other) override { rub_.enter(other); }
  void onTriggerStay(ef::Collider& other) override { rub_.stay(other); }
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void startVib();
  ef::RubWatch rub_{"wrinkle"};
};

}  // namespace everyfix
