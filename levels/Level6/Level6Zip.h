// The zip's slider: held, it follows the finger's height only, closing a tenth of the gap a frame
// (the drag family: `axis` YOnly, `DragSpeed`), and only while the finger's target lies strictly
// between the world heights of `minX` and `maxX`; outside that band it stays where it is until the
// finger comes back in (`band` Freeze, bound to those two markers here). Let go, it slides back up
// to `defPosZip` at `returnSpeed` units a second.
//
// Every frame its progress down the track, 0 at `upPos` and 1 at `downPos` (clamped), goes to
// both animators as "animSpeed": they scrub the jacket opening and the monkey's hand.
//
// Traps:
//  - The slider carries two colliders: a large solid box the finger takes, and a small trigger
//    that meets the track's markers (Level6ZipTrigger). Solid static boxes meet nothing, so only
//    the trigger reports.
//  - The "end" marker must lie strictly inside the band, or the slider can never reach it.
#pragma once

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/drag.h"

namespace everyfix {

class Level6;

class Level6Zip : public ef::Draggable {
 public:
  EF_COMPONENT(Level6Zip)

  Level6* _script = nullptr;
  ef::Object* defPosZip = nullptr;   ///< the slider's resting position
  ef::Animator* animObj = nullptr;   ///< scrubbed by the progress
  ef::Animator* animObj2 = nullptr;  ///< scrubbed by the progress
  ef::Vec2 screenPoint{};            ///< the press on screen, reference pixels
  float progressValue = 0;           ///< 0 at the top of the track, 1 at its end
  ef::Object* upPos = nullptr;       ///< where the progress is 0
  ef::Object* downPos = nullptr;     ///< where the progress is 1
  ef::Object* maxX = nullptr;        ///< its world y is the top of the band (despite the name)
  ef::Object* minX = nullptr;        ///< its world y is the bottom of the band
  float dif = 0;                     ///< kept for the scene data; nothing reads it
  ef::Vec2 newPos{};                 ///< kept for the scene data; nothing reads it
  bool isSoundPlaying = false;       ///< kept for the scene data; nothing reads it
  ef::AudioSource* zipSound = nullptr;  ///< stopped on every release
  float returnSpeed = 15;            ///< world units a second back to `defPosZip`

  /// The slider's progress for its current height: 0 at `upPos`, 1 at `downPos`, clamped.
  float progressAt(float worldY) const;
  /// Recomputes the progress and hands it to both animators.
  void updateProgress();
  /// Switches both the grip and the trigger.
  void setCollidersEnabled(bool on);

  void awake() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void returnToStart() override;
};

}  // namespace everyfix
