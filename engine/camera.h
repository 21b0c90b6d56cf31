// The main camera (orthographic) and interface canvases. A screen-space canvas sits in front of
// the camera with its rectangle the size of the reference screen and its scale 1 / kPixelsPerUnit,
// so interface elements, world objects and physics share one coordinate space.
#pragma once

#include "engine/component.h"
#include "engine/screen.h"

namespace ef {

class Camera : public Component {
 public:
  EF_COMPONENT(Camera)
  /// Half the view height in world units.
  float orthographicSize = kCameraHalfHeight;
  Color backgroundColor = Color::hex(0x2b2d42);

  /// The camera tagged "MainCamera", else the first enabled camera (null when none).
  static Camera* main();
  /// Screen point (reference pixels, y up) to world, and back.
  Vec2 screenToWorld(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const;
  /// World-space rectangle the camera shows.
  Rect viewRect() const;
  float pixelsPerUnit() const { return kRefHeight / (2.0f * orthographicSize); }

  void fields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;
};

enum class CanvasMode { ScreenSpace, World };

class Canvas : public Component {
 public:
  EF_COMPONENT(Canvas)
  CanvasMode renderMode = CanvasMode::ScreenSpace;
  /// Sorting layer by name (see SortingLayers); with sortingOrder places the canvas among
  /// sprites and other canvases.
  std::string sortingLayer = "Default";
  /// Drawing order among canvases and sprite sorting (higher draws later, on top).
  int sortingOrder = 0;
  /// A nested canvas with its own sorting order (like a pencil that is lifted above the others).
  bool overrideSorting = false;

  void awake() override;
  void lateUpdate() override;
  void fields(FieldVisitor& v) override;
  /// Re-fits a screen-space canvas to the main camera (done every frame in lateUpdate).
  void fit();
  /// Reference pixels per world unit for objects on this canvas.
  float scaleFactor() const { return kPixelsPerUnit; }
  /// The root canvas of `obj`, or null.
  static Canvas* rootOf(const Object& obj);
  /// The canvas that decides the sorting of `obj` (nearest with overrideSorting, else the
  /// outermost canvas above it, even when that canvas sits under a plain object).
  static Canvas* sortingCanvasOf(const Object& obj);
};

}  // namespace ef
