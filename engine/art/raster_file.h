// The on-disk raster cache entry: a small header and run-length packed RGBA.
//
// Flat vector art is mostly long runs of one colour, so packing runs of whole pixels shrinks a
// background to a few percent of its raw size and still reads back in a few milliseconds.
// An entry that is short, has a foreign magic or sizes that do not add up is refused (read as a
// cache miss), never trusted.
#pragma once

#include <cstdint>
#include <string>

#include "engine/art.h"

namespace ef::art {

struct RasterEntry {
  uint64_t contentHash = 0;   // of the source file's bytes
  PixelImage pixels;
  Vec2 naturalSize;
  SliceBorders slice;
};

/// FNV-1a over the bytes: stable across runs and machines.
uint64_t hashBytes(const void* data, size_t size);

std::string encodeRaster(const RasterEntry& entry);
/// False when `bytes` is not a whole, consistent entry.
bool decodeRaster(const std::string& bytes, RasterEntry& out);

/// Whole-file read and an atomic write (temporary file, then rename), so a crash mid-write never
/// leaves a half entry under the real name.
bool readFile(const std::string& path, std::string& out);
bool writeFileAtomic(const std::string& path, const std::string& bytes);

/// A PNG (or any format SDL_image reads) as straight RGBA.
bool loadImageFile(const std::string& path, PixelImage& out, std::string& error);
/// Writes a PNG; for the preview tool and debugging.
bool savePng(const PixelImage& image, const std::string& path, std::string& error);

}  // namespace ef::art
