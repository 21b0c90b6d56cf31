/*
 * Implements the platform services handed out through Services: opening web pages, checking for a
 * network route, reading the memory size, passing on low-memory notices and keeping the screen
 * awake. DesktopServices owns one set and gives out raw pointers to it, so it must outlive the
 * Services it returns. Services::current() starts with a headless set and can be replaced through
 * the reference it returns. Network and memory answer from an override first and otherwise ask the
 * system.
 */
#include "engine/services.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/engine.h"

// posix_spawnp takes the child's environment as an argument; passing this one gives the launcher
// the same variables as the game.
extern char** environ;

namespace ef {

namespace {

// A file that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Accepts the text only if the number fills it entirely. "12x", " 12", "+12" and empty text give
// nullopt, as does a value too large for T.
template <class T>
std::optional<T> parseWhole(std::string_view s, int base = 10) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

}  // namespace

// --- browser -----------------------------------------------------------------------------------

bool isOpenableAddress(std::string_view url) {
  if (url.size() > 2048) return false;
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  size_t hostStart = url.find("//") + 2;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20 limit;
    // the cast lets UTF-8 text through.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// Shared between the browser and its detached waiting threads, so a thread that ends after the
// browser is gone still has a list to write to. The mutex is needed because those threads add
// while the owner takes.
struct DesktopBrowser::Unopened {
  std::mutex mutex;
  std::vector<std::string> urls;
  void add(std::string url) {
    std::lock_guard lock(mutex);
    urls.push_back(std::move(url));
  }
};

DesktopBrowser::DesktopBrowser(const Settings& settings, std::string launcher)
    : settings_(settings), launcher_(std::move(launcher)), unopened_(std::make_shared<Unopened>()) {}

// True means only that the launcher was started. If it fails later, the address turns up in
// takeUnopened(). An address refused by the check is not kept there.
bool DesktopBrowser::open(WebPage page) {
  const std::string url = settings_.address(page);
  if (!isOpenableAddress(url)) {
    Engine::warn("Browser: refusing to open \"" + url + "\" (not an http(s) address)");
    return false;
  }
  // The address is one argv entry: no shell ever sees it, so quotes, ';' or '$(...)' stay text.
  std::string prog = launcher_, arg = url;
  // argv needs writable char pointers and a closing null, hence the local copies of both strings.
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Engine::log("Browser: cannot start " + launcher_ + " (" + std::strerror(err) + ")");
    unopened_->add(url);
    return false;
  }
  // The launcher returns once it has handed the address on (or it waits for the browser); reap it
  // off the main thread and keep the address when it failed.
  std::thread([pid, url, unopened = unopened_] {
    int status = 0;
    // A signal can interrupt the wait with EINTR before the child has ended, so it is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Ending by a signal counts as failure just like a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) unopened->add(url);
  }).detach();
  return true;
}

std::vector<std::string> DesktopBrowser::takeUnopened() {
  std::lock_guard lock(unopened_->mutex);
  // Taking the list also empties it, so each entry is handed out once.
  return std::exchange(unopened_->urls, {});
}

// Starts no program: an accepted address goes into opened, or into the unopened list when
// noBrowser simulates a failed launch.
bool RecordingBrowser::open(WebPage page) {
  std::string url = settings_.address(page);
  if (!isOpenableAddress(url)) return false;
  if (noBrowser) {
    unopened_.push_back(std::move(url));
    return false;
  }
  opened.push_back(std::move(url));
  return true;
}

std::vector<std::string> RecordingBrowser::takeUnopened() { return std::exchange(unopened_, {}); }

// --- network -----------------------------------------------------------------------------------

SystemNetwork::SystemNetwork(std::string routeFile, InterfaceCheck usable)
    : routeFile_(std::move(routeFile)), usable_(usable ? std::move(usable) : InterfaceCheck(&interfaceUsable)) {}

bool SystemNetwork::reachable() {
  if (override_) return *override_;
  auto table = readSmallFile(routeFile_);
  // A route table that cannot be read counts as no network.
  return table && hasDefaultRoute(*table, usable_);
}

// Looks for a default route: destination and mask both zero, which matches any address. A row with
// destination 00000000, mask 00000000 and flags 0003 has the up bit set, so the interface check
// decides.
bool SystemNetwork::hasDefaultRoute(const std::string& routeTable, const InterfaceCheck& usable) {
  constexpr unsigned kRouteUp = 0x0001;
  std::istringstream lines(routeTable);
  std::string line;
  std::getline(lines, line);  // column names
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
    // Rows with fewer than eight columns are skipped.
    if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
    auto d = parseWhole<unsigned long>(dest, 16), m = parseWhole<unsigned long>(mask, 16);
    auto fl = parseWhole<unsigned>(flags, 16);
    // The interface check comes last, so it runs only for rows that already qualify.
    if (d && m && fl && *d == 0 && *m == 0 && (*fl & kRouteUp) && usable(iface)) return true;
  }
  return false;
}

bool SystemNetwork::interfaceUsable(const std::string& name) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool ok = false;
  // An interface has one entry per address, so the name may appear several times; the loop ends at
  // the first entry that is up, running and not loopback.
  for (ifaddrs* a = list; a && !ok; a = a->ifa_next) {
    if (!a->ifa_name || name != a->ifa_name) continue;
    unsigned fl = a->ifa_flags;
    ok = (fl & IFF_UP) && (fl & IFF_RUNNING) && !(fl & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return ok;
}

// --- memory ------------------------------------------------------------------------------------

std::optional<int> SystemMemory::parseMeminfoMb(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string label, number, unit;
    if (!(f >> label >> number) || label != "MemTotal:") continue;
    f >> unit;
    auto kb = parseWhole<unsigned long long>(number);
    // Once the MemTotal line is found, a bad number or a unit other than kB ends the search with
    // nullopt. A missing unit is read as kB.
    if (!kb || (unit != "kB" && !unit.empty())) return std::nullopt;
    // 16384000 kB gives 16000 MB. The clamp keeps a huge value from overflowing int.
    return static_cast<int>(std::min<unsigned long long>(*kb / 1024, INT_MAX));
  }
  return std::nullopt;
}

// Tries the override, then the meminfo file, then sysinfo(). Zero means that none of them gave a
// size.
int SystemMemory::systemMemoryMb() {
  if (override_) return *override_;
  if (auto text = readSmallFile(meminfoFile_))
    if (auto mb = parseMeminfoMb(*text)) return *mb;
  struct sysinfo si {};
  if (sysinfo(&si) == 0) {
    // totalram counts blocks of mem_unit bytes. Widening before the multiplication prevents
    // overflow where unsigned long has 32 bits.
    unsigned long long bytes = static_cast<unsigned long long>(si.totalram) * si.mem_unit;
    return static_cast<int>(std::min<unsigned long long>(bytes / (1024 * 1024), INT_MAX));
  }
  return 0;
}

// --- low memory ----------------------------------------------------------------------------------

struct LowMemorySignal::State {
  std::vector<std::pair<int, std::function<void()>>> subscribers;
  // Ids start at 1 because 0 marks an empty Subscription.
  int nextId = 1;
};

LowMemorySignal::LowMemorySignal() : state_(std::make_shared<State>()) {}

LowMemorySignal::Subscription LowMemorySignal::subscribe(std::function<void()> fn) {
  Subscription s;
  // The Subscription holds the state weakly, so it neither keeps the signal alive nor breaks when
  // it outlives it.
  s.state_ = state_;
  s.id_ = state_->nextId++;
  state_->subscribers.emplace_back(s.id_, std::move(fn));
  return s;
}

void LowMemorySignal::raise() {
  std::vector<int> ids;
  // The ids are collected first, so a function subscribed during this round is not called until
  // the next one.
  for (const auto& [id, fn] : state_->subscribers) ids.push_back(id);
  auto keep = state_;  // a subscriber may destroy the signal itself
  for (int id : ids) {
    auto& subs = keep->subscribers;
    // Looked up again for each id because an earlier subscriber may have removed this one or moved
    // the list's storage.
    auto it = std::find_if(subs.begin(), subs.end(), [id](const auto& p) { return p.first == id; });
    if (it == subs.end()) continue;
    auto fn = it->second;  // a copy: the list may change while it runs
    fn();
  }
}

size_t LowMemorySignal::subscriberCount() const { return state_->subscribers.size(); }

LowMemorySignal::Subscription::Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) {
  o.id_ = 0;
}

LowMemorySignal::Subscription& LowMemorySignal::Subscription::operator=(Subscription&& o) noexcept {
  if (this != &o) {
    // Unsubscribes the function held so far; otherwise it would stay in the list with no handle
    // left to remove it.
    reset();
    state_ = std::move(o.state_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

// Does nothing to the list when the signal is gone, and a repeated call finds an empty handle.
void LowMemorySignal::Subscription::reset() {
  if (auto st = state_.lock()) {
    auto& subs = st->subscribers;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [this](const auto& p) { return p.first == id_; }), subs.end());
  }
  state_.reset();
  id_ = 0;
}

bool LowMemorySignal::Subscription::active() const { return id_ != 0 && !state_.expired(); }

// --- screen ------------------------------------------------------------------------------------

void SdlScreen::keepAwake(bool awake) {
  // The screen saver calls belong to SDL's video subsystem, so nothing is done while that is not
  // running.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (awake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

// --- flags and the registry --------------------------------------------------------------------

std::optional<bool> parseNetworkFlag(std::string_view value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

std::optional<int> parseMemoryMbFlag(std::string_view value) {
  auto v = parseWhole<int>(value);
  // Both limits are included. "0", "-5" and "2048MB" give nullopt.
  if (!v || *v < 1 || *v > 1048576) return std::nullopt;
  return v;
}

DesktopServices::DesktopServices(Settings s, bool headless) : settings(std::move(s)) {
  // Uses the member settings, since s has already been moved from.
  if (headless) browser_ = std::make_unique<RecordingBrowser>(settings);
  else browser_ = std::make_unique<DesktopBrowser>(settings);
}

Services DesktopServices::services() {
  return Services{&settings, browser_.get(), &network, &memory, &lowMemory, &screen};
}

Services Services::headless() {
  // Function statics keep the returned pointers valid after the call. Callers share the same
  // objects, so what one of them records or overrides is seen by the next.
  static const Settings settings;
  static RecordingBrowser browser(settings);
  static FakeNetwork network(true);
  static FakeMemory memory(4096);
  static LowMemorySignal lowMemory;
  static RecordingScreen screen;
  return Services{&settings, &browser, &network, &memory, &lowMemory, &screen};
}

Services& Services::current() {
  // Initialised once, on the first call; assigning to the returned reference changes the services
  // for later callers.
  static Services s = headless();
  return s;
}

}  // namespace ef
