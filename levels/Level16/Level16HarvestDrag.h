// The mower, an interface element carrying the drag family's smoothed drag: while the finger
// holds it, every frame it closes `DragSpeed` of the gap to the point the finger asks for (the
// finger plus the press offset plus `offsetToBeAdded`), and first turns to face that point. Let
// go, it stays where it is. Whenever it moved or turned since the last frame its wheels and
// cutter are animated and its engine runs; in a still frame both stop.
//
// Traps:
//  - The heading is atan2 of the gap, and a gap of rounding noise points anywhere: the mower only
//    turns while the gap is longer than `turnEpsilon` (world units), so a mower that has caught up
//    with a still finger keeps facing the way it came.
//  - "Moved" is the engine's move watch (1e-4 world units, `turnEpsilonDeg`): the smoothing's
//    tail of ever smaller steps ends in stillness.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/move_watch.h"

namespace everyfix {

class Level;

class Level16HarvestDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level16HarvestDrag)
  ef::Object* tyres = nullptr;  ///< carries the wheels' animator
  ef::Object* fan = nullptr;    ///< carries the cutter's animator
  bool isPointerDown = false;
  float rotSpeed = 1;           ///< scene data only: the mower turns at once
  ef::Vec2 screenPoint{};       ///< where the press was, reference pixels
  ef::AudioSource* machineSound = nullptr;
  ef::Vec2 startPos{};          ///< world position at start
  float turnEpsilon = 0.005f;   ///< world units (about one reference pixel)
  float turnEpsilonDeg = 0.01f; ///< a turn below this is no move

  /// True when the last frame moved or turned the mower.
  bool moving() const { return moving_; }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  /// Presses on the mower's picture reach it as interface events.
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;
  /// The mower stays where it is let go (`is_allowed_to_return` is not used).
  void returnToStart() override {}

 private:
  void setRunning(bool running);
  Level* level_ = nullptr;
  ef::MoveWatch watch_;
  bool moving_ = false;
};

}  // namespace everyfix
