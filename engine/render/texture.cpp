/*
 * Moves pictures between file, memory and renderer, and caches them by path and scale.
 * TextureStore::load picks a registered loader or the built-in raster reader and wraps the result
 * in a Texture, with a reload function where the pixels can be read again. On drawing, sdl()
 * fetches missing pixels through ensurePixels(), uploads them and then drops the memory copy if a
 * reload function remains. A shared list of live renderers tells a texture whether its copy still
 * exists, so rendererCreated() must run before sdl() is called with that renderer.
 */
#include "engine/asset_path.h"
#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/art/raster_file.h"
#include "engine/engine.h"

namespace ef {

Texture::Texture(PixelImage pixels, std::string name)
    : pixels_(std::move(pixels)), width_(pixels_.width), height_(pixels_.height), name_(std::move(name)) {}

Texture::Texture(int width, int height, std::string name, std::function<bool(PixelImage&)> reload)
    : width_(width), height_(height), name_(std::move(name)), reload_(std::move(reload)) {}

// False means there are no pixels and either no way to read them or no valid size. After a failed
// read the result is still true, with the checker in place.
bool Texture::ensurePixels() const {
  if (!pixels_.empty()) return true;
  if (!reload_ || width_ <= 0 || height_ <= 0) return false;
  PixelImage img;
  // The size is checked too, since sprites took their rect from it: a file announced as 100 by 50
  // that now reads as 120 by 50 becomes a 100 by 50 checker.
  if (!reload_(img) || img.width != width_ || img.height != height_) {
    logWarning("Picture '" + name_ + "' could not be read; drawing a placeholder");
    img = checkerImage(width_, height_);
    placeholder_ = true;
    reload_ = nullptr;  // the stand-in stays: asking again would only fail again
  }
  pixels_ = std::move(img);
  return true;
}

const PixelImage& Texture::pixels() const {
  ensurePixels();
  return pixels_;
}

PixelImage& Texture::editPixels() {
  // Must run before the reloader is cleared, or a picture whose pixels went to the renderer would
  // come back empty.
  ensurePixels();
  reload_ = nullptr;  // painted pixels exist nowhere else
  ++version_;
  stale_ = true;
  return pixels_;
}

namespace {
// Live renderers and the life number each got when created (a handful at most).
struct RendererLife {
  SDL_Renderer* renderer;
  uint64_t life;
};
std::vector<RendererLife>& liveRenderers() {
  static std::vector<RendererLife> list;
  return list;
}
uint64_t lifeOf(SDL_Renderer* r) {
  for (const auto& l : liveRenderers())
    if (l.renderer == r) return l.life;
  // Lives start at 1, so 0 marks a renderer that was not announced or is gone.
  return 0;
}
}  // namespace

void Texture::rendererCreated(SDL_Renderer* r) {
  static uint64_t next = 1;
  // Removes a leftover entry at this address, which lifeOf() would otherwise find first.
  rendererDestroyed(r);
  liveRenderers().push_back({r, next++});
}

void Texture::rendererDestroyed(SDL_Renderer* r) {
  std::erase_if(liveRenderers(), [r](const RendererLife& l) { return l.renderer == r; });
}

// The address alone is not enough: if life 1 ends and a new renderer appears at the same address
// as life 2, a copy stored with life 1 counts as dead.
bool Texture::ownerAlive() const { return owner_ && ownerLife_ != 0 && lifeOf(owner_) == ownerLife_; }

Texture::~Texture() { releaseGpu(); }

void Texture::releaseGpu() {
  // A destroyed renderer has already freed the copy, so then the pointer is just forgotten.
  if (gpu_ && ownerAlive()) SDL_DestroyTexture(gpu_);
  gpu_ = nullptr;
  owner_ = nullptr;
  ownerLife_ = 0;
}

SDL_Texture* Texture::sdl(SDL_Renderer* renderer) {
  if (gpu_ && owner_ == renderer && ownerAlive()) {
    if (stale_) {
      SDL_UpdateTexture(gpu_, nullptr, pixels_.rgba.data(), pixels_.width * 4);
      stale_ = false;
      ++uploads_;
    }
    return gpu_;
  }
  releaseGpu();
  if (!renderer || !ensurePixels()) return nullptr;
  gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels_.width,
                           pixels_.height);
  if (!gpu_) {
    logWarning("Texture '" + name_ + "' could not be made: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(gpu_, nullptr, pixels_.rgba.data(), pixels_.width * 4);
  stale_ = false;
  ++uploads_;
  SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
  owner_ = renderer;
  ownerLife_ = lifeOf(renderer);
  if (reload_) pixels_ = PixelImage{};  // the renderer holds the picture now
  return gpu_;
}

SpriteHandle makeSprite(std::shared_ptr<Texture> tex, std::string name, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->name = name.empty() ? tex->name() : std::move(name);
  s->pixelsPerUnit = pixelsPerUnit;
  s->texture = std::move(tex);
  return s;
}

SpriteHandle makeSprite(PixelImage pixels, std::string name, float pixelsPerUnit) {
  auto tex = std::make_shared<Texture>(std::move(pixels), name);
  return makeSprite(std::move(tex), std::move(name), pixelsPerUnit);
}

PixelImage placeholderImage(int size) { return checkerImage(size, size); }

PixelImage checkerImage(int width, int height) {
  PixelImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // Gives about eight cells along the shorter side: 64 pixels make cells of 8. Under 8 pixels the
  // division yields 0, and the floor of 1 keeps x / cell from dividing by zero.
  int cell = std::max(1, std::min(width, height) / 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool on = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* p = img.pixel(x, y);
      p[0] = on ? 255 : 40;
      p[1] = on ? 0 : 0;
      p[2] = on ? 255 : 40;
      p[3] = 255;
    }
  return img;
}

namespace {

bool loadRaster(const std::string& path, PixelImage& out, std::string& error) {
  return art::loadImageFile(path, out, error);
}

// A PNG's size from its header (the IHDR chunk leads every PNG), without decoding it.
bool pngSize(const std::string& path, int& w, int& h) {
  // 24 bytes reach exactly to the end of the height: signature in 0 to 7, chunk length in 8 to 11,
  // IHDR in 12 to 15, width in 16 to 19, height in 20 to 23.
  unsigned char b[24];
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool read = std::fread(b, 1, sizeof b, f) == sizeof b;
  std::fclose(f);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!read || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
  const uint32_t pw = be32(b + 16), ph = be32(b + 20);
  if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

std::string extensionOf(const std::string& path) {
  auto dot = path.find_last_of('.');
  // A dot before a slash belongs to a folder: "art.v2/hero" has no extension, while "art/Hero.PNG"
  // gives "png".
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

TextureStore& TextureStore::instance() {
  static TextureStore store;
  return store;
}

void TextureStore::setLoader(const std::string& extension, ImageLoader loader, ImageSizer sizer) {
  loaders_[extension] = std::move(loader);
  if (sizer) {
    sizers_[extension] = std::move(sizer);
  } else {
    // An earlier sizer must not stay paired with the new loader, whose sizes may differ.
    sizers_.erase(extension);
  }
}

std::string TextureStore::resolve(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  std::string base = assetDir_.empty() ? assetRoot().string() : assetDir_;
  return base + "/" + path;
}

TextureStore::Entry TextureStore::load(const std::string& path, float scale) {
  const std::string ext = extensionOf(path), file = resolve(path);
  Entry e;
  PictureInfo info;
  bool vector = false, ok = false;
  // Registered loaders come first, so one set for "png" takes the place of the built-in reader.
  if (auto it = loaders_.find(ext); it != loaders_.end()) {
    vector = true;
    // Captures copies of the loader, the resolved path and the scale, so a later setLoader() or
    // setAssetDir() does not change what this picture reads again.
    auto reload = [loader = it->second, file, scale](PixelImage& out) {
      PictureInfo again;
      return loader(file, scale, out, again);
    };
    int w = 0, h = 0;
    if (auto sz = sizers_.find(ext); sz != sizers_.end() && sz->second(file, scale, w, h, info)) {
      e.texture = std::make_shared<Texture>(w, h, path, reload);  // read when first drawn
      ok = true;
    } else {
      PixelImage img;
      ok = it->second(file, scale, img, info) && !img.empty();
      if (ok) {
        e.texture = std::make_shared<Texture>(std::move(img), path);
        e.texture->setReloader(reload);
      } else {
        logWarning("Picture not found or unreadable: " + path);
      }
    }
  } else if (ext == "png" || ext == "jpg" || ext == "jpeg") {
    auto reload = [file](PixelImage& out) {
      std::string why;
      return loadRaster(file, out, why);
    };
    PixelImage img;
    std::string error;
    int w = 0, h = 0;
    if (ext == "png" && pngSize(file, w, h)) {
      e.texture = std::make_shared<Texture>(w, h, path, reload);  // decoded when first drawn
      ok = true;
    } else if ((ok = loadRaster(file, img, error) && !img.empty())) {
      e.texture = std::make_shared<Texture>(std::move(img), path);
      e.texture->setReloader(reload);
    } else {
      logWarning("Picture not found or unreadable: " + path + " (" + error + ")");
    }
  } else {
    logWarning("No picture loader for '" + path + "' yet; drawing a placeholder");
  }
  if (!ok) {
    e.texture = std::make_shared<Texture>(placeholderImage(), path);
    e.texture->markPlaceholder();
  }
  auto s = std::make_shared<Sprite>();
  s->texture = e.texture;
  s->rect = {0, 0, static_cast<float>(e.texture->width()), static_cast<float>(e.texture->height())};
  s->name = path;
  // A vector picture is drawn `scale` times larger, so it needs that many more pixels per unit to
  // keep its world size; a raster one keeps its own pixels whatever the scale.
  s->pixelsPerUnit = (ok && vector) ? kPixelsPerUnit * scale * info.resolution : kPixelsPerUnit;
  if (!ok) s->pixelsPerUnit = e.texture->width();  // the stand-in is one world unit wide
  // The built-in raster branch leaves info at its defaults, so those sprites get a zero border and
  // hasBorder() is false.
  std::copy(info.border, info.border + 4, s->border);
  e.sprite = s;
  return e;
}

std::shared_ptr<Texture> TextureStore::texture(const std::string& path, float scale) {
  return sprite(path, scale)->texture;
}

SpriteHandle TextureStore::sprite(const std::string& path, float scale) {
  auto key = std::make_pair(path, scale);
  auto it = cache_.find(key);
  // Failed loads are cached too, so a missing file is logged once and stays a checker until
  // unloadUnused() drops it. Different scales of one path are separate entries.
  if (it == cache_.end()) it = cache_.emplace(key, load(path, scale)).first;
  return it->second.sprite;
}

int TextureStore::unloadUnused() {
  int n = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // The cache holds one sprite reference and the sprite one texture reference.
    if (it->second.sprite.use_count() == 1 && it->second.texture.use_count() == 2) {
      it = cache_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

void TextureStore::releaseGpu() {
  // Reaches just the cached pictures; textures made outside the store, such as rendered text, keep
  // their copies.
  for (auto& [k, e] : cache_) e.texture->releaseGpu();
}

}  // namespace ef
