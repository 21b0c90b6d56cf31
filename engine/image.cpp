#include "engine/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/engine.h"

namespace ef {

bool savePng(const PixelImage& img, const std::string& path) {
  if (img.empty() || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) {
    logLine("savePng: empty picture, nothing written to " + path);
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not write into them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width,
                                                      img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    logLine(std::string("savePng: ") + SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    logLine("savePng: could not write " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace ef
