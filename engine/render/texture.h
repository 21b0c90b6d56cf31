// Pictures: textures, sprites cut from them, and the store that loads them by path.
//
// A Texture keeps its pixels in memory and makes the renderer's copy lazily, on the first draw,
// so scenes can be built and sorted with no renderer at all (tests, draw-list benchmarks).
// A Sprite is a region of a texture with a pivot, a pixels-per-unit figure and a nine-slice
// border; components hold sprites through `SpriteHandle` (shared, immutable once made).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <cstdint>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/screen.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ef {

class Texture {
 public:
  /// Takes the pixels (straight RGBA). `name` is for logs and the inspector.
  Texture(PixelImage pixels, std::string name);
  /// A picture of known size whose pixels are read by `reload` when first wanted (drawn, read or
  /// painted): a hidden dialogue costs no memory until it opens. A read that fails gives the
  /// stand-in checker at that size, so nothing goes invisible.
  Texture(int width, int height, std::string name, std::function<bool(PixelImage&)> reload);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  /// The pixels; a picture whose memory copy went to the renderer is read again first.
  const PixelImage& pixels() const;
  /// Pixels to change in place (erase masks and other painted pictures). Marks the renderer's
  /// copy stale: it is refreshed on its next use, so many edits in a frame cost one upload.
  /// A painted texture keeps its pixels in memory from then on.
  /// Trap: keep the width and height; the renderer's copy keeps the size it was made with.
  PixelImage& editPixels();
  /// Lets a picture read from a file give up its memory copy once the renderer has its own, so a
  /// picture is held once, not twice; `reload` reads the same pixels again when they are needed
  /// (a read of pixels(), or a new renderer copy after releaseGpu()). False from it leaves the
  /// texture empty, and the renderer copy is then not made.
  void setReloader(std::function<bool(PixelImage&)> reload) { reload_ = std::move(reload); }
  /// True while the pixels are in memory (false after they went to the renderer).
  bool pixelsInMemory() const { return !pixels_.empty(); }
  /// Bumped by every editPixels(): lets the frame fingerprint see painted pixels.
  uint64_t version() const { return version_; }
  /// Times the pixels went to the renderer (creation and refreshes).
  int uploads() const { return uploads_; }
  /// True for the stand-in made when a file could not be read.
  bool placeholder() const { return placeholder_; }
  void markPlaceholder() { placeholder_ = true; }
  /// The renderer's copy, made on first use (and again if the renderer changes). Null on failure.
  SDL_Texture* sdl(SDL_Renderer* renderer);
  /// Drops the renderer's copy (low memory, renderer gone); the pixels stay.
  void releaseGpu();

  /// Platforms announce their renderer's life: a renderer frees its textures when destroyed, so
  /// copies made on it must then be forgotten, not freed again (and a new renderer at the same
  /// address must not be handed an old copy).
  static void rendererCreated(SDL_Renderer* r);
  static void rendererDestroyed(SDL_Renderer* r);

 private:
  bool ownerAlive() const;
  bool ensurePixels() const;
  mutable bool placeholder_ = false;
  mutable PixelImage pixels_;
  int width_ = 0, height_ = 0;
  std::string name_;
  mutable std::function<bool(PixelImage&)> reload_;
  SDL_Renderer* owner_ = nullptr;
  uint64_t ownerLife_ = 0;
  SDL_Texture* gpu_ = nullptr;
  uint64_t version_ = 0;
  bool stale_ = false;
  int uploads_ = 0;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  /// Region in texture pixels, origin at the texture's upper-left corner, y down.
  Rect rect{};
  /// Pivot as a fraction of the region, (0,0) lower-left, (1,1) upper-right.
  Vec2 pivot{0.5f, 0.5f};
  /// Texture pixels per world unit; 192 makes a 192-px picture one world unit (the reference).
  float pixelsPerUnit = kPixelsPerUnit;
  /// Nine-slice border in texture pixels: left, bottom, right, top.
  float border[4] = {0, 0, 0, 0};
  std::string name;

  /// Size in world units.
  Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};
using SpriteHandle = std::shared_ptr<const Sprite>;

/// Whole-texture sprite with the pivot in the middle.
SpriteHandle makeSprite(std::shared_ptr<Texture> tex, std::string name = {},
                        float pixelsPerUnit = kPixelsPerUnit);
/// Same, from pixels drawn in code (procedural pictures).
SpriteHandle makeSprite(PixelImage pixels, std::string name, float pixelsPerUnit = kPixelsPerUnit);

/// What a loader tells of a picture besides its pixels.
struct PictureInfo {
  float border[4] = {0, 0, 0, 0};  ///< nine-slice border the file carries, texture pixels: l, b, r, t
  float resolution = 1;            ///< pixels drawn per pixel asked (soft pictures are drawn coarser)
};
/// Reads a picture file into `out` at `scale` and fills `info`. False when it cannot be read.
using ImageLoader = std::function<bool(const std::string& path, float scale, PixelImage& out, PictureInfo& info)>;
/// Tells the pixel size the loader would give at `scale`, and fills `info`, without reading any
/// pixels. False when it cannot tell (the loader is then asked at once, for its placeholder).
using ImageSizer = std::function<bool(const std::string& path, float scale, int& width, int& height, PictureInfo& info)>;

/// Loads pictures by path and keeps them, cached by (path, scale). Paths are relative to the asset
/// folder unless absolute. PNG and JPG load built in; other kinds need a loader registered by
/// extension. A file that cannot be read gives a magenta checker and one log line, never a crash.
class TextureStore {
 public:
  /// The store of the running game (created on first use).
  static TextureStore& instance();

  /// Loader for an extension such as "svg" (lower case, no dot); replaces an earlier one. With a
  /// sizer, pictures are made at their size and read only when first drawn or read.
  void setLoader(const std::string& extension, ImageLoader loader, ImageSizer sizer = nullptr);
  /// The sprite of a whole picture file; `scale` multiplies the picture's pixel size (vector
  /// pictures are drawn at that size) and its pixels-per-unit, so the world size stays the same.
  SpriteHandle sprite(const std::string& path, float scale = 1.0f);
  std::shared_ptr<Texture> texture(const std::string& path, float scale = 1.0f);
  /// Forgets pictures nothing else holds (the low-memory answer). Returns how many went.
  int unloadUnused();
  /// Drops every renderer copy (before the renderer goes away).
  void releaseGpu();
  size_t size() const { return cache_.size(); }
  /// Folder that relative paths start from (default: the build's asset folder).
  void setAssetDir(std::string dir) { assetDir_ = std::move(dir); }
  std::string resolve(const std::string& path) const;

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
    SpriteHandle sprite;
  };
  Entry load(const std::string& path, float scale);
  std::map<std::pair<std::string, float>, Entry> cache_;
  std::map<std::string, ImageLoader> loaders_;
  std::map<std::string, ImageSizer> sizers_;
  std::string assetDir_;
};

/// The stand-in picture: a magenta and dark checker, `size` pixels square.
PixelImage placeholderImage(int size = 64);
/// The same checker at any size.
PixelImage checkerImage(int width, int height);

}  // namespace ef
