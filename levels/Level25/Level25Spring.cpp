/*
 * Fits the coil's vertical scale to the gap between its foot and the handle, once a frame.
 */
#include "levels/Level25/Level25Spring.h"

#include <algorithm>

#include "engine/fields.h"

namespace everyfix {

void Level25Spring::lateUpdate() {
  if (!handle || restLength <= 0) return;
  const float length = handle->position().y - handleBelow - object().position().y;
  // With the defaults a handle 0.48 above the foot gives (0.48 - 0.06) / 0.84 = 0.5; the floor
  // keeps the scale positive.
  const float s = std::max(0.05f, length / restLength);
  const ef::Vec2 now = object().localScale();
  if (std::abs(now.y - s) > 1e-4f) object().setLocalScale({now.x, s});
}

void Level25Spring::fields(ef::FieldVisitor& v) {
  v.field("handle", handle);
  v.field("handleBelow", handleBelow);
  v.field("restLength", restLength);
}

EF_REGISTER_COMPONENT(Level25Spring);

}  // namespace everyfix
