// A stroke: a drag along one axis inside its band that strikes once each time it reaches one end
// of the band (a knife on the board, a stamp on the paper, a pump handle at the bottom) and must
// be brought back to a mark, or let go, before it strikes again.
//
//   {"type": "StrokeDrag", "fields": {"axis": "YOnly", "DragSpeed": 1, "clampY": true,
//     "clampMinObject": "Board", "clampMaxObject": "Rest", "rearmObject": "Lifted"}}
//   stroke->Struck.subscribe([this] { cutNextSlice(); });
//
// The stroke runs along y (along x for an `XOnly` drag). It strikes at the band's low end
// (`strikeAt` Low: a knife coming down) or its high end. Everything else is the drag family's
// (drag.h): the band, the grip, placement or smoothing, the return.
//
// Each drag step, in this order:
//  1. disarmed, and the step's coordinate at or beyond `rearmObject` on the rest side (the band's
//     other end when unset): armed again, `Rearmed` (its handlers may move the band: the next
//     stroke's ends);
//  2. the object moves (the family's step);
//  3. armed, and the coordinate at the strike end or past it: disarmed, `Struck`.
// A release arms it again when `rearmOnRelease` (without raising `Rearmed`).
//
// Why "at or past" the band's own end: the band clamps a finger pushed past the end to exactly
// that end, so the coordinate compared is the band's number itself, taken before it is written
// into the transform. A position read back from the transform (an interface rectangle, a scaled
// parent) can miss the end marker's position by a rounding step, and an equality with it would
// lose strokes the player sees land. `strikeSlack` (band units) absorbs the rounding of a band
// kept in local space.
//
// Traps:
//  - Placement (`DragSpeed` 1) strikes where the object is drawn. A smoothed drag strikes when
//    the finger's target reaches the end, frames before the object is seen there.
//  - Without a band on the stroke axis the ends are `clampMin` / `clampMax` (or their markers)
//    all the same: the stroke still strikes there, but nothing holds the object at the end.
//  - `armed` is left as it is by a press: a stroke spent and not brought back stays spent until
//    the release.
#pragma once

#include "engine/drag.h"
#include "engine/event.h"

namespace ef {

enum class StrokeEnd { Low, High };

class StrokeDrag : public Draggable {
 public:
  EF_COMPONENT(StrokeDrag)

  StrokeEnd strikeAt = StrokeEnd::Low;
  /// Its coordinate on the stroke axis is the rearm mark (in the band's space); null: the band's
  /// other end.
  Object* rearmObject = nullptr;
  bool rearmOnRelease = true;
  /// Band units (world units; reference pixels for Interface) short of an end that still count.
  float strikeSlack = 1e-4f;
  /// The next arrival at the strike end strikes.
  bool armed = true;

  /// Raised once per stroke, when it reaches the strike end armed.
  Event<> Struck;
  /// Raised when a drag step brings it back to the rearm mark disarmed.
  Event<> Rearmed;

  /// The coordinate on the stroke axis of `v` (x for an XOnly drag, else y).
  float along(Vec2 v) const { return axis == DragAxis::XOnly ? v.x : v.y; }
  /// The strike end and the rearm mark now, on the stroke axis, in the band's space.
  float strikeBound() const;
  float rearmBound() const;

  void onPointerUp(const PointerEvent& e) override;
  void fields(FieldVisitor& v) override;

 protected:
  /// The family's step between the rearm and the strike checks (see the top of this file).
  void moveTowards(Vec2 target) override;
};

}  // namespace ef
