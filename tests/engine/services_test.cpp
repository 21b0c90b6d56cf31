// Platform services: only settings addresses reach the launcher (and never a shell), reachability
// from the routing table, memory size, the low-memory warning, flags and the registry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/engine.h"
#include "engine/services.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
    // The process id keeps test processes that run at the same time out of each other's files; the
    // folder is emptied first in case an earlier process with the same id left one behind.
    dir_ = fs::path(EVERYFIX_TEST_TMP) / ("services_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    Engine::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  fs::path writeFile(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the path is returned. An existing file of that name is replaced.
    std::ofstream(p) << text;
    return p;
  }
  std::vector<std::string> logs_;
  fs::path dir_;
};

// The stand-in launcher runs in its own process: wait (up to 5 s on a busy machine) until it has
// written its whole line (the count and one address, each ended by '|'), not merely made the file.
std::string waitForFile(const fs::path& p) {
  std::string text;
  for (int i = 0; i < 500; ++i) {
    // Opened afresh in each round, since the file may not exist yet or may have grown since the
    // last look.
    std::ifstream in(p);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (std::count(text.begin(), text.end(), '|') >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After a timeout this returns whatever was there, so the caller's comparison fails and shows
  // the partial text.
  return text;
}

// The column line of the kernel's route table. The tests put it before their rows, because the
// parser is given whole tables.
const char* kRouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

}  // namespace

TEST_F(ServicesTest, TheLauncherGetsTheSettingsAddressAsOneArgumentWithoutAShell) {
  // A stand-in launcher that writes down exactly the arguments it was given.
  fs::path launcher = writeFile("launcher.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.out\"\n");
  // A file made by a stream has no execute permission, and the launcher is started as a program.
  // Its printf repeats the format for each argument, so one address prints as "1|address|".
  chmod(launcher.c_str(), 0755);
  Settings settings;
  // Holds quotes, a semicolon, a variable and a command substitution. A shell would act on them
  // and create the "pwned" file. ${IFS} takes the place of a space, which the address check would
  // refuse before the launcher was reached.
  settings.privacyPolicyUrl = "https://a.example/p?x='1'&y=\"2\";touch${IFS}" + (dir_ / "pwned").string() + "&z=$(id)";
  settings.storePagePrefix = "https://store.example/d?id=";
  settings.applicationId = "com.everyfix.game";
  DesktopBrowser browser(settings, launcher.string());

  ASSERT_TRUE(browser.open(WebPage::PrivacyPolicy));
  // The leading 1 is the argument count: the address arrived in one piece, with its special
  // characters unchanged.
  EXPECT_EQ(waitForFile(launcher.string() + ".out"), "1|" + settings.privacyPolicyUrl + "|");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));

  // Without this the next wait would find the first call's complete output and return it at once.
  fs::remove(launcher.string() + ".out");
  ASSERT_TRUE(browser.open(WebPage::StorePage));
  // The store address is put together from the prefix and the application id.
  EXPECT_EQ(waitForFile(launcher.string() + ".out"), "1|https://store.example/d?id=com.everyfix.game|");
}

TEST_F(ServicesTest, AddressesThatAreNotPlainWebAddressesNeverReachTheLauncher) {
  // This launcher leaves a mark as soon as it runs, whatever its arguments, so a missing file
  // means that it was not started.
  fs::path launcher = writeFile("launcher.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
  chmod(launcher.c_str(), 0755);
  // Each entry breaks the rule in its own way: other schemes, text a launcher could take for an
  // option, a space, a line break, a missing host or a malformed scheme.
  const char* bad[] = {"",
                       "javascript:alert(1)",
                       "file:///etc/passwd",
                       "--help",
                       "https://a.example/with space",
                       "https://a.example/\nsecond",
                       "https:///no-host",
                       "HTTPS//a.example",
                       "ftp://a.example"};
  for (const char* url : bad) {
    SCOPED_TRACE(url);
    Settings settings;
    // open() takes a page and not an address, so a bad address can get in only through the
    // settings.
    settings.developerPageUrl = url;
    DesktopBrowser desktop(settings, launcher.string());
    // The recording browser has to apply the same check, or headless tests would accept addresses
    // that the desktop refuses.
    RecordingBrowser recorder(settings);
    EXPECT_FALSE(desktop.open(WebPage::DeveloperPage));
    EXPECT_FALSE(recorder.open(WebPage::DeveloperPage));
    EXPECT_TRUE(recorder.opened.empty());
  }
  // Launchers run on their own after open() returns. One started by mistake needs time to leave
  // its file, or the next check would pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(launcher.string() + ".ran"));
  // Shows that the rule is not simply refusing everything: plain http and a query string are both
  // accepted.
  EXPECT_TRUE(isOpenableAddress("http://a.example"));
  EXPECT_TRUE(isOpenableAddress("https://store.example/details?id=com.everyfix.game"));
}

TEST_F(ServicesTest, AMissingLauncherIsReportedNotPretended) {
  Settings settings;
  DesktopBrowser browser(settings, (dir_ / "no-such-launcher").string());
  // Failing to start the program is known at once, so open() itself returns false and logs one
  // line.
  EXPECT_FALSE(browser.open(WebPage::PrivacyPolicy));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("cannot start"), std::string::npos);
}

// The launcher's verdict comes later than open() (xdg-open may wait for the browser it starts):
// a launcher that fails, or none at all, leaves the address for the interface to show; one that
// succeeds leaves nothing, and a refused address is never offered.
TEST_F(ServicesTest, AnAddressNoBrowserTookIsKeptForTheInterface) {
  struct Case {
    const char* name;
    std::string launcher;  ///< script body, or empty for a launcher that does not exist
    std::string url;
    // opens is what open() returns, that is whether the launcher could be started; kept is whether
    // the address turns up in takeUnopened() afterwards. The two differ when a launcher starts and
    // then fails.
    bool opens, kept;
  };
  const std::string good = "https://a.example/privacy";
  const Case cases[] = {{"launcher succeeds", "exit 0", good, true, false},
                        {"no browser (xdg-open's status 3)", "exit 3", good, true, true},
                        {"launcher killed", "kill -9 $$", good, true, true},
                        {"no launcher", "", good, false, true},
                        {"refused address", "exit 3", "file:///etc/passwd", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays a path to nothing when the case has no script body.
    fs::path launcher = dir_ / "no-such-launcher";
    if (!c.launcher.empty()) {
      // c refers into the array, so the pointer difference is the index of the case, and each case
      // gets its own script, such as launcher_1.sh for the second.
      launcher = writeFile("launcher_" + std::to_string(&c - cases) + ".sh", "#!/bin/sh\n" + c.launcher + "\n");
      chmod(launcher.c_str(), 0755);
    }
    Settings settings;
    settings.privacyPolicyUrl = c.url;
    DesktopBrowser browser(settings, launcher.string());
    EXPECT_EQ(browser.open(WebPage::PrivacyPolicy), c.opens);
    std::vector<std::string> kept;
    // Up to 5 s for the launcher to end on a busy machine; a success is given 200 ms to show up wrong.
    for (int i = 0; i < (c.kept ? 500 : 20) && kept.empty(); ++i) {
      // Taking also empties the browser's list, so the loop must stop at the first non-empty
      // result or it would overwrite it.
      kept = browser.takeUnopened();
      if (kept.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(kept, c.kept ? std::vector<std::string>{good} : std::vector<std::string>{});
    EXPECT_TRUE(browser.takeUnopened().empty()) << "taken once";
  }
  // The headless stand-in for a desktop without a browser.
  Settings settings;
  settings.privacyPolicyUrl = good;
  RecordingBrowser recorder(settings);
  // Acts like a missing launcher: open() fails, nothing counts as opened, and the address is kept
  // for the interface.
  recorder.noBrowser = true;
  EXPECT_FALSE(recorder.open(WebPage::PrivacyPolicy));
  EXPECT_TRUE(recorder.opened.empty());
  EXPECT_EQ(recorder.takeUnopened(), std::vector<std::string>{good});
}

TEST_F(ServicesTest, ReachableOnlyWithAnUpDefaultRoute) {
  // Replaces the check of real interfaces, so the result depends on the table and not on the
  // machine running the test.
  auto onlyEth0 = [](const std::string& i) { return i == "eth0"; };
  struct Case {
    const char* name;
    std::string rows;
    bool reachable;
  };
  // Fields follow the header and hold hexadecimal numbers. A row counts when destination and mask
  // are both zero, the lowest flag bit (route is up) is set and the interface is usable: 0003 has
  // that bit, 0002 does not. A malformed row is skipped, not read as zeros.
  const Case cases[] = {
      {"default route on eth0", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
      {"after subnet routes",
       "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
       "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
       true},
      {"only a subnet route", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
      {"default route on a down interface", "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", false},
      {"default route not up", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {"destination 0 with a mask", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t000000FF\t0\t0\t0\n", false},
      {"cut-off row", "eth0\t00000000\t0102A8C0\n", false},
      {"garbage numbers", "eth0\tzz000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {"empty table", "", false},
  };
  for (const auto& c : cases) {
    // Each table is checked twice, first as text through the parser and then through a file, as
    // the service reads it.
    EXPECT_EQ(SystemNetwork::hasDefaultRoute(kRouteHeader + c.rows, onlyEth0), c.reachable) << c.name;
    fs::path table = writeFile("route", kRouteHeader + c.rows);
    EXPECT_EQ(SystemNetwork(table.string(), onlyEth0).reachable(), c.reachable) << c.name;
  }
  // A table that cannot be read counts as offline.
  EXPECT_FALSE(SystemNetwork((dir_ / "absent").string(), onlyEth0).reachable());
  EXPECT_FALSE(SystemNetwork::interfaceUsable("lo")) << "a loopback is never the way out";
}

TEST_F(ServicesTest, TheNetworkOverrideWinsUntilCleared) {
  fs::path table = writeFile("route", std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
  // Accepts every interface, which leaves the table and the override to decide.
  SystemNetwork net(table.string(), [](const std::string&) { return true; });
  EXPECT_TRUE(net.reachable());
  net.setOverride(false);
  EXPECT_FALSE(net.reachable());
  // With the table gone, the override alone can make the next check true. Clearing it then gives
  // false although the same object answered true before, so the table is read again on each call.
  fs::remove(table);
  net.setOverride(true);
  EXPECT_TRUE(net.reachable());
  net.setOverride(std::nullopt);
  EXPECT_FALSE(net.reachable());
}

TEST_F(ServicesTest, MemoryComesFromMemTotalThenTheSystemAndCanBeOverridden) {
  // Kilobytes are divided by 1024 and rounded down: 16314336 / 1024 is about 15931.97, giving
  // 15931.
  EXPECT_EQ(SystemMemory::parseMeminfoMb("MemTotal:       16314336 kB\nMemFree:  1 kB\n"), 15931);
  EXPECT_EQ(SystemMemory::parseMeminfoMb("MemFree:  1 kB\nMemTotal: 1048576 kB\n"), 1024);
  // No usable value gives nullopt rather than 0, which lets the service tell "unknown" apart and
  // ask the system instead.
  EXPECT_EQ(SystemMemory::parseMeminfoMb("MemFree:  1 kB\n"), std::nullopt);
  // Trailing characters spoil the number; it is not read as 12. In the next case the unit is
  // wrong, since only kB is understood.
  EXPECT_EQ(SystemMemory::parseMeminfoMb("MemTotal: 12x kB\n"), std::nullopt);
  EXPECT_EQ(SystemMemory::parseMeminfoMb("MemTotal: 12 MB\n"), std::nullopt);
  EXPECT_EQ(SystemMemory::parseMeminfoMb(""), std::nullopt);

  EXPECT_EQ(SystemMemory(writeFile("meminfo", "MemTotal: 2097152 kB\n").string()).systemMemoryMb(), 2048);
  SystemMemory fromSystem((dir_ / "absent").string());
  int real = fromSystem.systemMemoryMb();
  EXPECT_GT(real, 0);
  // The two sources may round differently, so they may be 1 MB apart.
  EXPECT_NEAR(real, SystemMemory().systemMemoryMb(), 1) << "sysinfo and /proc/meminfo agree";
  fromSystem.setOverride(1536);
  EXPECT_EQ(fromSystem.systemMemoryMb(), 1536);
}

TEST_F(ServicesTest, FlagsAcceptOnlyTheirExactForms) {
  EXPECT_EQ(parseNetworkFlag("on"), true);
  EXPECT_EQ(parseNetworkFlag("off"), false);
  // Covers case, synonyms, trailing letters and leading spaces: the whole text must match.
  for (const char* bad : {"", "ON", "1", "true", "onn", " on"}) EXPECT_EQ(parseNetworkFlag(bad), std::nullopt) << bad;
  EXPECT_EQ(parseMemoryMbFlag("1024"), 1024);
  EXPECT_EQ(parseMemoryMbFlag("1"), 1);
  // Zero, signs, spaces, exponents and trailing letters are refused. So are numbers that are too
  // large, including one that does not fit a 32-bit int; none of them is clamped to the nearest
  // valid value.
  for (const char* bad : {"", "0", "-5", "12abc", " 12", "1e3", "99999999999", "1048577"})
    EXPECT_EQ(parseMemoryMbFlag(bad), std::nullopt) << bad;
}

TEST_F(ServicesTest, LowMemoryReachesLiveSubscribersOnly) {
  LowMemorySignal signal;
  std::vector<std::string> calls;
  auto a = signal.subscribe([&] { calls.push_back("a"); });
  // Declared before b because b's callback captures both by reference; being destroyed in reverse
  // order, b goes first.
  LowMemorySignal::Subscription late;
  LowMemorySignal::Subscription c;
  auto b = signal.subscribe([&] {
    calls.push_back("b");
    c.reset();  // b drops c before c's turn
    // Subscribing while the signal is being raised is allowed, but the new callback has to wait
    // for the next raise.
    late = signal.subscribe([&] { calls.push_back("late"); });
  });
  // Subscribed after b, so its turn would come later in the same raise; b has dropped it by then.
  c = signal.subscribe([&] { calls.push_back("c"); });
  signal.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

  calls.clear();
  { auto gone = std::move(a); }  // a moved away and destroyed
  // b must go before the second raise, or it would run again and replace late.
  b.reset();
  signal.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
  EXPECT_EQ(signal.subscriberCount(), 1u);
  // Moving handed the subscription to the other object, so this one is inactive, and the end of
  // that object's scope unsubscribed the callback.
  EXPECT_FALSE(a.active());
  EXPECT_TRUE(late.active());

  // A subscription may outlive its signal.
  auto orphan = std::make_unique<LowMemorySignal>();
  auto sub = orphan->subscribe([] {});
  orphan.reset();
  EXPECT_FALSE(sub.active());
  // Resetting after the signal has gone must do nothing, and in particular must not reach into the
  // destroyed signal.
  sub.reset();
}

TEST_F(ServicesTest, TheRegistryStartsHeadlessAndCanBeReplacedForAScope) {
  Services& s = Services::current();
  // The services have unrelated types; casting to const void* lets one list hold them all for the
  // null check.
  for (const void* p : {static_cast<const void*>(s.settings), static_cast<const void*>(s.browser),
                        static_cast<const void*>(s.network), static_cast<const void*>(s.memory),
                        static_cast<const void*>(s.lowMemory), static_cast<const void*>(s.screen)})
    EXPECT_NE(p, nullptr);
  EXPECT_EQ(s.applicationId(), Settings().applicationId);

  Settings settings;
  settings.applicationId = "org.example.test";
  RecordingBrowser browser(settings);
  FakeNetwork offline(false);
  FakeMemory small(1024);
  LowMemorySignal low;
  RecordingScreen screen;
  {
    // The services are given by position: settings, browser, network, memory, low-memory signal,
    // screen. They are held by pointer, so the locals above must outlive this block.
    ScopedServices scope({&settings, &browser, &offline, &small, &low, &screen});
    EXPECT_EQ(Services::current().applicationId(), "org.example.test");
    EXPECT_FALSE(Services::current().network->reachable());
    EXPECT_EQ(Services::current().memory->systemMemoryMb(), 1024);
    EXPECT_TRUE(Services::current().browser->open(WebPage::StorePage));
    Services::current().screen->keepAwake(true);
  }
  // Read after the scope has ended: the fakes belong to the test and keep what was recorded while
  // they were in place.
  EXPECT_EQ(browser.opened, (std::vector<std::string>{settings.storePagePrefix + "org.example.test"}));
  EXPECT_TRUE(screen.awake);
  EXPECT_EQ(Services::current().browser, s.browser);
  // Without SDL video the desktop screen switch must do nothing rather than fail.
  SdlScreen().keepAwake(true);
}

TEST_F(ServicesTest, TheDesktopBundleRecordsHeadlessAndTakesOverrides) {
  Settings settings;
  settings.applicationId = "org.example.bundle";
  DesktopServices desktop(settings, /*headless=*/true);
  ScopedServices scope(desktop.services());
  Services& s = Services::current();
  EXPECT_EQ(s.applicationId(), "org.example.bundle");
  ASSERT_TRUE(s.browser->open(WebPage::StorePage));
  // Also gives access to the recorded list, which the general browser interface does not have to
  // offer.
  auto* recorder = dynamic_cast<RecordingBrowser*>(s.browser);
  ASSERT_NE(recorder, nullptr) << "a headless run never starts a browser";
  EXPECT_EQ(recorder->opened, (std::vector<std::string>{settings.storePagePrefix + "org.example.bundle"}));

  // The parser returns an optional and the override takes one, so a flag's result can be passed
  // straight on. Text that does not parse would give nullopt, which clears the override.
  desktop.network.setOverride(parseNetworkFlag("off"));
  EXPECT_FALSE(s.network->reachable());
  desktop.network.setOverride(parseNetworkFlag("on"));
  EXPECT_TRUE(s.network->reachable());
  desktop.memory.setOverride(parseMemoryMbFlag("1024"));
  EXPECT_EQ(s.memory->systemMemoryMb(), 1024);

  int warned = 0;
  // The subscription must be kept in a variable; destroying it would unsubscribe the callback
  // before the signal is raised.
  auto sub = s.lowMemory->subscribe([&] { ++warned; });
  // Raised on the bundle's own member and heard through the registry, which shows that both are
  // the same signal.
  desktop.lowMemory.raise();
  EXPECT_EQ(warned, 1);

  DesktopServices windowed(settings, /*headless=*/false);
  // Checks the type without opening a page, so no real browser is started.
  EXPECT_NE(dynamic_cast<DesktopBrowser*>(windowed.services().browser), nullptr);
}
