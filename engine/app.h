// The application shell: command-line options, the platform, the engine and its systems, and the
// main loop. The game supplies its scenes and may add options of its own.
//
// Frame timing: headless runs use a fixed frame time of 1/60 s (or, with --frame-jitter, a random
// one between 1/120 and 1/30 s drawn from the seeded generator) so runs repeat exactly; the window
// uses the wall clock (clamped to 0.1 s a frame) and sleeps to the target frame rate.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/platform.h"

namespace ef {

class InputSystem;
class RenderSystem;
class ArtLibrary;

struct AppOptions {
  bool headless = false;
  std::string dataDir;  ///< saves and logs; default: the XDG data directory
  double seconds = -1;  ///< run this much game time, then exit 0 (negative: until quit); at most kMaxSeconds
  static constexpr double kMaxSeconds = 7 * 24 * 3600.0;
  static constexpr long long kMaxMemoryMb = 1 << 24;  ///< 16 TB: beyond any device
  std::string screenshot;  ///< write the last frame here as PNG
  bool firstFrame = false;  ///< run and draw one frame, then exit (start-up timing)
  std::string scene;  ///< first scene (default: the application's)
  uint64_t seed = 1;
  bool frameJitter = false;
  std::string script;  ///< test-driver script to play
  std::optional<bool> network;  ///< --network on|off
  int memoryMb = -1;  ///< --memory-mb N
  std::string remoteConfig;  ///< --remote-config FILE
  std::string settings;  ///< --settings FILE
  std::string cacheDir;  ///< rendered art and sounds (default: the XDG cache directory); may be shared
  bool verbose = false;  ///< every log line on the terminal, not only warnings
  bool help = false;
  bool version = false;
};

/// Parses the command line. False (with `error` set) on an unknown flag or a bad value.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string usageText(const std::string& program);
/// The desktop cache folder: $XDG_CACHE_HOME/everyfix, else $HOME/.cache/everyfix, else
/// "everyfix-cache" in the working folder. Everything in it can be drawn again.
std::string defaultCacheDir();

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Creates the platform and the engine systems. False when the platform cannot start.
  bool init();
  /// The SVG drawn as the window's icon (before `init`; none by default).
  void setWindowIconFile(std::string svg) { windowIcon_ = std::move(svg); }
  const AppOptions& options() const { return options_; }
  Engine& engine() { return *engine_; }
  Platform* platform() { return platform_.get(); }
  InputSystem& input() { return *input_; }
  RenderSystem* render() { return render_; }

  /// Runs one frame: device events, the engine frame, drawing when wanted. Returns false once the
  /// application should end (quit requested or the window closed).
  bool step();
  /// The same with a given frame time (the test driver steps with its own).
  bool stepWith(double dt);
  /// Frame time the next step will use (fixed headless, measured in the window).
  double nextFrameTime();
  /// Runs until quit, or until `options.seconds` of game time. Returns the exit code.
  int run();
  /// Game time run so far by `step`, seconds.
  double elapsed() const { return elapsed_; }
  /// The stop signal (SIGTERM, SIGINT or SIGHUP) that ended the run, 0 while none came. From
  /// `init` on such a signal makes the next step request quit, so the run ends after the frame
  /// it is in and everything, the saved values first, closes as on a normal exit.
  static int stopSignal();
  /// The exit code of a run a stop signal ended (128 + the signal, as a shell reports it).
  static int stopExitCode() { return 128 + stopSignal(); }

  /// Draws the current frame and copies it out at the reference size.
  bool capture(PixelImage& out);
  bool saveScreenshot(const std::string& path);

  /// Called for every device event before input sees it (low memory, focus...).
  std::function<void(const PlatformEvent&)> onDeviceEvent;
  /// How long one `Engine::frame` took, in seconds. Wall time is what the player waits (steady
  /// clock); CPU time is this thread's own work, without the time the system gave to others or
  /// spent waiting for the disk. Device events, window pacing and screenshots are left out.
  struct FrameTiming {
    double wallSeconds = 0;
    double cpuSeconds = 0;
  };
  /// Called after every step, for frame-cost measurements. While unset, nothing is timed.
  std::function<void(const FrameTiming&)> onFrameTimed;

 private:
  AppOptions options_;
  std::string windowIcon_;
  void installSystems();

  std::unique_ptr<Platform> platform_;
  // Shared: pictures read on first use keep the library that can read them.
  std::shared_ptr<ArtLibrary> art_;
  std::unique_ptr<Engine> engine_;
  InputSystem* input_ = nullptr;
  RenderSystem* render_ = nullptr;
  double elapsed_ = 0;
  double lastWall_ = -1;
  std::vector<PlatformEvent> events_;
};

}  // namespace ef
