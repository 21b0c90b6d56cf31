/*
 * Writes a picture to a PNG file, first refusing one with no area or fewer than width × height × 4
 * bytes; failures are logged and return false.
 */
#include "engine/image.h"

#include "engine/art/raster_file.h"
#include "engine/engine.h"

namespace ef {

bool savePng(const PixelImage& img, const std::string& path) {
  if (img.empty() || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) {
    logWarning("savePng: empty picture, nothing written to " + path);
    return false;
  }
  std::string error;
  if (art::savePng(img, path, error)) return true;
  logWarning("savePng: could not write " + path + ": " + error);
  return false;
}

}  // namespace ef
