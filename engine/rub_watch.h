// "Is the tool rubbing the surface right now": a sponge on a plate, a nozzle's spray on a board,
// an iron's sole plate on a wrinkle. Rubbing means touching a collider of the surface's name and
// having moved since the last look; the buzz, the scrub sound and the foam of a tool run while it
// rubs and stop as soon as it holds still or leaves the surface.
//
//   RubWatch rub_{"collider"};                        // member of the tool's component
//   void onTriggerEnter(Collider& c) override { rub_.enter(c); }
//   void onTriggerStay(Collider& c) override { rub_.stay(c); }
//   void onTriggerExit(Collider& c) override { rub_.exit(c); }
//   void update() override { rub_.look(object()) ? startBuzz() : stopBuzz(); }
//
// Moving is MoveWatch's test (engine/move_watch.h): beyond 1e-4 world units or 0.01 degrees since
// the last look, so the ever smaller steps of a smoothed drag read as still once they are under it.
//
// Traps:
//  - Look once a frame, after the drag has moved the tool (update(), not fixedUpdate()): the drag
//    moves the tool once a frame, so a look per physics step would see "still" in the second step
//    of a long frame and stop and restart the buzz while the finger moves.
//  - Several colliders of the surface's name may touch the tool at once (a shirt's wrinkle areas):
//    it touches the surface until it has left the last of them.
//  - A stay counts as an enter (a tool switched on over the surface may hear no enter first).
//  - Colliders are kept only to be compared, never read: one destroyed while touching needs no care
//    beyond its exit, which the physics raises.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/move_watch.h"
#include "engine/physics/collider.h"

namespace ef {

class RubWatch {
 public:
  explicit RubWatch(std::string surfaceName = {}, MoveWatch watch = MoveWatch())
      : surface_(std::move(surfaceName)), watch_(watch) {}

  /// The name of the objects that make the surface.
  void setSurface(std::string name) { surface_ = std::move(name); }
  const std::string& surface() const { return surface_; }

  /// The tool's trigger hooks forward here; other colliders than the surface's are ignored.
  void enter(const Collider& other) {
    if (isSurface(other) && std::find(touching_.begin(), touching_.end(), &other) == touching_.end())
      touching_.push_back(&other);
  }
  void stay(const Collider& other) { enter(other); }
  void exit(const Collider& other) { std::erase(touching_, &other); }
  /// Forgets every part of the surface touched (the tool was hidden, the surface swapped).
  void clear() { touching_.clear(); }
  bool touching() const { return !touching_.empty(); }

  /// One look a frame: true when the tool touches the surface and moved since the last look. The
  /// pose is remembered whether it touches or not.
  bool look(const Object& tool) {
    const bool moved = watch_.moved(tool);
    return moved && touching();
  }
  /// Takes the tool's pose as the one the next look compares with (after a jump that is no rub).
  void reset(const Object& tool) { watch_.reset(tool); }

 private:
  bool isSurface(const Collider& c) const { return c.gameObject() && c.gameObject()->name() == surface_; }

  std::string surface_;
  MoveWatch watch_;
  std::vector<const Collider*> touching_;
};

}  // namespace ef
