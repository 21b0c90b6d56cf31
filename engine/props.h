// Animatable properties shared by tweens, animators and the test driver. Components that have a
// colour, a fill amount or a volume implement these, so a fade or a fill works on any of them.
#pragma once

#include "engine/math.h"

namespace ef {

/// Sprites, interface images and texts: tint colour (alpha included).
class HasColor {
 public:
  virtual ~HasColor() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color c) = 0;
};

/// Filled interface images. Setters clamp to 0..1, so ten steps of 0.1 land on exactly 1.
class HasFill {
 public:
  virtual ~HasFill() = default;
  virtual float fillAmount() const = 0;
  virtual void setFillAmount(float f) = 0;
};

/// Audio sources: volume 0..1.
class HasVolume {
 public:
  virtual ~HasVolume() = default;
  virtual float volume() const = 0;
  virtual void setVolume(float v) = 0;
};

}  // namespace ef
