// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ef {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width × height × 4 bytes, R, G, B, A
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  uint8_t* pixel(int x, int y) { return at(x, y); }
  const uint8_t* pixel(int x, int y) const { return at(x, y); }
};

/// Writes a PNG (through SDL_image). False with a log line on failure.
bool savePng(const PixelImage& img, const std::string& path);

}  // namespace ef
