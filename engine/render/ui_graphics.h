// Interface graphics on canvases: Image (sprites, nine-slice panels, tiles, fill bars and dials),
// Text, and RectMask (clips its subtree). They draw inside their object's interface rectangle, in
// reference pixels, and sort by their canvas and their place in the hierarchy.
#pragma once

#include <memory>

#include "engine/render/drawable.h"

namespace ef {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// `fillOrigin` values per method. Horizontal: Left, Right. Vertical: Bottom, Top.
/// Radial90: BottomLeft, TopLeft, TopRight, BottomRight (the corner the dial turns about).
/// Radial180: Bottom, Left, Top, Right (the edge). Radial360: Bottom, Right, Top, Left (where it starts).

class Image : public Drawable, public HasFill {
 public:
  EF_COMPONENT(Image)
  /// Null draws a plain rectangle in the colour.
  SpriteHandle sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Simple and Filled: keep the sprite's proportions, centred in the rectangle.
  bool preserveAspect = false;
  bool raycast = true;
  /// Texture scroll in tiles for Simple and Tiled images (the picture wraps).
  Vec2 uvOffset{};
  /// Cut by the scene's sprite masks as a world sprite would be (a card that vanishes into a slot).
  MaskInteraction maskInteraction = MaskInteraction::None;

  DrawKind drawKind() const override { return DrawKind::Image; }
  bool raycastTarget() const override { return raycast; }
  void setRaycastTarget(bool r) { raycast = r; }
  /// 0..1; the setter clamps, so ten steps of 0.1f read exactly 1.
  float fillAmount() const override { return fillAmount_; }
  void setFillAmount(float f) override { fillAmount_ = clamp01(f); }
  /// Sizes the rectangle to the sprite's pixels (at the reference scale).
  void setNativeSize();
  /// The rectangle the picture covers (preserveAspect applied), in local reference pixels.
  Rect drawRect() const;
  void fields(FieldVisitor& v) override;

 private:
  float fillAmount_ = 1.0f;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

class Text : public Drawable {
 public:
  EF_COMPONENT(Text)
  std::string text;
  /// Letter height in reference pixels (drawn at most 600).
  int fontSize = 48;
  TextAlign alignment = TextAlign::MiddleCenter;
  /// Breaks lines at the rectangle's width.
  bool wrap = true;
  Color outlineColor = Color::black();
  /// Outline thickness in reference pixels; 0 draws none.
  int outlineWidth = 0;
  bool raycast = true;

  Text();
  ~Text() override;
  DrawKind drawKind() const override { return DrawKind::Text; }
  bool raycastTarget() const override { return raycast; }
  void setText(std::string t) { text = std::move(t); }
  void fields(FieldVisitor& v) override;

  /// The rendered lines (white, tinted when drawn) and outline; re-made only when the text, size,
  /// wrap width or outline changed. Null for empty text or when no font could be opened.
  struct Rendered {
    std::shared_ptr<Texture> fill, outline;
  };
  const Rendered& rendered();
  /// How many times the letters were rendered (a change test for callers that cache).
  int renderCount() const { return renderCount_; }

 private:
  struct Key {
    std::string text;
    int size = 0, wrapWidth = 0, outline = 0, align = 0;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  Rendered rendered_;
  int renderCount_ = 0;
};

/// Clips every graphic below it to its rectangle (its bounding box when turned).
class RectMask : public Component {
 public:
  EF_COMPONENT(RectMask)
};

}  // namespace ef
