/*
 * Turns a drag along a band into repeated strokes: Struck runs when an armed drag's target reaches
 * the strike end, and the target must then reach the far end, or rearmObject, to arm it again.
 */
#include "engine/stroke_drag.h"

#include "engine/fields.h"

namespace ef {

float StrokeDrag::strikeBound() const {
  Vec2 lo, hi;
  bandBounds(lo, hi);
  return along(strikeAt == StrokeEnd::Low ? lo : hi);
}

float StrokeDrag::rearmBound() const {
  if (rearmObject) return along(bandPlaceOf(*rearmObject));
  Vec2 lo, hi;
  bandBounds(lo, hi);
  return along(strikeAt == StrokeEnd::Low ? hi : lo);
}

void StrokeDrag::moveTowards(Vec2 target) {
  // Both ends are read before anything runs: the band that gave this target decides this step.
  const float at = along(toBandSpace(target));
  const float strike = strikeBound();
  const bool low = strikeAt == StrokeEnd::Low;
  if (!armed) {
    const float mark = rearmBound();
    // With strikeAt Low, a mark of 10 and a slack of 0.5, a target at 9.5 or above re-arms.
    if (low ? at >= mark - strikeSlack : at <= mark + strikeSlack) {
      armed = true;
      Rearmed();
    }
  }
  Draggable::moveTowards(target);
  if (armed && (low ? at <= strike + strikeSlack : at >= strike - strikeSlack)) {
    // Cleared before the call, so Struck already sees the stroke as spent.
    armed = false;
    Struck();
  }
}

void StrokeDrag::onPointerUp(const PointerEvent& e) {
  // Read before the base handler, which may end the drag.
  if (isDragging() && rearmOnRelease) armed = true;
  Draggable::onPointerUp(e);
}

void StrokeDrag::fields(FieldVisitor& v) {
  Draggable::fields(v);
  v.field("strikeAt", strikeAt, {"Low", "High"});
  v.field("rearmObject", rearmObject);
  v.field("rearmOnRelease", rearmOnRelease);
  v.field("strikeSlack", strikeSlack);
  v.field("armed", armed);
}

EF_REGISTER_COMPONENT(StrokeDrag);

}  // namespace ef
