// World sprites: a SpriteRenderer draws a sprite at its object's transform; a SpriteMask cuts
// the sprites and interface images that ask for it (maskInteraction) to its own shape.
#pragma once

#include "engine/render/drawable.h"

namespace ef {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Drawable {
 public:
  EF_COMPONENT(SpriteRenderer)
  /// Null draws nothing.
  SpriteHandle sprite;
  /// Mirror about the object's origin (not about the sprite's centre).
  bool flipX = false;
  bool flipY = false;
  /// Name in the SortingLayers table; with sortingOrder decides what lies on top.
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Drawn size in world units for Sliced and Tiled (Simple uses the sprite's own size).
  Vec2 size{1, 1};
  /// Texture scroll in tiles (1 = one whole tile); the picture wraps, so any value is fine.
  Vec2 uvOffset{};
  MaskInteraction maskInteraction = MaskInteraction::None;

  DrawKind drawKind() const override { return DrawKind::Sprite; }
  /// Sets the sprite; in Simple mode `size` follows the sprite's world size.
  void setSprite(SpriteHandle s);
  /// The drawn rectangle in the object's local space (world units), before flips.
  Rect localBounds() const;
  void fields(FieldVisitor& v) override;
  /// Index of sortingLayer in the SortingLayers table.
  int layerIndex() const { return layerCache_.index(sortingLayer); }

 private:
  SortingLayers::Cache layerCache_;
};

/// Masks sprites and interface images whose maskInteraction is set. The mask itself is never
/// drawn. Drawing cuts to the mask's bounding box (its sprite's rectangle, turned with the object;
/// without a sprite, an interface object's own rectangle).
class SpriteMask : public Component {
 public:
  EF_COMPONENT(SpriteMask)
  SpriteHandle sprite;
  /// Rectangle of the mask in local units: the sprite's; without one, the object's interface
  /// rectangle (reference pixels), or 1×1 on a world object.
  Rect localBounds() const;
  void fields(FieldVisitor& v) override;
};

}  // namespace ef
