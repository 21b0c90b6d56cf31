// The mower, an interface element. While the finger holds it, every frame it faces the point the
// finger asks for (the finger plus the press offset plus `offsetToBeAdded`) and closes
// `DragSpeed` of the gap to it (a tenth a frame at 60 frames a second). Whenever it moved or
// turned since the last frame its wheels and cutter are animated and its engine runs; in a still
// frame both stop.
//
// Traps:
//  - The heading is atan2 of the gap, and a gap of rounding noise points anywhere: the mower only
//    turns while the gap is longer than `turnEpsilon` (world units), so a mower that has caught up
//    with a still finger stays facing the way it came.
//  - "Moved" compares the pose with the last frame's against `moveEpsilon` (world units) and
//    `turnEpsilonDeg`: the smoothing's tail of ever smaller steps ends in stillness.
#pragma once

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"

namespace everyfix {

class Level;

class Level16HarvestDrag : public ef::Component {
 public:
  EF_COMPONENT(Level16HarvestDrag)
  ef::Object* tyres = nullptr;  ///< carries the wheels' animator
  ef::Object* fan = nullptr;    ///< carries the cutter's animator
  bool is_dragable = true;
  bool isPointerDown = false;
  bool is_allowed_to_return = true;  ///< scene data only: the mower stays where it is let go
  float DragSpeed = 0.1f;
  float rotSpeed = 1;                ///< scene data only: the mower turns at once
  ef::Vec2 old_position{};
  ef::Vec2 old_scale{1, 1};
  ef::Vec2 screenPoint{};
  ef::Vec2 offset{};
  ef::Vec2 offsetToBeAdded{};
  ef::AudioSource* machineSound = nullptr;
  ef::Vec2 startPos{};               ///< world position at start
  float turnEpsilon = 0.005f;        ///< world units (about one reference pixel)
  float moveEpsilon = 1e-4f;         ///< world units
  float turnEpsilonDeg = 1e-3f;

  /// True when the last frame moved or turned the mower.
  bool moving() const { return moving_; }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  void drive();
  void setRunning(bool running);
  Level* level_ = nullptr;
  ef::Vec2 pointer_{};        // world position of the holding finger
  ef::Vec2 lastPos_{};
  float lastRot_ = 0;
  bool moving_ = false;
};

}  // namespace everyfix
