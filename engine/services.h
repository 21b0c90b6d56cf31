// What the game asks of the device beyond the frame: open one of its web pages, its identifier,
// whether the internet is reachable, how much memory the device has, a warning when memory runs
// low, and keeping the screen awake.
//
// Each is a small interface with the desktop implementation and a stand-in for headless runs and
// tests. The application fills a `Services` registry at start-up; game code reads
// `Services::current()`, whose fields are never null (headless stand-ins until filled).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"

namespace ef {

/// Opens the game's web pages. Callers name a page; the address always comes from the settings.
class Browser {
 public:
  virtual ~Browser() = default;
  /// False when the page has no address, the address is not a plain http(s) address, or the
  /// launcher could not be started. True means the launcher was started, not that a page showed.
  virtual bool open(WebPage page) = 0;
  /// The addresses no browser took since the last call, oldest first: the launcher could not be
  /// started, or it ended with a failure (no browser installed). The interface shows them to the
  /// player instead. Refused addresses (not http(s)) are never among them. Main thread.
  virtual std::vector<std::string> takeUnopened() = 0;
};

/// Desktop: starts `launcher` (xdg-open) with the address as its only argument, without a shell.
/// The launcher's exit status arrives later (it may wait for the browser it starts): a failure is
/// kept for `takeUnopened`.
class DesktopBrowser : public Browser {
 public:
  explicit DesktopBrowser(const Settings& settings, std::string launcher = "xdg-open");
  bool open(WebPage page) override;
  std::vector<std::string> takeUnopened() override;

 private:
  struct Unopened;
  const Settings& settings_;
  std::string launcher_;
  std::shared_ptr<Unopened> unopened_;  ///< shared with the threads that wait for the launchers
};

/// Headless runs and tests: remembers the addresses it was asked to open. With `noBrowser` set it
/// acts as a desktop without a browser: every address goes to `takeUnopened` instead.
class RecordingBrowser : public Browser {
 public:
  explicit RecordingBrowser(const Settings& settings) : settings_(settings) {}
  bool open(WebPage page) override;
  std::vector<std::string> takeUnopened() override;
  std::vector<std::string> opened;
  bool noBrowser = false;

 private:
  const Settings& settings_;
  std::vector<std::string> unopened_;
};

/// True for an address the launcher may get: http or https, no spaces or control characters.
bool isOpenableAddress(std::string_view url);

/// Internet reachability.
class Network {
 public:
  virtual ~Network() = default;
  virtual bool reachable() = 0;
};

/// Desktop: reachable when the routing table has a default route through an interface that is
/// up, running and not a loopback. `--network on|off` and the test driver set an override.
class SystemNetwork : public Network {
 public:
  using InterfaceCheck = std::function<bool(const std::string& name)>;
  explicit SystemNetwork(std::string routeFile = "/proc/net/route", InterfaceCheck usable = nullptr);
  bool reachable() override;
  /// Fixes the answer (nullopt: ask the system again).
  void setOverride(std::optional<bool> online) { override_ = online; }

  /// Reads a /proc/net/route table: a row with destination 0, mask 0 and the up flag, whose
  /// interface passes `usable`.
  static bool hasDefaultRoute(const std::string& routeTable, const InterfaceCheck& usable);
  /// Up, running and not a loopback, as the kernel reports it now.
  static bool interfaceUsable(const std::string& name);

 private:
  std::string routeFile_;
  InterfaceCheck usable_;
  std::optional<bool> override_;
};

/// Stand-in: answers what it is told.
class FakeNetwork : public Network {
 public:
  explicit FakeNetwork(bool online = true) : online(online) {}
  bool reachable() override { return online; }
  bool online;
};

/// The device's memory size.
class Memory {
 public:
  virtual ~Memory() = default;
  /// Total system memory in MB (1 MB = 1024 × 1024 bytes), as phones report it: a little under
  /// the size printed on the box, since the kernel keeps some.
  virtual int systemMemoryMb() = 0;
};

/// Desktop: MemTotal from /proc/meminfo, else sysinfo(); `--memory-mb N` sets an override.
class SystemMemory : public Memory {
 public:
  explicit SystemMemory(std::string meminfoFile = "/proc/meminfo") : meminfoFile_(std::move(meminfoFile)) {}
  int systemMemoryMb() override;
  void setOverride(std::optional<int> mb) { override_ = mb; }
  /// MemTotal of a /proc/meminfo text in MB, or nullopt when it has none.
  static std::optional<int> parseMeminfoMb(const std::string& text);

 private:
  std::string meminfoFile_;
  std::optional<int> override_;
};

class FakeMemory : public Memory {
 public:
  explicit FakeMemory(int mb = 4096) : mb(mb) {}
  int systemMemoryMb() override { return mb; }
  int mb;
};

/// The platform's low-memory warning. The SDL platform raises it on SDL_APP_LOWMEMORY; the test
/// driver raises it by hand. Subscribers run on the main thread, in subscription order.
class LowMemorySignal {
  struct State;

 public:
  /// Unsubscribes when destroyed or reset; safe to outlive the signal.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept;
    Subscription& operator=(Subscription&& o) noexcept;
    ~Subscription() { reset(); }
    void reset();
    bool active() const;

   private:
    friend class LowMemorySignal;
    std::weak_ptr<State> state_;
    int id_ = 0;
  };

  LowMemorySignal();
  /// Keep the result for as long as `fn` may run (a component keeps it as a member).
  [[nodiscard]] Subscription subscribe(std::function<void()> fn);
  /// Calls every subscriber. One added during the call waits for the next warning; one removed
  /// during the call is not called.
  void raise();
  size_t subscriberCount() const;

 private:
  std::shared_ptr<State> state_;
};

/// Keeps the display from dimming while the game runs.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void keepAwake(bool awake) = 0;
};

/// Desktop: SDL's screen saver switch when SDL video is up; nothing headless.
class SdlScreen : public Screen {
 public:
  void keepAwake(bool awake) override;
};

class RecordingScreen : public Screen {
 public:
  void keepAwake(bool a) override { awake = a; }
  bool awake = false;
};

/// "--network on|off": true, false, or nullopt for anything else.
std::optional<bool> parseNetworkFlag(std::string_view value);
/// "--memory-mb N": a whole number of MB from 1 to 1048576, nothing else.
std::optional<int> parseMemoryMbFlag(std::string_view value);

/// The application's services. Not owned; the application keeps the objects alive.
struct Services {
  const Settings* settings;
  Browser* browser;
  Network* network;
  Memory* memory;
  LowMemorySignal* lowMemory;
  Screen* screen;

  /// The application identifier, from the settings.
  const std::string& applicationId() const { return settings->applicationId; }

  /// Headless stand-ins: default settings, a recording browser, online, 4096 MB.
  static Services headless();
  /// The registry game code reads; starts as headless().
  static Services& current();
};

/// The desktop's services in one object the application keeps for the whole run. Headless, the
/// browser records instead of opening. Flags and the test driver reach the overrides through
/// `network` and `memory`.
class DesktopServices {
 public:
  DesktopServices(Settings settings, bool headless);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
  /// The registry pointing at these objects; valid while this object lives.
  Services services();

  const Settings settings;
  SystemNetwork network;
  SystemMemory memory;
  LowMemorySignal lowMemory;
  SdlScreen screen;

 private:
  std::unique_ptr<Browser> browser_;
};

/// Replaces the services registry for a scope and puts the previous one back (tests).
class ScopedServices {
 public:
  explicit ScopedServices(const Services& s) : prev_(Services::current()) { Services::current() = s; }
  ~ScopedServices() { Services::current() = prev_; }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services prev_;
};

}  // namespace ef
