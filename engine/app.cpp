#include "engine/asset_path.h"
#include "engine/app.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <sstream>

#include "engine/animator.h"
#include "engine/art.h"
#include "engine/art/raster_file.h"
#include "engine/art/svg.h"
#include "engine/audio.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/tween.h"

namespace ef {

namespace {

// A finite number written out in full ("nan", "inf" and overflowing exponents are not numbers here).
bool parseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

volatile std::sig_atomic_t stopSignalSeen = 0;
void onStopSignal(int sig) { stopSignalSeen = sig; }

// After the platform: SDL puts in handlers of its own at start-up, which only queue a quit event
// that a script run never reads.
void installStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// CPU time of the calling thread (the process's where a thread clock is missing).
double threadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0) return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
#endif
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

bool parseInt(const std::string& s, long long& out) {
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && res.ec == std::errc{} && res.ptr == s.data() + s.size();
}

// Slice borders in the raster's pixels, and how much coarser than asked it is drawn.
void describePicture(ArtLibrary& art, const std::string& path, int w, int h, PictureInfo& info) {
  const Vec2 n = art.naturalSize(path);
  const SliceBorders s = art.sliceBorders(path);
  const float sx = n.x > 0 ? w / n.x : 0, sy = n.y > 0 ? h / n.y : 0;
  info.border[0] = s.left * sx;
  info.border[1] = s.bottom * sy;
  info.border[2] = s.right * sx;
  info.border[3] = s.top * sy;
  info.resolution = art.resolution(path);
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--first-frame") {
      o.firstFrame = true;
    } else if (a == "--frame-jitter") {
      o.frameJitter = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfig)) return false;
    } else if (a == "--settings") {
      if (!value(o.settings)) return false;
    } else if (a == "--cache-dir") {
      if (!value(o.cacheDir)) return false;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > AppOptions::kMaxSeconds) {
        error = "--seconds wants a number of seconds from 0 to " + std::to_string(static_cast<long>(AppOptions::kMaxSeconds)) +
                ", not '" + v + "'";
        return false;
      }
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0) {
        error = "--seed wants a whole number, not '" + v + "'";
        return false;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--memory-mb") {
      long long n = 0;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n <= 0 || n > AppOptions::kMaxMemoryMb) {
        error = "--memory-mb wants a whole number of MB from 1 to " + std::to_string(AppOptions::kMaxMemoryMb) +
                ", not '" + v + "'";
        return false;
      }
      o.memoryMb = static_cast<int>(n);
    } else if (a == "--network") {
      if (!value(v)) return false;
      if (v != "on" && v != "off") {
        error = "--network wants on or off, not '" + v + "'";
        return false;
      }
      o.network = v == "on";
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

std::string usageText(const std::string& program) {
  std::ostringstream s;
  s << "Usage: " << program << " [options]\n"
    << "  --headless             no window and no audio device\n"
    << "  --data-dir DIR         saves and logs (default " << "$XDG_DATA_HOME/everyfix)\n"
    << "  --cache-dir DIR        pictures and sounds drawn on first use (default $XDG_CACHE_HOME/everyfix)\n"
    << "  --verbose              every log line on the terminal, not only warnings and errors\n"
    << "  --seconds S            run S seconds of game time, then exit\n"
    << "  --screenshot FILE      write the last frame as PNG (1080x1920)\n"
    << "  --scene NAME           start in this scene\n"
    << "  --seed N               fix the random numbers\n"
    << "  --script FILE          play a test script (.play)\n"
    << "  --frame-jitter         random frame times between 1/120 and 1/30 s\n"
    << "  --first-frame          run and draw one frame, then exit (start-up timing)\n"
    << "  --network on|off       pretend the internet is (un)reachable\n"
    << "  --memory-mb N          pretend the device has N MB of memory\n"
    << "  --remote-config FILE   remote values to fetch\n"
    << "  --settings FILE        settings file (default assets/settings.json)\n"
    << "  --version              the game's name and version\n"
    << "  --help                 this text\n";
  return s.str();
}

std::string defaultCacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "everyfix").string();
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return (std::filesystem::path(home) / ".cache/everyfix").string();
  return "everyfix-cache";
}

App::App(AppOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
  if (options_.cacheDir.empty()) options_.cacheDir = defaultCacheDir();
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  engine_ = std::make_unique<Engine>();
  engine_->random().seed(options_.seed);
  input_ = engine_->addSystem(std::make_unique<InputSystem>());
}

App::~App() {
  engine_.reset();  // components may still talk to the platform while they go
  platform_.reset();
}

bool App::init() {
#if defined(__GLIBC__)
  // Pictures and sounds are buffers of megabytes that come and go with scenes. glibc raises its
  // mmap threshold after the first such buffer is freed and from then on keeps freed ones in the
  // heap, so the process only grows; a fixed threshold hands every big buffer back when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  PlatformConfig pc;
  pc.headless = options_.headless;
  pc.audio = !options_.headless;
  if (!options_.headless && !windowIcon_.empty()) {
    // 64 px: what window managers show in title bars and task switchers.
    std::string bytes, error;
    if (!art::readFile(windowIcon_, bytes) || !art::rasteriseSvg(bytes, 64, 64, pc.icon, error))
      logLine("No window icon from " + windowIcon_ + (error.empty() ? std::string() : ": " + error));
  }
  platform_ = createPlatform(pc);
  if (!platform_) return false;
  installStopSignals();
  installSystems();
  return true;
}

int App::stopSignal() { return stopSignalSeen; }

void App::installSystems() {
  Engine& e = *engine_;
  const std::string assets = assetRoot().string();
  // Phase order inside the frame follows the order of addition.
  auto* physics = e.addSystem(std::make_unique<PhysicsSystem>());
  e.addSystem(std::make_unique<TweenSystem>());
  e.addSystem(std::make_unique<AnimatorSystem>());  // after tweens: animators win on a shared value
  e.addSystem(std::make_unique<ParticleSimulation>());
  AudioSettings audio;
  audio.output = options_.headless ? AudioOutput::None : AudioOutput::Device;
  audio.assetRoot = assets;
  const std::string& cache = options_.cacheDir;
  audio.cacheDir = cache + "/sound";
  e.addSystem(std::make_unique<AudioSystem>(audio));
  e.addSystem(std::make_unique<Haptics>(!options_.headless));
  render_ = e.addSystem(std::make_unique<RenderSystem>(e, platform_.get()));
  render_->setDrawEnabled(!options_.headless);
  render_->setDebugLines([physics](std::vector<std::pair<Vec2, Vec2>>& out) {
    for (const DebugSegment& s : physics->debugSegments()) out.emplace_back(s.a, s.b);
  });

  // Vector art: rasterised at the size the sprite needs, cached on disk between runs.
  // The texture store keeps what it loads, so the library does not hold a second copy.
  ArtLibraryDef artDef;
  artDef.assetRoot = assets;
  artDef.cacheDir = cache + "/art";
  artDef.bakedDir = bakedArtRoot().string();
  artDef.memoryCache = false;
  art_ = std::make_shared<ArtLibrary>(artDef);
  TextureStore::instance().setLoader(
      "svg",
      [art = art_](const std::string& path, float scale, PixelImage& out, PictureInfo& info) {
        Art a = art->takeScaled(path, scale);
        if (!a.placeholder) describePicture(*art, path, a.pixels.width, a.pixels.height, info);
        out = std::move(a.pixels);
        return !a.placeholder;
      },
      [art = art_](const std::string& path, float scale, int& w, int& h, PictureInfo& info) {
        // The size comes from the picture's header (kept in the art cache): no pixels are read
        // until the picture is first drawn.
        std::string why;
        if (!art->scaledSize(path, scale, w, h, why)) return false;
        describePicture(*art, path, w, h, info);
        return true;
      });

  input_->setInterfacePicker([this](Vec2 world, std::vector<Object*>& out) { out = render_->raycastUI(world); });
  input_->setColliderPicker([physics](Vec2 world, std::vector<Object*>& out) {
    for (Collider* c : physics->collidersAtPoint(world)) out.push_back(c->gameObject());
  });
}

double App::nextFrameTime() {
  if (options_.frameJitter) return engine_->random().range(1.0f / 120.0f, 1.0f / 30.0f);
  const double fixed = 1.0 / engine_->clock().targetFrameRate();
  if (options_.headless || !platform_ || !options_.script.empty()) return fixed;
  double now = platform_->wallSeconds();
  double dt = lastWall_ < 0 ? fixed : now - lastWall_;
  lastWall_ = now;
  return std::clamp(dt, 0.0, 0.1);
}

bool App::step() { return stepWith(nextFrameTime()); }

bool App::stepWith(double dt) {
  if (stopSignalSeen) engine_->quit();
  if (platform_) {
    events_.clear();
    platform_->pollEvents(events_);
    for (const PlatformEvent& e : events_) {
      if (e.type == PlatformEvent::Type::Quit) engine_->quit();
      // A still screen draws nothing, so pixels the window lost would stay lost without this.
      if (e.type == PlatformEvent::Type::Redraw && render_) render_->redraw();
      if (onDeviceEvent) onDeviceEvent(e);
      input_->push(e);
    }
  }
  double frameStart = platform_ ? platform_->wallSeconds() : 0;
  if (onFrameTimed) {
    const double cpu0 = threadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    engine_->frame(dt);
    FrameTiming t;
    t.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpuSeconds = threadCpuSeconds() - cpu0;
    onFrameTimed(t);
  } else {
    engine_->frame(dt);  // the render phase draws when the frame changed (window only)
  }
  elapsed_ += dt;
  // Saves that met a held lock or a disk that would not take them wait in memory for this.
  PrefStore::current().retry();
  if (platform_ && !platform_->headless()) {
    // Pace the window to the target frame rate; a frame that changed nothing drew nothing, so
    // the game mostly sleeps while the player thinks.
    double target = 1.0 / engine_->clock().targetFrameRate();
    double spent = platform_->wallSeconds() - frameStart;
    if (spent < target) platform_->sleepSeconds(target - spent);
  }
  return !engine_->quitRequested();
}

int App::run() {
  if (options_.firstFrame) {
    // One frame stepped, then drawn and read back: the moment the player would see the game.
    step();
    PixelImage img;
    if (!capture(img)) return 1;
    if (!options_.screenshot.empty() && !savePng(img, options_.screenshot)) return 1;
    return 0;
  }
  while (true) {
    if (options_.seconds >= 0 && elapsed_ + 1e-9 >= options_.seconds) break;
    if (!step()) break;
  }
  if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) return 1;
  return 0;
}

bool App::capture(PixelImage& out) { return render_ && render_->captureFrame(out); }

bool App::saveScreenshot(const std::string& path) {
  PixelImage img;
  if (!capture(img)) {
    Engine::warn("Screenshot failed: nothing could be drawn");
    return false;
  }
  return savePng(img, path);
}

}  // namespace ef
