// The platform: a window with a renderer (SDL back end) or an offscreen frame (headless back end),
// the events of the device, and the wall clock. Everything above it is the same in both.
//
// The frame is always drawn at the reference size (1080×1920) through an SDL_Renderer; the window
// shows it letterboxed at whatever size the window has.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

struct SDL_Renderer;

namespace ef {

struct PlatformEvent {
  /// Redraw: the window's pixels were lost or need showing again (exposed, resized, render
  /// targets reset when the app comes back): the frame must be drawn even if nothing changed.
  enum class Type { Quit, PointerDown, PointerMove, PointerUp, Back, LowMemory, FocusLost, FocusGained, Redraw };
  Type type;
  /// Pointer position in image points (reference pixels, origin upper-left, y down).
  Vec2 position{};
};

struct PlatformConfig {
  bool headless = false;
  /// Window size in pixels (portrait); the frame is letterboxed into it.
  int windowWidth = 540;
  int windowHeight = 960;
  std::string title = "Everyfix";
  bool audio = true;  ///< open an audio device (never headless)
  /// The window's class (X11 WM_CLASS) and Wayland application id: what the desktop matches
  /// against the menu entry (StartupWMClass, the desktop file's name) to show the right icon.
  std::string windowClass = "everyfix";
  std::string appId = "com.example.everyfix";
  /// The window's icon (empty: the desktop's default).
  PixelImage icon{};
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  /// Appends the events that arrived since the last call.
  virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;
  /// The renderer that draws the reference-size frame (never null once created).
  virtual SDL_Renderer* renderer() = 0;
  /// Starts a frame: clears the reference-size target to `background`.
  virtual void beginDraw(Color background) = 0;
  /// Shows the drawn frame (window) or keeps it (headless).
  virtual void present() = 0;
  /// The last drawn frame at the reference size.
  virtual bool readFrame(PixelImage& out) = 0;
  /// Seconds since an arbitrary start, monotonic.
  virtual double wallSeconds() const = 0;
  virtual void sleepSeconds(double s) = 0;
};

/// Creates the SDL window back end, or the headless one when `config.headless`. Null (with a log
/// line) when SDL cannot start.
std::unique_ptr<Platform> createPlatform(const PlatformConfig& config);

}  // namespace ef
