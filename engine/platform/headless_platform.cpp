// The headless back end: no window, no audio device, no display needed. Frames are drawn by SDL's
// software renderer into a reference-size surface in memory.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render/texture.h"
#include "engine/screen.h"

namespace ef {

namespace {

class HeadlessPlatform : public Platform {
 public:
  // The frame surface (8 MB at the reference size) and the software renderer with its copies of
  // the pictures exist only from a draw until that frame is read: most headless runs never draw,
  // and those that do read a frame now and then (screenshots, hint pictures), so nothing is held
  // between captures. Pictures are read again from the art cache for the next one.
  bool ensureSurface() {
    if (renderer_) return true;
    if (failed_) return false;
    failed_ = true;
    // No SDL_Init(VIDEO): the software renderer draws into a plain surface without any display,
    // one that borrows the pixels of the picture readFrame hands out (no copy of 8 MB).
    frame_ = PixelImage{kRefWidth, kRefHeight, std::vector<uint8_t>(static_cast<size_t>(kRefWidth) * kRefHeight * 4)};
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(frame_.rgba.data(), kRefWidth, kRefHeight, 32, kRefWidth * 4,
                                                  SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
      logWarning(std::string("Headless: no frame surface: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      logWarning(std::string("Headless: no software renderer: ") + SDL_GetError());
      return false;
    }
    Texture::rendererCreated(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    failed_ = false;
    return true;
  }
  ~HeadlessPlatform() override { release(); }
  void release() {
    if (renderer_) {
      Texture::rendererDestroyed(renderer_);  // its textures go with it
      SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }

  bool headless() const override { return true; }
  void pollEvents(std::vector<PlatformEvent>&) override {}
  SDL_Renderer* renderer() override { return ensureSurface() ? renderer_ : nullptr; }
  void beginDraw(Color bg) override {
    if (!ensureSurface()) return;
    auto ch = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ch(bg.r), ch(bg.g), ch(bg.b), 255);
    SDL_RenderClear(renderer_);
  }
  void present() override {
    if (renderer_) SDL_RenderFlush(renderer_);
  }
  bool readFrame(PixelImage& out) override {
    if (!ensureSurface()) return false;
    SDL_RenderFlush(renderer_);
    release();  // the renderer and the surface go; the pixels they drew stay in frame_
    out = std::move(frame_);
    frame_ = PixelImage{};
    return true;
  }
  double wallSeconds() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now() - start_).count();
  }
  void sleepSeconds(double s) override {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  PixelImage frame_;  // the surface's pixels while a frame is being drawn
  bool failed_ = false;  // a failed surface is not retried every frame
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Platform> createHeadlessPlatform() {
  return std::make_unique<HeadlessPlatform>();
}

}  // namespace ef
