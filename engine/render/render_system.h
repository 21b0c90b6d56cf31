// The render system: each frame it lists what is drawn, in order, ranks the drawn objects for
// pointer picking, and turns the list into pixels only when a frame is wanted.
//
// Order, bottom to top: by (sorting layer, sorting order); a world sprite and a particle system
// carry their own pair, an interface element its sorting canvas's (the nearest canvas with overrideSorting, else the
// outermost canvas). Equal pairs fall back to creation order (of the sprite's object or the
// canvas's object). Inside one canvas the hierarchy decides: depth first, later siblings on top.
//
// Traps:
//  - The list is rebuilt every frame in the render phase; ranks read during input are last frame's.
//  - Nothing is rasterised unless drawing is enabled (window), a screenshot was requested, or
//    captureFrame is called; in the window an unchanged list is not redrawn.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/drawable.h"

struct SDL_Rect;

namespace ef {

class Platform;
class Drawable;
class ParticleSystem;

/// One drawn component in the frame's list: a Drawable, or (drawable null) a particle system.
struct DrawItem {
  Drawable* drawable = nullptr;
  Object* object = nullptr;
  int layer = 0;           ///< index in SortingLayers
  int order = 0;           ///< sorting order
  uint64_t group = 0;      ///< creation id of the sprite's object or the sorting canvas's object
  uint32_t sequence = 0;   ///< place in the depth-first walk
  int clip = -1;           ///< index of the clip rectangle (RectMask) or -1
  const ParticleSystem* particles = nullptr;  ///< set for particle items (sorted like sprites)
};

class RenderSystem : public System {
 public:
  /// `platform` may be null: the list and ranks are still built, nothing is ever drawn.
  RenderSystem(Engine& engine, Platform* platform);
  ~RenderSystem() override;

  void render(Engine&) override;
  /// Pictures the last scene used and the new one does not are let go at the end of the new
  /// scene's first frame (a level is built in that frame, so a restart keeps its pictures).
  void afterSceneLoad(Engine&) override { sweepPictures_ = true; }
  void endOfFrame(Engine&) override;

  /// Draw a frame whenever the list changed (the window sets this; headless leaves it off).
  void setDrawEnabled(bool on) { drawEnabled_ = on; }
  bool drawEnabled() const { return drawEnabled_; }
  /// True when the last built list differs from the last one drawn, or a redraw was asked for
  /// (the main loop may sleep when it is false).
  bool frameChanged() const { return redraw_ || listHash_ != drawnHash_; }
  /// Draws the next frame even if nothing in it changed: the window lost or resized its pixels.
  void redraw() { redraw_ = true; }
  /// Writes the next frame to a PNG (at the reference size) during the next render phase.
  void requestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }
  /// Builds and draws the current scene now and reads the pixels. False with no platform.
  bool captureFrame(PixelImage& out);

  /// Interface objects under `world` whose Image/Text is a raycast target, drawn and not clipped
  /// away there, topmost first. Uses the scene as it is now.
  std::vector<Object*> raycastUI(Vec2 world);

  /// Provider of world-space line segments drawn on top (collider outlines and the like).
  void setDebugLines(std::function<void(std::vector<std::pair<Vec2, Vec2>>&)> provider) {
    debugLines_ = std::move(provider);
  }
  void setDebugLinesEnabled(bool on) { debugEnabled_ = on; }
  Color debugColor = Color::hex(0x39ff14);

  /// Rebuilds the list and the ranks from the scene (the render phase does this every frame).
  void buildDrawList();
  const std::vector<DrawItem>& drawList() const { return items_; }
  /// World-space clip rectangles the items refer to.
  const std::vector<Rect>& clipRects() const { return clips_; }
  /// World-space bounding boxes of the active sprite masks.
  const std::vector<Rect>& spriteMasks() const { return masks_; }
  /// Frames rasterised so far (a change test for tests and the frame skipper).
  int framesDrawn() const { return framesDrawn_; }

 private:
  struct Walk;
  void visit(Object* o, Walk& w);
  uint64_t hashList();
  bool rasterize();
  void drawOwnGeometry(const DrawItem& it, const Affine& w2i, const SDL_Rect& clip);

  Engine& engine_;
  Platform* platform_;
  bool drawEnabled_ = false;
  bool debugEnabled_ = false;
  std::vector<DrawItem> items_;
  std::vector<Rect> clips_;
  std::vector<Rect> masks_;
  uint32_t sequence_ = 0;
  // Canvases share one remembered look-up: scenes put their canvases on one or two layers.
  SortingLayers::Cache canvasLayers_, defaultLayer_;
  std::vector<Ref<Object>> ranked_;  // objects given a rank last time, to reset them cheaply
  std::vector<std::string> screenshots_;
  std::function<void(std::vector<std::pair<Vec2, Vec2>>&)> debugLines_;
  uint64_t listHash_ = 0, drawnHash_ = 1;
  bool redraw_ = false;
  bool sweepPictures_ = false;
  int framesDrawn_ = 0;
  struct Painter;
  Painter* painter_ = nullptr;  // rasteriser state (meshes, white texture), made on first draw
};

}  // namespace ef
