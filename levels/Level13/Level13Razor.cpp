/*
 * Moves the razor by the finger's total travel since the press, not by adding up steps, so
 * rounding does not build up. onPointerDown stores both starting points, which dragTarget then
 * reads.
 */
#include "levels/Level13/Level13Razor.h"

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace everyfix {

void Level13Razor::start() {
  Draggable::start();
  if (!canvas) canvas = ef::Canvas::rootOf(object());
  if (!rectTransform) rectTransform = &object();
}

float Level13Razor::scaleFactor() const {
  if (!canvas) return 1;
  const ef::Camera* cam = ef::Camera::main();
  const float ppu = cam ? cam->pixelsPerUnit() : ef::kPixelsPerUnit;
  // A canvas with world scale 2 / ppu gives 2, so 300 pixels of travel become 150 canvas units.
  const float f = canvas->object().lossyScale().x * ppu;
  // dragTarget divides by this, so a scale near zero becomes 1.
  return f > 1e-6f ? f : 1;
}

void Level13Razor::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  pressScreen_ = e.screenPosition;
  pressAnchored_ = (rectTransform ? rectTransform : &object())->anchoredPosition();
  Draggable::onPointerDown(e);
}

ef::Vec2 Level13Razor::dragTarget(const ef::PointerEvent& e) const {
  return pressAnchored_ + (e.screenPosition - pressScreen_) / scaleFactor() + offsetToBeAdded;
}

void Level13Razor::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("canvas", canvas);
  v.field("rectTransform", rectTransform);
}

EF_REGISTER_COMPONENT(Level13Razor);

}  // namespace everyfix
