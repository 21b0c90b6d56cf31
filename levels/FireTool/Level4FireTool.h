// The blowtorch of the paint-stripping level: the rubbing tool's drag (smoothed) with the old
// paint as its erase mask, which burns away under the flame's tip (the mask follows the BurnPoint
// child, where the flame licks the board), from the press to the release.
//
// While held, the flame burns (`flame`, lit at the press with `igniteSound`, out at the release).
// The paint sizzles (`burnSound`, looping) while the flame's tip moves over the board (the object
// named "collider"): one look a frame with the engine's MoveWatch (1e-4 world units), so a still
// finger silences it within a frame or two once the drag's tail has died down.
//
// Traps:
//  - The release's jump back to the rest place is no movement: the watch starts over there.
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/erase_tool.h"
#include "engine/move_watch.h"
#include "engine/particles.h"

namespace everyfix {

class Level4FireTool : public ef::EraseTool {
 public:
  EF_COMPONENT(Level4FireTool)

  ef::ParticleSystem* flame = nullptr;
  ef::Object* burnPoint = nullptr;        ///< where the flame's tip touches the board
  ef::AudioSource* igniteSound = nullptr;
  ef::AudioSource* burnSound = nullptr;   ///< the paint's sizzle, looping

  bool sizzling() const { return sizzling_; }
  /// Puts the flame out and stops the sizzle (a release, the board stripped).
  void stopAll();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool overBoard() const;
  void setSizzle(bool on);
  ef::MoveWatch watch_;
  bool sizzling_ = false;
};

}  // namespace everyfix
