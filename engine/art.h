// Pictures: our SVG art rasterised into straight-alpha RGBA pixels at the size the screen needs.
//
// Every picture in the game is an SVG file in assets/. The library rasterises it on demand (librsvg
// and cairo), keeps the result in memory, and stores it in an on-disk cache keyed by the file's
// content, the pixel size and the renderer's version, so a second start-up or scene load reads
// pixels instead of drawing.
// PNG files load through the same call.
//
// Units: an SVG's natural size is in its own user units, which our art keeps equal to reference
// pixels (1080 × 1920 screen). Slice borders are in the same units; `slicePixels()` scales them to
// the raster.
//
// Traps:
//  - Pixels are straight (not premultiplied) RGBA, bytes in the order R, G, B, A, rows top first.
//    Upload them to a texture as such (SDL: SDL_PIXELFORMAT_RGBA32) and blend as straight alpha.
//  - A missing or broken file never throws: it logs one line through Engine::log and hands back a
//    magenta/black checker with a cross (`placeholder` set), so the fault shows on screen.
//  - `load(path, w, h)` stretches to exactly w × h; pass 0 for one side to keep the aspect ratio.
//  - Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace ef {

/// Nine-slice borders: distances from each edge that must not stretch.
struct SliceBorders {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  bool operator==(const SliceBorders&) const = default;
};

/// A loaded picture: its pixels and what the renderer needs to place and stretch them.
struct Art {
  PixelImage pixels;
  std::string path;            // as asked for
  Vec2 naturalSize;            // SVG user units (reference pixels); a PNG's own pixel size
  SliceBorders slice;          // in natural units; from `data-slice="l t r b"` on the <svg> element
  bool placeholder = false;    // true when the file was missing or broken

  /// The slice borders in raster pixels (scaled by raster size / natural size per axis).
  SliceBorders slicePixels() const;
};
using ArtHandle = std::shared_ptr<const Art>;

/// How the application sets up its library.
struct ArtLibraryDef {
  std::string assetRoot = ".";   // relative paths are read below this folder
  std::string cacheDir;          // on-disk raster cache; empty = memory cache only
  /// Rasters drawn when the game was built (read only, looked in after `cacheDir`): the first
  /// start after installing reads its pictures instead of drawing them. Empty = none.
  std::string bakedDir;
  int maxSide = 4096;            // larger requests are refused with a placeholder (pixels per side)
  /// Keep loaded pictures in memory for the next request of the same size. Off when the caller
  /// keeps them itself (the texture store does), so a picture is not held twice.
  bool memoryCache = true;
};

/// What the library did, so tests and the loading screen can tell cache hits from draws.
struct ArtStats {
  int rasterised = 0;   // SVG draws
  int diskHits = 0;     // rasters read from the disk cache
  int memoryHits = 0;   // handed out from memory
  int pngLoads = 0;
  int failures = 0;     // placeholders handed out
};

class ArtLibrary {
 public:
  explicit ArtLibrary(ArtLibraryDef def = {});
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  /// The picture at exactly `pixelWidth` × `pixelHeight` (one side 0: follows the aspect ratio;
  /// both 0: natural size). PNG files are returned at their own size whatever is asked.
  ArtHandle load(const std::string& path, int pixelWidth, int pixelHeight);
  /// The picture at `scale` × its natural size (1 = reference pixels), rounded to whole pixels;
  /// times its `data-resolution` when it declares one (the caller stretches it back).
  ArtHandle loadScaled(const std::string& path, float scale);
  /// The pixel size loadScaled would give an SVG, without drawing or reading it; false (with the
  /// reason) when it would give a placeholder, or for other kinds of file.
  bool scaledSize(const std::string& path, float scale, int& width, int& height, std::string& why);
  /// Same as loadScaled, handed over by value: with the memory cache off the pixels are moved out
  /// rather than copied (a full-screen picture is 8 MB).
  Art takeScaled(const std::string& path, float scale);
  /// The natural size in user units without rasterising; {0, 0} when the file cannot be read.
  Vec2 naturalSize(const std::string& path);
  /// Raster pixels per pixel asked of loadScaled: the file's `data-resolution`, else 1.
  float resolution(const std::string& path);
  /// The declared slice borders in natural units (zero when none or unreadable).
  SliceBorders sliceBorders(const std::string& path);

  /// Forgets the memory cache (the disk cache stays): for low-memory notices and scene changes.
  void clearMemory();
  /// Bytes of pixels held in memory.
  size_t memoryBytes() const;
  const ArtStats& stats() const { return stats_; }
  const ArtLibraryDef& def() const { return def_; }

 private:
  struct Source;  // a file's bytes, hash and parsed header, kept per path
  const Source* source(const std::string& path);
  std::string resolve(const std::string& path) const;
  ArtHandle fail(const std::string& path, int w, int h, const std::string& why);
  void keep(const std::string& key, const ArtHandle& art);

  ArtLibraryDef def_;
  ArtStats stats_;
  std::unordered_map<std::string, std::unique_ptr<Source>> sources_;
  std::unordered_map<std::string, ArtHandle> images_;  // key: path + "@" + size
};

/// A magenta/black checker with a white cross, the look of a picture that failed to load.
PixelImage makePlaceholder(int width, int height);

}  // namespace ef
