// The cork in the bottle's neck. Held, it follows the finger's height only, slowly (the drag
// family: `axis` YOnly, `DragSpeed` 0.1 of the gap a frame), and never sinks below its seat (the
// template's band). It creaks while it moves; once it is still the creak stops a quarter of a
// second later unless it moved again by then. Let go, it goes back where it was taken, upright.
//
// Once its world y passes `popHeight` it pops: it takes the finger no more, the level's flying
// cork takes over from exactly where it is and it is hidden, and the success vibration plays
// once.
//
// Traps:
//  - "Moving" compares poses with an epsilon (MoveWatch): the smoothing writes tiny moves long
//    after the finger stopped, and the creak must stop when the cork looks still.
//  - A popped cork must not return on release: it is gone, and returning it would put a second
//    cork in the neck. Popping clears `is_allowed_to_return`.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/move_watch.h"

namespace everyfix {

class Level42;

class Level42CorkDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level42CorkDrag)

  Level42* _script = nullptr;
  ef::AudioSource* noiseSound = nullptr;  ///< the creak
  ef::Vec2 defPos{};  ///< world position on wake
  float defRot = 0;   ///< local rotation on wake, degrees
  bool isOut = false;
  bool isMoving = false;
  ef::Vec2 lastFramePos{};
  float popHeight = 1.8f;  ///< world y above which the cork pops

  /// Called by name 0.25 s after a still frame: stops the creak unless the cork moves again.
  void StopSound();

  void awake() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void returnToStart() override;

 private:
  void pop();
  ef::MoveWatch watch_;
};

}  // namespace everyfix
