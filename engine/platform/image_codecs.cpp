/*
 * Loads and saves pictures through two SDL_image functions looked up at run time: both calls share
 * one table, check that it is ready, go through its pointers and leave any failure text for
 * lastError().
 */
#include "engine/platform/image_codecs.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/shared_library.h"

namespace ef::codecs {
namespace {

struct Codecs {
  SharedLibrary lib{{"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, "image codec library"};
  // decltype takes only the declared type, so this makes no link-time reference to SDL_image.
  decltype(&IMG_Load) imgLoad = nullptr;
  decltype(&IMG_SavePNG) imgSavePng = nullptr;
  bool ready() {
    if (!imgLoad && lib.open()) {
      imgLoad = lib.symbol<decltype(&IMG_Load)>("IMG_Load");
      imgSavePng = lib.symbol<decltype(&IMG_SavePNG)>("IMG_SavePNG");
    }
    return imgLoad && imgSavePng;
  }
  std::string missing() const { return "no image codecs: " + lib.error(); }
};

Codecs& codecs() {
  static Codecs c;
  return c;
}

// A success does not clear it, so the text describes the latest failure, however old.
std::string g_error;

}  // namespace

SDL_Surface* load(const std::string& path) {
  Codecs& c = codecs();
  if (!c.ready()) {
    g_error = c.missing();
    return nullptr;
  }
  SDL_Surface* s = c.imgLoad(path.c_str());
  if (!s) g_error = SDL_GetError();
  return s;
}

bool savePng(SDL_Surface* surface, const std::string& path) {
  Codecs& c = codecs();
  if (!c.ready()) {
    g_error = c.missing();
    return false;
  }
  if (c.imgSavePng(surface, path.c_str()) == 0) return true;
  g_error = SDL_GetError();
  return false;
}

std::string lastError() { return g_error; }

}  // namespace ef::codecs
