// The mincer's crank. Once the meat is in the funnel the player holds the crank's knob and turns
// it round its axle: the crank points from the axle at the finger (plus `offset` and
// `offsetToBeAdded`, world units).
//
// Every frame in which the crank is held (and free to turn) counts as turning, whether or not the
// finger moved: turning time accumulates, the meat sinks into the funnel (a paused 3.5 s tween that
// plays only while turning), the machine shakes, the machine sound runs and the mince that has come
// out moves on. In any other frame all of that holds still where it is.
//
// Mince schedule, in seconds of turning time (open bounds): pieces come out row by row, a row as
// soon as the turning time has passed its lower bound. A long frame that jumps over whole windows
// lets every row it passed come out in that frame, in order, so the last piece always appears.
// After 4.4 s, with the last piece out, the crank stops for good and the level is cleared — in a
// later turning frame than the one that dropped the last row.
#pragma once

#include <array>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"

namespace everyfix {

class Level37;

class Level37MinceHandle : public ef::Component {
 public:
  EF_COMPONENT(Level37MinceHandle)
  static constexpr int kPieces = 12;
  static constexpr float kClearTime = 4.4f;   ///< seconds of turning
  static constexpr double kSinkTime = 3.5;    ///< seconds of turning for the meat to sink in
  /// One row of the schedule: once turning time passes `after`, pieces first..last (0-based).
  struct Row {
    float after, before;
    int first, last;
  };
  static const std::array<Row, 7>& schedule();

  Level37* _script = nullptr;
  ef::Vec2 offset{};
  ef::Vec2 offsetToBeAdded{};
  bool isPointerDown = false;
  bool is_dragable = false;   ///< freed by the level when the meat is in the funnel
  bool canAddTime = false;    ///< this frame turned the crank
  float time = 0;             ///< seconds of turning so far
  std::vector<ef::Object*> minces;   ///< the twelve pieces, each with an animator (off at start)
  std::vector<bool> minceDroped = std::vector<bool>(kPieces, false);
  std::vector<ef::Object*> minceObjects;  ///< pieces out so far, in order
  ef::Object* machine = nullptr;          ///< carries the shaking TweenAnimation
  ef::Object* minceInMachine = nullptr;   ///< the meat down in the funnel; sinks while turning
  ef::Object* minceInMachineEndPos = nullptr;  ///< its local y is where the sinking ends
  ef::AudioSource* machineSound = nullptr;

  /// True once the turning is done and the level told.
  bool finished() const { return finished_; }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void turnTowards(ef::Vec2 pointer);
  void setRunning(bool running);
  /// Every row whose window the turning time has passed and that is not out yet comes out now.
  /// Returns whether any did.
  bool dropDue();
  void finish();

  ef::Tween sink_;
  ef::TweenAnimation* shake_ = nullptr;
  ef::Vec2 pointer_{};  // world position of the holding finger
  bool finished_ = false;
};

}  // namespace everyfix
