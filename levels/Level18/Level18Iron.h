// The iron: the rubbing tool's drag (smoothed) with the shirt's wrinkles as its erase mask, which
// the iron smooths away under itself (the mask follows it) from the press to the release. The
// press picks it up (`ironPickSound`) and shows the sole plate (`childCollider`, which buzzes over
// wrinkles); the release puts it down (`ironReleaseSound`) and hides the plate, which stops the
// buzz. The steam's hiss (`steamBg`) runs while the held iron moves: one look a frame with the
// engine's MoveWatch (1e-4 world units), so it stops within a frame or two once the drag's tail
// has died down.
//
// Traps:
//  - The release's jump back to the rest place is no glide: the watch starts over there.
//  - A refused press (the shirt is done) shows no plate and its release plays nothing.
//  - Every sound goes through the sound setting (Level::canPlaySounds).
#pragma once

#include "engine/audio.h"
#include "engine/erase_tool.h"
#include "engine/move_watch.h"

namespace everyfix {

class Level18Iron : public ef::EraseTool {
 public:
  EF_COMPONENT(Level18Iron)

  ef::Object* childCollider = nullptr;  ///< the sole plate (Level18ChildCollider)
  ef::AudioSource* ironPickSound = nullptr;
  ef::AudioSource* ironReleaseSound = nullptr;
  ef::AudioSource* steamBg = nullptr;  ///< the steam's hiss, looping

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::MoveWatch watch_;
};

}  // namespace everyfix
