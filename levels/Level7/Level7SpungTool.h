// The kitchen sponge: the rubbing tool's drag (smoothed) with the plate's dirt as its erase mask,
// which is scrubbed away under the sponge itself (the mask follows it) from the press to the
// release.
//
// Scrubbing feedback while the held sponge moves over the plate (the object named "collider"):
// foam (`par`), the scrubbing sound (`spungSound`) and a looping warning vibration. Holding still
// on the plate stops all three (StopVibNSound), moving on starts them again, leaving the plate or
// letting go stops them. "Moves" is one look a frame with the engine's RubWatch: beyond 1e-4 world
// units since the last frame, so the smoothed drag's tail reads as still once its steps are that
// small, within a frame or two.
//
// Traps:
//  - The release's jump back to the rest place is no scrub: the watch starts over there.
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/erase_tool.h"
#include "engine/particles.h"
#include "engine/rub_watch.h"

namespace everyfix {

class Level7SpungTool : public ef::EraseTool {
 public:
  EF_COMPONENT(Level7SpungTool)

  ef::ParticleSystem* par = nullptr;     ///< the foam
  ef::AudioSource* spungSound = nullptr;  ///< the scrubbing, looping
  bool isVibrating = false;

  /// Stops the foam, the sound and the vibration.
  void StopVibNSound();
  bool onPlate() const { return rub_.touching(); }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void onTriggerEnter(ef::Collider& other) override { rub_.enter(other); }
  void onTriggerStay(ef::Collider& other) override { rub_.stay(other); }
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void startScrub();
  ef::RubWatch rub_{"collider"};
};

}  // namespace everyfix
