// The reference screen. The game is laid out for a 1080×1920 portrait screen; a window of another
// size shows that frame letterboxed, so every pixel figure in the game means reference pixels.
#pragma once

#include "engine/math.h"

namespace ef {

constexpr int kRefWidth = 1080;
constexpr int kRefHeight = 1920;
/// Half the view height in world units at the reference size (the main camera's size).
constexpr float kCameraHalfHeight = 5.0f;
/// Reference pixels per world unit (1920 / (2 × 5)).
constexpr float kPixelsPerUnit = kRefHeight / (2.0f * kCameraHalfHeight);

/// Screen coordinates come in two flavours:
///  - "screen" points: reference pixels with the origin at the lower-left corner, y up (what
///    pointer positions and the camera use);
///  - "image" points: reference pixels with the origin at the upper-left corner, y down (what a
///    screenshot, the window and the test driver's X,Y use).
inline Vec2 imageToScreen(Vec2 p) { return {p.x, kRefHeight - p.y}; }
inline Vec2 screenToImage(Vec2 p) { return {p.x, kRefHeight - p.y}; }

}  // namespace ef
