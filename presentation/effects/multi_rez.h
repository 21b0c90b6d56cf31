// The screen-shape setting of a canvas: how much a canvas scaler should follow the screen's height
// rather than its width. A screen whose height is 0.439 of its width gets 1 (follow the height),
// one whose height is 0.75 of its width gets 0 (follow the width), on a straight line through
// those two points: |(r − 0.439) / −0.311 + 1| with r = height / width taken to 3 decimals, halves
// going to the even digit.
//
// Our canvases are laid out at the fixed reference size, so nothing scales by this value today:
// it is computed once when the object is created (for the reference screen) and kept in
// `matchWidthOrHeight` for a scaler to read.
//
// Traps:
//  - Portrait screens (taller than wide) give values far above 1 (the reference screen gives
//    3.305); a scaler blending width and height must clamp it to 0..1, as `effectiveMatch` does.
//  - `matchWidthOrHeight` is listed with the fields for the inspector and the test driver; a
//    value set in a scene file is overwritten when the object is created.
#pragma once

#include "engine/camera.h"
#include "engine/component.h"

namespace everyfix {

class MultiRez : public ef::Component {
 public:
  EF_COMPONENT(MultiRez)
  /// The canvas whose scaling follows the value (may be absent).
  ef::Ref<ef::Canvas> canvasObj;
  /// Width-or-height match for the screen the object was created on (see MatchFor).
  float matchWidthOrHeight = 0;

  /// height / width in pixels, rounded to 3 decimals, an exact half going to the even digit.
  /// Worked on whole numbers so a ratio such as 1/2000 that ends on a half rounds as written.
  /// A zero width gives 0.
  static double AspectRatio(int screenHeight, int screenWidth);
  /// The match value for a screen of that size.
  static float MatchFor(int screenHeight, int screenWidth);
  /// The match for an already rounded ratio.
  static float MatchForRatio(double ratio);
  /// The value clamped to 0..1, as a blending scaler uses it.
  float effectiveMatch() const;
  /// Recomputes the value for a screen of that size (a device whose screen differs).
  void Apply(int screenHeight, int screenWidth);

  void awake() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
