/*
 * Turns a picture and its metadata into a compact byte string and back, and moves such bytes and
 * images to and from disk. Encoding writes a fixed little-endian header, then packets that hold
 * either one repeated pixel or a stretch of differing ones; decoding checks the header before it
 * allocates, then replays the packets. The file helpers know nothing of that format, and the image
 * helpers convert between SDL surfaces and tightly packed RGBA rows. Failures come back as false,
 * with a reason where the caller passes an error string.
 */
#include "engine/art/raster_file.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/platform/image_codecs.h"

namespace ef::art {
namespace {

constexpr char kMagic[4] = {'E', 'F', 'R', '1'};
// Magic, width and height, six floats, content hash, payload length: 52 bytes. The fixed offsets
// in decodeRaster depend on this order.
constexpr size_t kHeaderSize = 4 + 4 * 2 + 4 * 6 + 8 + 8;
// A control byte keeps seven bits for the count minus one, so 0..127 stands for 1..128 pixels.
constexpr int kMaxRun = 128;
// A cache entry claiming more than this is taken as damaged rather than allocated.
constexpr uint64_t kMaxPixels = 16384ull * 16384ull;

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putF(std::string& s, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(s, v);
}
uint32_t get32(const unsigned char* p) {
  // The top byte is widened to unsigned first, since shifting it as an int could reach the sign
  // bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t get64(const unsigned char* p) { return get32(p) | (static_cast<uint64_t>(get32(p + 4)) << 32); }
float getF(const unsigned char* p) {
  uint32_t v = get32(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

}  // namespace

uint64_t hashBytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) {
    // XOR comes before the multiply, as FNV-1a requires; swapping them would change every hash, so
    // stored ones would stop matching. Empty input returns the starting value.
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string encodeRaster(const RasterEntry& e) {
  const PixelImage& img = e.pixels;
  std::string out;
  out.append(kMagic, 4);
  put32(out, img.width);
  put32(out, img.height);
  putF(out, e.naturalSize.x);
  putF(out, e.naturalSize.y);
  putF(out, e.slice.left);
  putF(out, e.slice.top);
  putF(out, e.slice.right);
  putF(out, e.slice.bottom);
  put64(out, e.contentHash);
  // The payload length is unknown until packing ends, so eight zero bytes hold its place and are
  // overwritten at the end.
  size_t payloadAt = out.size();
  put64(out, 0);

  const size_t n = static_cast<size_t>(img.width) * img.height;
  const uint8_t* base = img.rgba.data();
  auto px = [base](size_t k) {
    uint32_t v;
    // Whole pixels are compared as one word; memcpy avoids any alignment demand on the byte
    // buffer.
    std::memcpy(&v, base + k * 4, 4);
    return v;
  };
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < kMaxRun && px(i + run) == px(i)) ++run;
    // Pixels A A A B C C become 0x82 A, 0x00 B, 0x81 C: 15 bytes instead of 24.
    if (run >= 2) {
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out.append(reinterpret_cast<const char*>(base + i * 4), 4);
      i += run;
      continue;
    }
    // Literal pixels until the next pair of equal ones.
    size_t lit = 1;
    while (i + lit < n && lit < kMaxRun && !(i + lit + 1 < n && px(i + lit) == px(i + lit + 1))) ++lit;
    out.push_back(static_cast<char>(lit - 1));
    out.append(reinterpret_cast<const char*>(base + i * 4), lit * 4);
    i += lit;
  }
  uint64_t payload = out.size() - kHeaderSize;
  for (int b = 0; b < 8; ++b) out[payloadAt + b] = static_cast<char>((payload >> (8 * b)) & 0xff);
  return out;
}

bool decodeRaster(const std::string& bytes, RasterEntry& out) {
  // The size test comes first, so every header read below stays inside the buffer. When a later
  // check fails, `out` may already be partly overwritten, so callers must ignore it on false.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  uint32_t w = get32(p + 4), h = get32(p + 8);
  // The product is taken in 64 bits so that large sizes cannot wrap past the limit. An image with
  // a zero side can be encoded but is refused here.
  if (w == 0 || h == 0 || static_cast<uint64_t>(w) * h > kMaxPixels) return false;
  out.naturalSize = {getF(p + 12), getF(p + 16)};
  out.slice = {getF(p + 20), getF(p + 24), getF(p + 28), getF(p + 32)};
  out.contentHash = get64(p + 36);
  uint64_t payload = get64(p + 44);
  if (payload != bytes.size() - kHeaderSize) return false;

  const size_t n = static_cast<size_t>(w) * h;
  out.pixels.width = static_cast<int>(w);
  out.pixels.height = static_cast<int>(h);
  out.pixels.rgba.resize(n * 4);
  unsigned char* dst = out.pixels.rgba.data();
  const unsigned char* src = p + kHeaderSize;
  const unsigned char* end = p + bytes.size();
  size_t done = 0;
  while (done < n) {
    if (src >= end) return false;
    unsigned c = *src++;
    size_t count = (c & 0x7f) + 1;
    // Checked before copying, so a packet that overshoots the picture never writes past the pixel
    // buffer.
    if (done + count > n) return false;
    if (c & 0x80) {
      if (end - src < 4) return false;
      for (size_t k = 0; k < count; ++k) std::memcpy(dst + (done + k) * 4, src, 4);
      src += 4;
    } else {
      if (static_cast<size_t>(end - src) < count * 4) return false;
      std::memcpy(dst + done * 4, src, count * 4);
      src += count * 4;
    }
    done += count;
  }
  // Bytes left over once all pixels are filled also make the entry invalid.
  return src == end;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on `ss`, not on `in`, so it counts as a successful read of an
  // empty string.
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

bool writeFileAtomic(const std::string& path, const std::string& bytes) {
  // The temporary file sits beside the target because rename cannot cross filesystems; the process
  // id keeps two processes from sharing one.
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors, such as a full disk, before the stream is tested
    // and the rename replaces the old file.
    f.flush();
    if (!f) {
      f.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool loadImageFile(const std::string& path, PixelImage& out, std::string& error) {
  SDL_Surface* loaded = codecs::load(path);
  if (!loaded) {
    error = codecs::lastError();
    return false;
  }
  // RGBA32 names the byte order R, G, B, A whatever the machine's endianness; SDL surfaces hold
  // straight alpha, so no unmultiplying is needed here.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Released before the result is tested, so both outcomes free the loaded surface.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied singly because a surface's pitch may exceed width * 4, while the output has no
  // padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool savePng(const PixelImage& image, const std::string& path, std::string& error) {
  if (image.empty()) {
    error = "empty image";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = codecs::savePng(s, path);  // the surface only borrows the pixels: nothing writes to them
  SDL_FreeSurface(s);
  if (!ok) error = codecs::lastError();
  return ok;
}

}  // namespace ef::art
