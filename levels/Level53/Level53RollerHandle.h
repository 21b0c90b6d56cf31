// The lint roller's handle: the drag family's smoothed drag (it closes `DragSpeed` of the gap to
// the finger every frame) that stays where it is let go. It rolls while it moves: in every frame
// in which it moved since the last one (the engine's move watch, 1e-4 world units) the drum turns
// (its animator at 0.6), the rolling sound plays and a rigid vibration loops; in a still frame,
// and at the release, all of that stops. So a finger that holds still stops the roller as soon
// as it has caught up with it.
//
// Every drag step asks the level whether 41 hairs are in; once they are, the roller stops for good
// (finish()).
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/move_watch.h"

namespace everyfix {

class Level53;
class Level53Roller;

class Level53RollerHandle : public ef::Draggable {
 public:
  EF_COMPONENT(Level53RollerHandle)
  static constexpr float kRollingSpeed = 0.6f;  ///< the drum animator's speed while rolling

  Level53RollerHandle() { is_allowed_to_return = false; }

  Level53* _script = nullptr;
  Level53Roller* roller = nullptr;
  ef::Vec2 screenPoint{};        ///< where the press was, reference pixels
  bool isLevelCleared = false;   ///< set when 41 hairs are in
  ef::AudioSource* RollerSound = nullptr;

  /// True while the roller rolls (the last frame moved the held handle).
  bool rolling() const { return rolling_; }
  /// The hairs are in: the roller stops, and takes the finger no more.
  void finish();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void setRolling(bool on);
  ef::MoveWatch watch_;
  bool rolling_ = false;
};

}  // namespace everyfix
