// The spray gun of the sign-board level: the rubbing tool's drag (smoothed, `offsetToBeAdded`
// added to the target) with the board's mud as its erase mask. The mask follows the jet's tip
// (the Tip child, where the water lands), not the finger: the mud goes where the player sees the
// water hit.
//
// The jet (`par`, the spray particles, and `spraySound`) runs while the held gun moves and stops
// as soon as it holds still (one look a frame with the engine's MoveWatch, 1e-4 world units), so
// a still finger silences it within a frame or two once the drag's tail has died down; moving on
// starts it again. Every release stops the jet, the tip's buzz and any vibration, whether the
// press was taken or not.
//
// Traps:
//  - The release's jump back to the rest place is no movement: the watches start over there.
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/erase_tool.h"
#include "engine/move_watch.h"
#include "engine/particles.h"

namespace everyfix {

class Level2ToolTip;

class Level1RinseTool : public ef::EraseTool {
 public:
  EF_COMPONENT(Level1RinseTool)

  ef::ParticleSystem* par = nullptr;       ///< the spray
  ef::AudioSource* spraySound = nullptr;   ///< the jet's hiss, looping
  Level2ToolTip* tip = nullptr;            ///< the jet's tip, told about releases

  /// The jet is on (the gun is held and moving).
  bool spraying() const { return spraying_; }
  /// Stops the jet, the tip's buzz and the vibration (a release, the board clean).
  void stopAll();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void setSpray(bool on);
  ef::MoveWatch watch_;
  bool spraying_ = false;
};

}  // namespace everyfix
