// Drop targets: the colliders a dragged thing's trigger is over right now, newest first, so a
// release lands on what the player sees it on.
//
//   DropTargets spots;                                  // member of the dragged thing's component
//   void onTriggerEnter(Collider& c) override { if (isSpot(c)) spots.enter(c); }
//   void onTriggerExit(Collider& c) override { spots.exit(c); }
//   ... at the release:
//   if (Collider* at = spots.newest([&](Collider& c) { return accepts(c); })) dropOn(at->object());
//
// Why a set and not one "current target": with one slot that any exit clears, a thing slid from
// one target onto a neighbour that overlaps it loses both once it leaves the first, although it
// lies on the second; and a slot that only an exit of the same collider clears still forgets the
// older target the moment a newer one is entered and left again. Here each target stays until its
// own exit, and the newest still under the thing wins.
//
// Traps:
//  - Switching a target's collider off, deactivating or destroying its object raises its exit at
//    once (physics.h), so an entry never outlives its collider; newest() also skips a collider
//    that is gone or switched off, for handlers that forward only some exits.
//  - stay() adds a target it does not hold yet without making it the newest: for things that
//    track their targets by trigger stay.
//  - Colliders are held weakly (Ref): nothing here keeps a target alive.
//  - refresh() needs the physics system of `self`'s scene; without one it changes nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/ref.h"

namespace ef {

class DropTargets {
 public:
  using Accept = std::function<bool(Collider&)>;

  /// `c` entered the trigger: held from now on, and the newest.
  void enter(Collider& c);
  /// `c` stays inside: held (as the newest only if it was not held yet).
  void stay(Collider& c);
  /// `c` left the trigger: forgotten. Colliders not held are ignored.
  void exit(Collider& c);
  /// Brings the set up to date with the physics world now, for `self` (the dragged thing's
  /// trigger): targets it no longer overlaps are forgotten, colliders it overlaps that `which`
  /// takes and that are not held yet become the newest. Call it at the release: trigger events
  /// come after physics steps (50 a second), so a thing moved onto a target in the last frame
  /// before the release, with no step since, would otherwise not count.
  void refresh(const Collider& self, const Accept& which);
  /// Forgets every target (a thing put away, a level restarted in place).
  void clear() { list_.clear(); }

  /// The newest target still held, alive and switched on, or null.
  Collider* newest() const;
  /// The newest target for which `accept` holds, or null.
  Collider* newest(const Accept& accept) const;
  /// The newest target's object, or null.
  Object* newestObject() const;
  bool contains(const Collider& c) const;
  /// Targets held that are alive and switched on.
  int count() const;

 private:
  static bool usable(const Collider* c) { return c && c->isActiveAndEnabled(); }
  std::vector<Ref<Collider>> list_;  // oldest first
};

}  // namespace ef
