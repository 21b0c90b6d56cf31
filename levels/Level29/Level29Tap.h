// The tap itself: its stream (`objects[0]`, whose local x scale is the stream's width) and the
// splash in the sink (`objects[1]`, x and y scale) start at 100; the water in the sink is
// `waterLayer`. Its animator turns the handwheel; the float parameter "multi" sets the direction
// (1 closing, -1 opening).
//
// Every frame the handle says whether it is being pushed the effective way (`isBeingDrag`):
//  - closing (open tap): the wheel turns, the stream and the splash shrink 100 a second, the rush
//    drops to medium below width 70 and to low below 40; at 0.15 or less the tap is closed: the
//    water in the sink fades out, every sound stops, and the main sequence's level is cleared
//    (scenario play reports the design and restarts when the pacing flag is up);
//  - opening (scenario play, closed tap): the wheel turns back, the stream and the splash grow
//    100 a second; the rush goes back to high as soon as the opening begins and the water in the
//    sink fades in once the stream is 10 wide; at 100 the tap is open again (same reports).
// A full close or open stops every change until the handle is pressed again (`stopOnCompletion`).
//
// Traps:
//  - Each fade and each change of rush is started once per change, not every frame.
//  - Every sound goes through the level's playSound (the sound setting).
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/render.h"
#include "engine/tween.h"

namespace everyfix {

class Level29;
class Level29TapDrag;

class Level29Tap : public ef::Component {
 public:
  EF_COMPONENT(Level29Tap)
  static constexpr float kFull = 100;        ///< stream width and splash size when fully open
  static constexpr float kRate = 100;        ///< change per second of turning
  static constexpr float kMedBelow = 70;     ///< width below which the rush drops to medium
  static constexpr float kLowBelow = 40;     ///< width below which it drops to low
  static constexpr float kClosedAt = 0.15f;  ///< width at or below which the tap is closed
  static constexpr float kWaterBackAt = 10;  ///< width from which the sink's water fades back in

  Level29* _script = nullptr;
  Level29TapDrag* tapDrag = nullptr;
  std::vector<ef::Object*> objects;  ///< the stream, then the splash
  ef::SpriteRenderer* waterLayer = nullptr;
  bool IsLevelClear = false;  ///< the tap is closed
  bool isBeingDrag = false;   ///< the handle is being pushed the effective way
  ef::AudioSource* tapSound = nullptr;  ///< the squeak of the turning wheel
  ef::AudioSource* highFlowSound = nullptr;
  ef::AudioSource* medFlowSound = nullptr;
  ef::AudioSource* lowFlowSound = nullptr;
  bool isHighSound = true, isMedSound = false, isLowSound = false;  ///< the rush now playing
  bool stopOnCompletion = false;  ///< a full change has just finished; cleared by the next press
  float flowScroll = 1.6f;  ///< the stream picture's scroll while water runs, tiles a second

  /// The handle was let go (or pushed no more): the wheel stops and its squeak too.
  void ReleaseCallback();
  /// The stream's width (its local x scale).
  float width() const;

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void close(float dt);
  void open(float dt);
  void turn(float direction);
  void setFlow(float size);
  void rush(ef::AudioSource* to);
  void fadeWater(float alpha, double seconds);
  void finishChange();
  ef::Animator* animator_ = nullptr;
  ef::Tween fade_;
  bool waterBack_ = false;  // the sink's water is fading in during this opening
};

}  // namespace everyfix
