// Rewarded videos: device classes, the remembered callback, retries, early closes, and the local
// provider's playback. The networks are scripted providers the test drives by hand, except in
// the LocalVideo tests, which run the desktop provider on a hand-stepped engine.
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/services.h"
#include "engine/store.h"
#include "services/ads/admob.h"
#include "services/ads/ads_manager.h"
#include "services/ads/ads_ui_manager.h"
#include "services/ads/local_rewarded.h"
#include "services/ads/video_overlay.h"
#include "services/analytics/analytics_log.h"
#include "services/game_services.h"

using namespace everyfix;

namespace {

/// A network whose every notification the test sends itself.
struct ScriptedProvider : RewardedProvider {
  // Kept from initialize() until the test calls start(), which opens a gap in which the network is
  // asked for but not yet up.
  std::function<void()> startedCb;
  bool initialized = false, ready = false;
  std::vector<double> loadTimes;  // game time of each load request
  int shows = 0;
  bool failLoads = false;  // every load fails as soon as it is asked for
  bool throws = false;     // show() raises, as a broken network library might

  void initialize(const std::string&, bool, std::function<void()> started) override {
    initialized = true;
    startedCb = std::move(started);
  }
  void load(const std::string&) override {
    // Recorded before the possible failure, so a load that fails counts as a request too.
    loadTimes.push_back(ef::Engine::current().clock().now());
    // The failure is reported from inside load(), before it returns to its caller.
    if (failLoads) notifyLoadFailed(204, "No fill");
  }
  bool isReady() const override { return ready; }
  void show() override {
    if (throws) throw std::runtime_error("network broke");
    ++shows;
  }
  void discard() override { ready = false; }

  // Needs an earlier initialize(): until then startedCb is empty, and calling an empty
  // std::function throws.
  void start() { startedCb(); }
  void loaded() {
    // Set before the notification, so code that reacts to it already finds isReady() true.
    ready = true;
    notifyLoaded();
  }
  void loadFails() { notifyLoadFailed(204, "No fill"); }
  // The impression carries two different amounts so a test can tell which one was used: the
  // secondary network's log line shows 0.0125 (12500 millionths), the primary's shows 0.02.
  void shownAndPaid() {
    // The video is used up before anyone hears that it is shown, so a listener that checks
    // isReady() does not count on it again.
    ready = false;
    notifyShown();
    AdImpression i;
    i.valueMicros = 12500;
    i.revenueUsd = 0.02;
    notifyPaid(i);
  }
  // Sends shown, paid, reward and closed within one call, with no frame in between.
  void watched() {
    shownAndPaid();
    notifyReward();
    notifyClosed();
  }
  // The same sequence without the reward, as when the player leaves before the end.
  void closedEarly() {
    shownAndPaid();
    notifyClosed();
  }
  void rewardAgain() { notifyReward(); }
};

// Member order matters here: each scoped guard comes after the store or log it refers to, so it is
// destroyed before it. Both providers belong to the fixture, and the managers just get pointers to
// them.
struct AdsTest : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  ScriptedProvider primary, secondary;
  std::vector<std::string> lines;
  std::unique_ptr<ef::Engine> engine;
  AdsManager* ads = nullptr;
  AdMob* admob = nullptr;
  int rewards = 0;

  AdsTest() {
    // Ignores the object it is given and hands out the fixture's own providers, so each test can
    // drive them and read their counters.
    setRewardedProviderFactory([this](AdNetwork n, ef::Object&) -> RewardedProvider* {
      return n == AdNetwork::Primary ? &primary : &secondary;
    });
    ef::Engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~AdsTest() override {
    // The engine goes first, while the providers, log and store its components may still use
    // exist. The factory and log sink are cleared next because both capture this fixture.
    engine.reset();
    setRewardedProviderFactory(nullptr);
    ef::Engine::setLogSink(nullptr);
  }

  /// The start-up flags a device of `mb` MB gets; then the service object and one second of frames.
  void boot(int mb) {
    // The limits nest: 1024 MB sets both flags, 2048 MB sets just kMaxAdStop, and 4096 MB sets
    // neither. They go into the store before the managers exist, so they are in place whenever
    // they are read.
    if (mb <= 1024) ef::Prefs::setInt(keys::kAdsStop, 1);
    if (mb <= 2048) ef::Prefs::setInt(keys::kMaxAdStop, 1);
    engine = std::make_unique<ef::Engine>();
    ef::Object* o = engine->scene().create("AdsManager");
    ads = o->addComponent<AdsManager>();
    admob = o->addComponent<AdMob>();
    engine->run(1.0);
  }
  // The callback keeps the bare pointer, so the counter must outlive the video it is passed for.
  AdsManager::Rewarded counting(int* n) {
    return [n] { ++*n; };
  }
  // Compares whole lines, so a test has to give the exact text and not a part of it.
  bool logged(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
  size_t adEvents(const std::string& network) const {
    size_t n = 0;
    // The comparison yields true or false, which adds 1 or 0 to the count.
    for (auto* e : log.recorder().all(EventKind::Ad)) n += e->params["network"] == network;
    return n;
  }
};

}  // namespace

TEST_F(AdsTest, On2048MbTheSecondaryNetworkServesAndTheCallbackRunsOnce) {
  boot(2048);
  EXPECT_FALSE(primary.initialized);  // never started on this device
  ASSERT_TRUE(secondary.initialized);
  secondary.start();
  ASSERT_EQ(secondary.loadTimes.size(), 1u);  // a video is requested once the network is up
  secondary.loaded();

  ads->ShowRewardedAd(counting(&rewards));
  // The tap reaches the secondary network at once, with no frame needed.
  EXPECT_EQ(secondary.shows, 1);
  EXPECT_EQ(adEvents("ADMOB"), 1u);
  secondary.watched();
  secondary.rewardAgain();  // a network that reports the reward twice still grants it once
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(admob->isreward);
  EXPECT_EQ(log.recorder().count(EventKind::Revenue), 2u);  // attribution and second service
  // 12500 millionths of a dollar divided by 1,000,000 gives 0.0125.
  EXPECT_TRUE(logged("Admob Rev: 0.0125"));
}

TEST_F(AdsTest, On1024MbNothingIsShownAndNoCallbackRuns) {
  boot(1024);
  EXPECT_FALSE(primary.initialized);
  EXPECT_FALSE(secondary.initialized);
  ads->ShowRewardedAd(counting(&rewards));
  // Goes to AdMob directly, past AdsManager, because the stop flag has to hold at both entrances.
  AdMob::instance()->ShowRewardAd();
  EXPECT_FALSE(AdMob::instance()->HasRewardedAvaiable());
  // Ten more seconds, so that a show or reward put off to a later frame would be caught.
  engine->run(10);
  EXPECT_EQ(primary.shows + secondary.shows, 0);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(log.recorder().count(EventKind::Ad), 0u);
}

TEST_F(AdsTest, BeforeThePrimaryNetworkHasStartedATapShowsNothing) {
  boot(4096);
  ASSERT_TRUE(primary.initialized);
  // The primary has been asked to initialize but has not reported back, so the flag must still be
  // false.
  EXPECT_FALSE(ads->isMaxInitialized);
  secondary.start();
  secondary.loaded();  // even a ready secondary video is not used before the primary starts
  ads->ShowRewardedAd(counting(&rewards));
  EXPECT_EQ(primary.shows + secondary.shows, 0);
  EXPECT_FALSE(logged("MAX SDK Initialized"));

  // The log lines, the flag, the first load and the impression subscription all have to follow
  // within this call, as no frame is run before they are checked.
  primary.start();
  EXPECT_TRUE(logged("MAX SDK Initialized"));
  EXPECT_TRUE(ads->isMaxInitialized);
  EXPECT_TRUE(logged("Rewarded loading start=>"));
  EXPECT_EQ(primary.loadTimes.size(), 1u);
  EXPECT_TRUE(log.state().impressionsSubscribed);
}

TEST_F(AdsTest, TwoOffersTappedBeforeTheVideoShowsRunOnlyTheSecondCallback) {
  boot(4096);
  primary.start();
  primary.loaded();
  int first = 0, second = 0;
  // The scripted show() just counts and sends nothing, so this request is still waiting when the
  // second tap arrives.
  ads->ShowRewardedAd(counting(&first));
  ads->ShowRewardedAd(counting(&second));
  primary.watched();
  // One callback is remembered at a time: the second tap replaced the first, whose offer gets
  // nothing.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(adEvents("MAX"), 2u);
  // Despite its name this is a count of failed-load retries; no load failed here, so it is 0.
  EXPECT_EQ(ads->rewardRequestTime, 0);
}

TEST_F(AdsTest, WithoutAReadyPrimaryVideoALoadStartsAndTheSecondaryNetworkShows) {
  boot(4096);
  primary.start();
  secondary.start();
  secondary.loaded();
  // Read after start(), which already asked for the first video, so the extra load below can come
  // from the tap alone.
  size_t loadsBefore = primary.loadTimes.size();
  ads->ShowRewardedAd(counting(&rewards));
  EXPECT_EQ(primary.loadTimes.size(), loadsBefore + 1);
  EXPECT_EQ(primary.shows, 0);
  EXPECT_EQ(secondary.shows, 1);
  secondary.watched();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, ThreeLoadFailuresAreRetriedFiveSecondsApartAndThenStop) {
  boot(4096);
  // Must be set before start(), because start() leads straight to the first load.
  primary.failLoads = true;
  primary.start();
  // Three retries need 15 seconds; running 40 leaves ample time for a wrong fourth one to show up.
  engine->run(40);
  ASSERT_EQ(primary.loadTimes.size(), 4u);  // the first load and three retries
  for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(primary.loadTimes[i] - primary.loadTimes[i - 1], 5.0) << i;
  EXPECT_EQ(ads->rewardRequestTime, 3);

  // A successful load ends the run of failures, so later failures are retried again.
  primary.failLoads = false;
  // Reported by hand, without a new load request, so the total of loads stays at 4 up to this
  // point.
  primary.loaded();
  EXPECT_EQ(ads->rewardRequestTime, 0);
  EXPECT_TRUE(logged("RewardedAd Loaded event"));
  primary.failLoads = true;
  primary.discard();  // the video went (shown elsewhere): a new run of failures begins
  ads->RequestVideo();
  engine->run(40);
  // Four loads from the first run, one from RequestVideo() and three retries after it fails: 8.
  EXPECT_EQ(primary.loadTimes.size(), 4u + 1 + 3);
}

TEST_F(AdsTest, AVideoClosedEarlyGrantsNothingAndTheNextOneIsLoaded) {
  boot(4096);
  primary.start();
  primary.loaded();
  std::vector<bool> results;
  // A second hook beside the reward callback: it hears how the video ended, here false, while the
  // reward callback is not run at all.
  ads->Callback = [&](bool ok) { results.push_back(ok); };
  ads->ShowRewardedAd(counting(&rewards));
  // Read after the tap, so the one extra load counted below comes from the close.
  size_t loads = primary.loadTimes.size();
  primary.closedEarly();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(primary.loadTimes.size(), loads + 1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(ads->Callback);  // cleared after its one call
  EXPECT_TRUE(logged("MAX Rev: 0.02"));
}

TEST_F(AdsTest, OneServicePersistsAndACallbackThatThrowsIsContained) {
  boot(4096);
  EXPECT_TRUE(ads->object().persistent());
  ef::Object* again = engine->scene().create("AdsManager");
  again->addComponent<AdsManager>();
  again->addComponent<AdMob>();
  // The second pair of services is counted after a frame, by which time it must be gone;
  // instance() must still give the first pair.
  engine->frame(1.0 / 60);
  EXPECT_EQ(engine->scene().findComponents<AdsManager>().size(), 1u);
  EXPECT_EQ(AdsManager::instance(), ads);
  EXPECT_EQ(AdMob::instance(), admob);

  primary.start();
  primary.loaded();
  // This throws inside the provider's reward notification. If the manager let it through, it would
  // leave watched() and end the test before the log line is checked.
  ads->ShowRewardedAd([] { throw std::runtime_error("offer broke"); });
  primary.watched();
  EXPECT_TRUE(logged("Rewarded callback failed: offer broke"));

  // A network that throws: the offer simply grants nothing.
  primary.loaded();
  primary.throws = true;
  // The video was made ready again first, so the tap gets as far as the provider's show(), where
  // the exception starts.
  EXPECT_NO_THROW(ads->ShowRewardedAd(counting(&rewards)));
  EXPECT_EQ(rewards, 0);
}

TEST(AdsUi, OffersAreRenamedByTheirIndex) {
  ef::Engine e;
  ef::Object* a = e.scene().create("a");
  ef::Object* b = e.scene().create("b");
  ef::Object* host = e.scene().create("AdsUi");
  e.scene().beginBatch();  // fields are set before awake, as a scene file does
  auto* ui = host->addComponent<AdsUiManager>();
  // The empty slot is skipped but keeps its number, so b becomes RewPage2 and not RewPage1.
  ui->RewardedObjects = {a, nullptr, b};
  ui->FirstNameOfRew = "RewPage";
  e.scene().endBatch();
  EXPECT_EQ(a->name(), "RewPage0");
  EXPECT_EQ(b->name(), "RewPage2");
}

// --- the desktop provider ----------------------------------------------------------------------

namespace {
// Settings come before services, which hold a pointer to them, and the engine comes after both, so
// it is destroyed first. The provider belongs to the engine's scene; p just points at it.
struct LocalVideo : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  ef::Settings settings;
  std::unique_ptr<ef::ScopedServices> services;
  ef::Engine e;
  LocalRewardedProvider* p = nullptr;
  std::vector<std::string> events;

  LocalVideo() {
    // The runs below are cut to this value: 2.1 seconds is just enough for a load to finish.
    settings.localRewarded.loadSeconds = 2;
    auto s = ef::Services::headless();
    s.settings = &settings;
    services = std::make_unique<ef::ScopedServices>(s);
    // Forced fills and outcomes are static and would carry over into the next test, so they are
    // cleared here and again in the destructor.
    LocalRewardedProvider::clearForced();
    p = e.scene().create("net")->addComponent<LocalRewardedProvider>();
    RewardedListener l;
    l.loaded = [this] { events.push_back("loaded"); };
    l.loadFailed = [this](int, const std::string&) { events.push_back("loadFailed"); };
    l.shown = [this] { events.push_back("shown"); };
    l.displayFailed = [this](int, const std::string&) { events.push_back("displayFailed"); };
    l.reward = [this] { events.push_back("reward"); };
    l.closed = [this] { events.push_back("closed"); };
    l.paid = [this](const AdImpression&) { events.push_back("paid"); };
    p->setListener(l);
    p->initialize("", true, [this] { events.push_back("started"); });
  }
  ~LocalVideo() override { LocalRewardedProvider::clearForced(); }
  // Brings the provider to a ready video whatever the fill rate says, then empties the event list
  // so a test sees just what its own show() causes. A failed ASSERT here leaves this helper, not
  // the test that called it.
  void loadReady() {
    LocalRewardedProvider::forceNextFill(true);
    p->load("unit");
    e.run(2.1);
    ASSERT_TRUE(p->isReady());
    events.clear();
  }
};
}  // namespace

TEST_F(LocalVideo, AWatchedVideoPausesTheGameRewardsAfterItsLengthAndRestoresTheSpeed) {
  e.run(1.5);
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  loadReady();
  // Half speed rather than 1, so the last check can tell restoring the earlier speed from
  // resetting it to normal.
  e.clock().setTimeScale(0.5f);
  LocalRewardedProvider::forceNextOutcome(VideoOutcome::Watch);
  p->show();
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "paid"}));
  EXPECT_EQ(e.clock().timeScale(), 0.0f);
  // Game time stands still now, yet the video has to go on, so its countdown cannot depend on
  // scaled time.
  e.run(p->videoSeconds - 0.1);
  EXPECT_NEAR(p->secondsLeft(), 0.1, 0.02);
  EXPECT_EQ(events.size(), 2u);
  // Crosses the end of the video by 0.1 seconds: the reward has come, but the video stays up for
  // closeAfterRewardSeconds more.
  e.run(0.2);
  EXPECT_EQ(events.back(), "reward");
  EXPECT_TRUE(p->showing());
  e.run(p->closeAfterRewardSeconds);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "paid", "reward", "closed"}));
  EXPECT_FALSE(p->showing());
  EXPECT_EQ(e.clock().timeScale(), 0.5f);
}

TEST_F(LocalVideo, ClosedEarlyOrFailingVideosGrantNothing) {
  // How the video is forced to end and the full list of events it must produce, in order.
  struct Case {
    VideoOutcome outcome;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {VideoOutcome::Close, {"shown", "paid", "closed"}},
      {VideoOutcome::Fail, {"displayFailed"}},
  };
  for (const auto& c : cases) {
    loadReady();
    LocalRewardedProvider::forceNextOutcome(c.outcome);
    p->show();
    // Runs past the full length and the closing delay, so a reward that came late would appear in
    // the list.
    e.run(p->videoSeconds + p->closeAfterRewardSeconds + 1);
    EXPECT_EQ(events, c.events);
    // Holds for the failing video too: one that never showed must not leave the game paused.
    EXPECT_EQ(e.clock().timeScale(), 1.0f);
  }
  // The close button during the video: closed at once, no reward ever.
  loadReady();
  p->show();
  e.run(1);
  p->closeTapped();
  e.run(p->videoSeconds + 2);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "paid", "closed"}));
  // Showing without a ready video fails after the call returns.
  events.clear();
  p->show();
  EXPECT_TRUE(events.empty());
  // The failure arrives with the next frame, so a caller is never called back from within its own
  // show().
  e.frame(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"displayFailed"});
}

TEST_F(LocalVideo, LoadsTakeTheSettingsTimeAndFollowTheFillRate) {
  // Changed after the provider was built: the rate is read through the settings pointer, so the
  // new value applies.
  settings.localRewarded.fillRate = 0;
  p->load("unit");
  p->load("unit");  // ignored while one is loading
  e.run(1.9);
  EXPECT_TRUE(p->loading());
  e.run(0.2);
  // A single loadFailed shows that the second request was dropped. The started event is still
  // listed because nothing cleared it since the fixture was set up.
  EXPECT_EQ(events, (std::vector<std::string>{"started", "loadFailed"}));
  settings.localRewarded.fillRate = 1;
  p->load("unit");
  e.run(2.1);
  EXPECT_EQ(events.back(), "loaded");
}

TEST_F(LocalVideo, TheWholeServiceGrantsOnceOnTheDesktopProvider) {
  // No factory installed: the managers build local providers on their own object.
  LocalRewardedProvider::forceNextFill(true);
  auto* ads = e.scene().create("Ads")->addComponent<AdsManager>();
  // The load takes 2 seconds, which leaves half a second to spare.
  e.run(p->startSeconds + 2.5);  // started, then the first video loaded
  ASSERT_TRUE(ads->IsVideoLoaded());
  int rewards = 0;
  ads->ShowRewardedAd([&] { ++rewards; });
  e.run(10);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(e.clock().timeScale(), 1.0f);
}

TEST_F(LocalVideo, TheOverlayCountsDownAboveEverythingAndItsCloseButtonEndsTheVideoEarly) {
  loadReady();
  p->show();
  e.run(1.0);
  ef::Object* overlay = e.scene().find(kVideoOverlayName);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getComponent<ef::Canvas>()->sortingOrder, kVideoOverlaySortingOrder);
  auto* countdown = e.scene().find(std::string(kVideoOverlayName) + "/Countdown")->getComponent<ef::Text>();
  EXPECT_EQ(countdown->text, "Reward in 4 s");
  auto* fill = e.scene().find(std::string(kVideoOverlayName) + "/Fill")->getComponent<ef::Image>();
  // The bar grows with the time played: after one second it stands at 1 / videoSeconds.
  EXPECT_NEAR(fill->fillAmount(), 1.0f / p->videoSeconds, 0.05f);
  // The backdrop takes the taps itself, so they do not reach the game's buttons behind it.
  EXPECT_TRUE(e.scene().find(std::string(kVideoOverlayName) + "/Backdrop")->getComponent<ef::Image>()->raycastTarget());

  // Clicks the real button instead of calling closeTapped(), so the link between the two is tested
  // as well.
  e.scene().find(std::string(kVideoOverlayName) + "/Close")->getComponent<ef::Button>()->click();
  e.frame(1.0 / 60);
  EXPECT_EQ(e.scene().find(kVideoOverlayName), nullptr);
  e.run(p->videoSeconds + 2);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "paid", "closed"}));
  EXPECT_EQ(e.clock().timeScale(), 1.0f);
}

TEST_F(LocalVideo, ScriptsForceTheNextVideoAndCountReports) {
  auto* input = e.addSystem(std::make_unique<ef::InputSystem>());
  ef::ScriptDriver::Hooks hooks;
  // Plays one frame and returns the seconds it took, which lets the driver measure its waits in
  // game time.
  hooks.step = [this] {
    e.frame(1.0 / 60);
    return 1.0 / 60;
  };
  ef::ScriptDriver driver{e, *input, hooks};
  std::vector<std::string> out;
  driver.out = [&](const std::string& l) { out.push_back(l); };
  registerServiceScriptCommands(driver);
  GameServices::createObjects(e.scene());
  int rewards = 0;
  // Takes the place of a tap on an offer in the game, with a counter as the reward.
  driver.addCommand("offer", [&](const ef::ScriptArgs&) { AdsManager::Show([&] { ++rewards; }); });
  int rc = driver.runText(
      "ad fill\n"
      "wait 4\n"
      "ad close\n"
      "offer\n"
      "wait 3\n"
      "expect event ad \"Show\" count 1\n"
      "expect event revenue \"ad_revenue\" count 2\n"
      "ad fill\n"
      "wait 3\n"
      "ad watch\n"
      "offer\n"
      "expect timescale 0\n"
      "wait 7\n"
      "expect event ad \"Show\" count 2\n"
      "clear logs\n"
      "expect event ad \"Show\" count 0\n"
      "expect event design \"Nothing\"\n");
  EXPECT_EQ(rewards, 1);  // the closed video granted nothing, the watched one once
  EXPECT_NE(rc, 0);       // the last expectation fails: no such design event
  ASSERT_FALSE(out.empty());
  // Passing are both counts after the closed video, the time scale of 0, the second Show count and
  // the count of 0 after clearing; the Nothing event is the one failure.
  EXPECT_EQ(out.back(), "5 passed, 1 failed");
  out.clear();
  EXPECT_NE(driver.runText("ad sometimes\n"), 0);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](auto& l) { return l.find("use: ad") != std::string::npos; }));
}
