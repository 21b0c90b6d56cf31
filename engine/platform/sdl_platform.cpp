// The window back end: a resizable portrait window showing the reference frame letterboxed.
// The frame is drawn into a reference-size target texture, so screenshots read the same pixels
// the headless back end gives; presenting scales that texture into the window.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render/letterbox.h"
#include "engine/render/texture.h"

namespace ef {

std::unique_ptr<Platform> createHeadlessPlatform();

namespace {

// The sound library's own complaints (ALSA prints a dozen lines to standard error when there is no
// sound card) go to the log file as plain lines instead. SDL opens the same library when its audio
// starts, so the handler set here is the one it meets.
void onAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  logLine(std::string("ALSA: ") + text);
}

void quietSoundLibrary() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept open for the handler
  if (!alsa) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&onAlsaError);
}

// SDL's own messages, into the log: faults as warnings, the rest as plain lines.
void onSdlLog(void*, int /*category*/, SDL_LogPriority priority, const char* message) {
  const std::string line = std::string("SDL: ") + message;
  if (priority >= SDL_LOG_PRIORITY_WARN) logWarning(line);
  else logLine(line);
}

// RGBA pixels as an SDL surface for the window's icon (the surface borrows the pixels).
void setWindowIcon(SDL_Window* window, const PixelImage& icon) {
  if (icon.empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                      icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

class SdlPlatform : public Platform {
 public:
  bool init(const PlatformConfig& cfg) {
    // No display named at all: say so before SDL probes for one (its probes print their own
    // complaints about a missing Wayland runtime folder).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    auto set = [](const char* name) {
      const char* v = std::getenv(name);
      return v && *v;
    };
    if (!(asked && *asked) && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return noDisplay();
    Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (cfg.audio ? SDL_INIT_AUDIO : 0);
    SDL_LogSetOutputFunction(&onSdlLog, nullptr);
    if (cfg.audio) quietSoundLibrary();
    // Read when the window is made; the string names are SDL's (older headers lack the macros).
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", cfg.windowClass.c_str());
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", cfg.appId.c_str());
    SDL_SetHint(SDL_HINT_APP_NAME, cfg.title.c_str());
    if (SDL_Init(flags) != 0) {
      logWarning(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
    // Without a display SDL falls back to a video driver that shows nothing: the game would run
    // unseen until killed. Unless the player asked for such a driver, say so and stop.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if ((chosen.empty() || chosen == "dummy" || chosen == "offscreen" || chosen == "evdev") &&
        !(asked && chosen == asked)) {
      SDL_Quit();
      return noDisplay();
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.windowWidth,
                               cfg.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      logWarning(std::string("No window: ") + SDL_GetError());
      return false;
    }
    setWindowIcon(window_, cfg.icon);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
      logWarning(std::string("No renderer: ") + SDL_GetError());
      return false;
    }
    Texture::rendererCreated(renderer_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kRefWidth, kRefHeight);
    if (!target_) {
      logWarning(std::string("No frame texture: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  static bool noDisplay() {
    std::fprintf(stderr, "everyfix: no display: run with --headless, or set DISPLAY\n");
    logLine("no display: run with --headless, or set DISPLAY");
    return false;
  }

  ~SdlPlatform() override {
    TextureStore::instance().releaseGpu();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) {
      Texture::rendererDestroyed(renderer_);
      SDL_DestroyRenderer(renderer_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool headless() const override { return false; }

  void pollEvents(std::vector<PlatformEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
  }

  SDL_Renderer* renderer() override { return renderer_; }

  void beginDraw(Color bg) override {
    auto ch = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ch(bg.r), ch(bg.g), ch(bg.b), 255);
    SDL_RenderClear(renderer_);
  }

  void present() override {
    SDL_SetRenderTarget(renderer_, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox lb = Letterbox::fit(ow, oh);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(lb.w), static_cast<int>(lb.h)};
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  bool readFrame(PixelImage& out) override {
    SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    out.width = kRefWidth;
    out.height = kRefHeight;
    out.rgba.resize(static_cast<size_t>(kRefWidth) * kRefHeight * 4);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), kRefWidth * 4);
    SDL_SetRenderTarget(renderer_, prev);
    if (rc != 0) logWarning(std::string("Frame read failed: ") + SDL_GetError());
    return rc == 0;
  }

  double wallSeconds() const override {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  void sleepSeconds(double s) override {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
  }

 private:
  // Window points (mouse) to image points; the letterbox is worked out on the window size, which
  // is what mouse coordinates are in even on high-density screens.
  Vec2 toImage(float wx, float wy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h).windowToImage({wx, wy});
  }

  void translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    switch (e.type) {
      case SDL_QUIT: out.push_back({T::Quit}); break;
      case SDL_APP_LOWMEMORY: out.push_back({T::LowMemory}); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({T::Quit});
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back({T::FocusLost});
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back({T::FocusGained});
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          out.push_back({T::Redraw});
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: out.push_back({T::Redraw}); break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          out.push_back({T::Back});
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The mouse's back button (the first extra one) is the phone's back key, as Escape is.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_X1) out.push_back({T::Back});
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          out.push_back({T::PointerDown, toImage(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
          out.push_back({T::PointerMove, toImage(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          out.push_back({T::PointerUp, toImage(e.button.x, e.button.y)});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: fingerEvent(e.tfinger, e.type, out); break;
      default: break;
    }
  }

  // Only the primary finger (the first one down) is a pointer; others are ignored until it lifts.
  void fingerEvent(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Vec2 p = Letterbox::fit(w, h).windowToImage({f.x * w, f.y * h});
    if (type == SDL_FINGERDOWN) {
      if (fingerActive_) return;
      fingerActive_ = true;
      finger_ = f.fingerId;
      out.push_back({T::PointerDown, p});
    } else if (fingerActive_ && f.fingerId == finger_) {
      if (type == SDL_FINGERMOTION) {
        out.push_back({T::PointerMove, p});
      } else {
        fingerActive_ = false;
        out.push_back({T::PointerUp, p});
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  bool mouseDown_ = false;
  bool fingerActive_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace

std::unique_ptr<Platform> createPlatform(const PlatformConfig& config) {
  if (config.headless) return createHeadlessPlatform();
  auto p = std::make_unique<SdlPlatform>();
  if (!p->init(config)) return nullptr;
  return p;
}

}  // namespace ef
