// Picture files (PNG, JPG) through SDL_image, opened on the first picture read or written rather
// than at start-up (its codecs bring some sixty shared libraries; see shared_library.h).
#pragma once

#include <string>

struct SDL_Surface;

namespace ef::codecs {

/// Reads a picture file; null when it cannot (see lastError()). The caller frees the surface.
SDL_Surface* load(const std::string& path);
/// Writes `surface` as PNG; false when it cannot (see lastError()).
bool savePng(SDL_Surface* surface, const std::string& path);
/// Why the last load or save failed.
std::string lastError();

}  // namespace ef::codecs
