// Where the reference frame sits in a window of any size, and how window points map back to
// image points of the frame. Kept apart from the SDL back end so it can be checked alone.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/screen.h"

namespace ef {

struct Letterbox {
  /// The frame's rectangle in window coordinates (origin upper-left, y down).
  float x = 0, y = 0, w = kRefWidth, h = kRefHeight;

  /// The largest rectangle of the reference proportions centred in a window of that size. Sizes
  /// are whole pixels so the bars are even and the picture does not shimmer while resizing.
  static Letterbox fit(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) return {0, 0, 0, 0};
    float s = std::min(static_cast<float>(windowW) / kRefWidth, static_cast<float>(windowH) / kRefHeight);
    float w = std::round(kRefWidth * s), h = std::round(kRefHeight * s);
    return {std::floor((windowW - w) * 0.5f), std::floor((windowH - h) * 0.5f), w, h};
  }
  /// Window point to image point of the reference frame (may fall outside the frame, on a bar).
  Vec2 windowToImage(Vec2 p) const {
    if (w <= 0 || h <= 0) return {};
    return {(p.x - x) * kRefWidth / w, (p.y - y) * kRefHeight / h};
  }
  bool contains(Vec2 windowPoint) const {
    return windowPoint.x >= x && windowPoint.x < x + w && windowPoint.y >= y && windowPoint.y < y + h;
  }
};

}  // namespace ef
