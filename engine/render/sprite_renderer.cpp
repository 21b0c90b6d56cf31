/*
 * Works out the local rectangles of sprites and masks from a sprite's world size and pivot, and
 * lists their settings for a field visitor. Both types are registered as components at the end.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/fields.h"

namespace ef {

void SpriteRenderer::setSprite(SpriteHandle s) {
  sprite = std::move(s);
  // A null sprite leaves size untouched, so the last value stays.
  if (sprite && drawMode == SpriteDrawMode::Simple) size = sprite->worldSize();
}

Rect SpriteRenderer::localBounds() const {
  if (!sprite) return {};
  Vec2 sz = drawMode == SpriteDrawMode::Simple ? sprite->worldSize() : size;
  // Puts the pivot on the object's origin: a 2 by 1 sprite with pivot (0.5, 0) gives {-1, 0, 2,
  // 1}.
  return {-sprite->pivot.x * sz.x, -sprite->pivot.y * sz.y, sz.x, sz.y};
}

void SpriteRenderer::fields(FieldVisitor& v) {
  spriteField(v, "sprite", sprite);
  v.field("color", color_);
  v.field("flipX", flipX);
  v.field("flipY", flipY);
  v.field("sortingLayer", sortingLayer);
  v.field("sortingOrder", sortingOrder);
  v.field("drawMode", drawMode, {"Simple", "Sliced", "Tiled"});
  v.field("size", size);
  v.field("uvOffset", uvOffset);
  v.field("maskInteraction", maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
}

Rect SpriteMask::localBounds() const {
  if (!sprite) return object().isRect() ? object().localRect() : Rect{-0.5f, -0.5f, 1, 1};
  Vec2 sz = sprite->worldSize();
  return {-sprite->pivot.x * sz.x, -sprite->pivot.y * sz.y, sz.x, sz.y};
}

void SpriteMask::fields(FieldVisitor& v) { spriteField(v, "sprite", sprite); }

EF_REGISTER_COMPONENT(SpriteRenderer);
EF_REGISTER_COMPONENT(SpriteMask);

}  // namespace ef
