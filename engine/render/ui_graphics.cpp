/*
 * Sizes and letterboxes images and lists their editable fields; drawRect starts from the object's
 * interface rectangle, which setNativeSize can set from the sprite.
 */
#include "engine/render/ui_graphics.h"

#include "engine/fields.h"

namespace ef {

void Image::setNativeSize() {
  if (!sprite || !object().isRect()) return;
  // Canvas units are reference pixels; a sprite at the reference 192 px per unit maps 1:1.
  float k = kPixelsPerUnit / sprite->pixelsPerUnit;
  object().setSizeDelta({sprite->rect.w * k, sprite->rect.h * k});
}

Rect Image::drawRect() const {
  Rect r = object().localRect();
  if (!preserveAspect || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 || r.w <= 0 || r.h <= 0 ||
      (type != ImageType::Simple && type != ImageType::Filled))
    return r;
  float aspect = sprite->rect.w / sprite->rect.h;
  // Rectangle wider than the sprite: the height limits. A square sprite in a 200 by 100 rectangle
  // gets w = 100 and moves right by 50; otherwise the width limits and the spare height is split.
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void Image::fields(FieldVisitor& v) {
  spriteField(v, "sprite", sprite);
  v.field("color", color_);
  v.field("type", type, {"Simple", "Sliced", "Tiled", "Filled"});
  v.field("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
  v.field("fillOrigin", fillOrigin);
  v.field("fillClockwise", fillClockwise);
  v.field("fillAmount", fillAmount_);
  // The visitor is handed the member itself, not setFillAmount, so the 0..1 range has to be
  // restored here.
  fillAmount_ = clamp01(fillAmount_);
  v.field("preserveAspect", preserveAspect);
  v.field("raycastTarget", raycast);
  v.field("uvOffset", uvOffset);
  v.field("maskInteraction", maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
}

EF_REGISTER_COMPONENT(Image);
EF_REGISTER_COMPONENT(RectMask);

}  // namespace ef
