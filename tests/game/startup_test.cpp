// Start-up: the splash's timing and per-run values, the device flags and the one start-up
// object, the no-network watcher's passes, and the low-memory answer.
#include <gtest/gtest.h>

#include "core/ads_ids.h"
#include "core/internet_check.h"
#include "core/low_memory.h"
#include "core/pref_keys.h"
#include "core/startup.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/services.h"
#include "engine/store.h"
#include "services/analytics/analytics_log.h"

using namespace everyfix;

namespace {

// Gives each test its own preference store, analytics log, network, memory size and low-memory
// signal, then an engine that runs on them. Members are built in the order they stand and
// destroyed in reverse, so the scoped guards come after the objects they refer to, and the engine,
// declared after the fakes, is gone before they are. Tests change `network.online` or `memory.mb`
// directly and play time with `runTo`.
struct Startup : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  ef::FakeNetwork network{true};
  ef::FakeMemory memory{4096};
  ef::LowMemorySignal lowMemory;
  // The initialiser calls `withFakes`, which takes the addresses of the three members it plugs in,
  // so those have to be declared above this line.
  ef::ScopedServices services{withFakes()};
  ef::Engine engine;
  std::vector<std::string> lines;

  Startup() {
    ef::Engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  // The sink is set through a static call and captures `this`; it has to be dropped here, before
  // `lines` is destroyed.
  ~Startup() override { ef::Engine::setLogSink(nullptr); }

  // Starts from the headless set and replaces three services with pointers into the fixture.
  ef::Services withFakes() {
    ef::Services s = ef::Services::headless();
    s.network = &network;
    s.memory = &memory;
    s.lowMemory = &lowMemory;
    return s;
  }
  // Plays whole frames until the clock reaches `t`, so it can end up to one frame late:
  // `runTo(2.99)` at 60 frames a second plays 180 frames and stops at about 3.0 s. The small slack
  // avoids an extra frame when the summed steps land a rounding error below `t`.
  void runTo(double t, double dt = 1.0 / 60) {
    while (engine.clock().time() + 1e-9 < t) engine.frame(dt);
  }
  // Counts lines equal to `line` as a whole; a longer line that contains it does not count.
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

}  // namespace

// --- splash ------------------------------------------------------------------------------------

TEST_F(Startup, TheSplashFillsItsBarInSevenSecondsThenLoadsTheMenu) {
  for (double dt : {1.0 / 60, 0.3}) {  // an even frame rate and coarse frames end the same way
    SCOPED_TRACE(dt);
    ef::Engine e;
    bool menu = false;
    e.registerScene(kMainMenuScene, [&menu](ef::Scene&) { menu = true; });
    e.registerScene("Splash", [](ef::Scene& s) {
      auto* fill = s.createRect("Fill", nullptr)->addComponent<ef::Image>();
      fill->setFillAmount(0.2f);
      s.create("Splash")->addComponent<SplashScene>()->loading = fill;
    });
    ASSERT_TRUE(e.loadSceneNow("Splash"));
    auto* fill = e.scene().find("Fill")->getComponent<ef::Image>();
    // Set to 30 so that the 60 expected further down must come from the splash.
    e.clock().setTargetFrameRate(30);
    while (e.clock().time() + dt <= 3.5 + 1e-9) e.frame(dt);
    // The last frame at or before 3.5 s. With steps of 0.3 that is 3.3 s, so the fill should be
    // 0.2 + 0.8 × 3.0 / 7, about 0.543.
    double t = e.clock().time();
    // Linear from the fill it had (0.2) to 1 over 7 s, measured from the first frame.
    EXPECT_NEAR(fill->fillAmount(), 0.2f + 0.8f * static_cast<float>((t - dt) / 7.0), 1e-3);
    EXPECT_EQ(e.clock().targetFrameRate(), 60);
    while (!menu && e.clock().time() < 10) e.frame(dt);
    // The loop above gives up at 10 s, so a splash that never loads the menu fails here instead of
    // hanging the run.
    ASSERT_TRUE(menu);
    // With steps of 0.3 the seven seconds end at 7.3 s, between frames; the menu comes with the
    // frame at 7.5 s, which the tolerance of one step allows.
    EXPECT_NEAR(e.clock().time(), dt + 7.0, dt + 1e-6);  // the frame in which 7 s ran out
  }
}

TEST_F(Startup, EveryRunStartsWithSoundsOnAndTheCountersReset) {
  // The switches store 0 for on and 1 for off, so both start switched off here.
  ef::Prefs::setInt(keys::kSounds, 1);
  ef::Prefs::setInt(keys::kMusic, 1);
  ef::Prefs::setFloat(keys::kMinTime, 2.5f);
  ef::Prefs::setInt(keys::kGlassBallCount, 9);
  applyRunStartValues();
  EXPECT_EQ(ef::Prefs::getInt(keys::kSounds, -1), 0);
  EXPECT_EQ(ef::Prefs::getInt(keys::kMusic, -1), 1);  // music keeps the player's choice
  EXPECT_FLOAT_EQ(ef::Prefs::getFloat(keys::kMinTime), 10.0f);
  // The default of -1 tells a stored 0 from a missing key, so the two counters not seeded above
  // must be written as well.
  for (const char* k : {keys::kBasketBallCount, keys::kGlassBallCount, keys::kAnimLevels})
    EXPECT_EQ(ef::Prefs::getInt(k, -1), 0) << k;
}

// --- device flags ------------------------------------------------------------------------------

TEST_F(Startup, DeviceFlagsFollowTheMemorySize) {
  // Both limits are inclusive: up to 1024 MB sets both flags, up to 2048 MB just the second, and
  // more sets neither. The sizes sit on each limit and one above it.
  struct Case {
    int mb;
    bool adsStop, maxAdStop;
  } cases[] = {{512, true, true},  {1024, true, true},   {1025, false, true},
               {1536, false, true}, {2048, false, true}, {2049, false, false}, {8192, false, false}};
  for (const Case& c : cases) {
    // Writing the flags never removes one, so without this wipe a flag from the 512 MB case would
    // still be there for the larger sizes.
    ef::Prefs::deleteAll();
    writeDeviceFlags(c.mb);
    // This flag is judged by whether its key exists, the next one by its value, with a missing key
    // read as 0.
    EXPECT_EQ(ef::Prefs::hasKey(keys::kAdsStop), c.adsStop) << c.mb;
    EXPECT_EQ(ef::Prefs::getInt(keys::kMaxAdStop, 0) == 1, c.maxAdStop) << c.mb;
  }
}

TEST_F(Startup, OneStartUpObjectSurvivesScenesAndFlagsAreNeverCleared) {
  engine.registerScene("Next", [](ef::Scene&) {});
  memory.mb = 1536;
  AdsIds* first = engine.scene().create("Splash")->addComponent<AdsIds>();
  EXPECT_EQ(AdsIds::instance(), first);
  EXPECT_EQ(ef::Prefs::getInt(keys::kMaxAdStop), 1);
  EXPECT_FALSE(ef::Prefs::hasKey(keys::kAdsStop));

  memory.mb = 8192;  // a later copy still writes what applies, and clears nothing
  ef::Object* copy = engine.scene().create("Copy");
  copy->addComponent<AdsIds>();
  EXPECT_EQ(AdsIds::instance(), first);
  // The first object has to outlive the load, while the copy must go with its scene.
  ASSERT_TRUE(engine.loadSceneNow("Next"));
  EXPECT_EQ(engine.scene().find("Copy"), nullptr);
  ASSERT_NE(engine.scene().find("Splash"), nullptr);
  EXPECT_EQ(AdsIds::instance(), first);
  EXPECT_EQ(ef::Prefs::getInt(keys::kMaxAdStop), 1);
}

// --- no-network watcher --------------------------------------------------------------------------

namespace {
// Adds a closed dialogue with a panel at scale 0.3, and a watcher that looks at the network every
// 3 s.
struct Watcher : Startup {
  InternetConnectivityCheck* check = nullptr;
  ef::Object* dialogue = nullptr;
  ef::Object* panel = nullptr;
  Watcher() {
    ef::Scene& s = engine.scene();
    dialogue = s.create("NoNetworkDialogue");
    panel = s.create("Panel", dialogue);
    panel->setLocalScale({0.3f, 0.3f});
    dialogue->setActive(false);
    // The dialogue is assigned inside the batch, so the watcher already has it when the batch
    // ends.
    s.beginBatch();
    check = s.create("Watcher")->addComponent<InternetConnectivityCheck>();
    check->NoNetworkDialogue = dialogue;
    s.endBatch();
  }
};
}  // namespace

TEST_F(Watcher, OfflineTheDialogueOpensOnTheFirstPassAndStaysUntilOnline) {
  network.online = false;
  runTo(2.99);
  EXPECT_FALSE(dialogue->activeSelf());
  runTo(3.02);
  EXPECT_TRUE(dialogue->activeSelf());
  EXPECT_TRUE(check->isNoNetwrokDialogueOpen);
  runTo(3.6);
  EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-4);  // popped: 1.2, then 1

  check->OnClickOKtoCheckConnection();  // still offline: nothing
  runTo(10);
  EXPECT_TRUE(dialogue->activeSelf());
  EXPECT_EQ(count("OPEN"), 1);  // later offline passes leave the open dialogue alone

  network.online = true;
  // The open flag drops at once, but the object stays active for the half second of the closing
  // pop: clicked at 10 s, it is still there at 10.45 and hidden by 10.6.
  check->OnClickOKtoCheckConnection();
  EXPECT_FALSE(check->isNoNetwrokDialogueOpen);
  runTo(10.45);
  EXPECT_TRUE(dialogue->activeSelf());  // still shrinking
  runTo(10.6);
  EXPECT_FALSE(dialogue->activeSelf());
  EXPECT_NEAR(panel->localScale().x, 0.3f, 1e-4);
}

TEST_F(Watcher, LosingTheNetworkWhileTheDialogueClosesReopensItOnTheNextPass) {
  network.online = false;
  runTo(3.1);
  runTo(8.8);
  network.online = true;
  check->OnClickOKtoCheckConnection();  // closing: the hide is due at 9.3
  runTo(8.85);
  network.online = false;
  runTo(9.05);  // the pass at 9 s reopens while the close is still running
  EXPECT_TRUE(check->isNoNetwrokDialogueOpen);
  // Well past 9.3 s, when the first close would have hidden the dialogue.
  runTo(12);
  EXPECT_TRUE(dialogue->activeSelf());  // the close's hide was cancelled with its shrink
  EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-4);
  // One opening at 3 s and one at 9 s; the pass at 6 s found the dialogue open.
  EXPECT_EQ(count("OPEN"), 2);
}

TEST_F(Watcher, OnlineTheDialogueNeverShows) {
  // Long enough for the passes at 3, 6, 9 and 12 s.
  runTo(13);
  EXPECT_FALSE(dialogue->activeSelf());
  EXPECT_EQ(count("OPEN"), 0);
}

// --- low memory ----------------------------------------------------------------------------------

TEST_F(Startup, LowMemoryDropsUnusedPicturesReportsAndGoesQuietWithItsScene) {
  auto& textures = ef::TextureStore::instance();
  // Holding the handle is what keeps this picture in use when the unused ones are dropped.
  ef::SpriteHandle kept = textures.sprite("missing/kept.png");
  textures.sprite("missing/dropped.png");  // nothing holds this one
  ef::Object* o = engine.scene().create("Memory");
  auto* handler = o->addComponent<LowMemory>();
  size_t before = textures.size();

  lowMemory.raise();
  // At least one, not exactly one: the texture store is a shared instance and may hold other
  // unused pictures.
  EXPECT_GE(handler->lastUnloaded(), 1);
  EXPECT_EQ(textures.size(), before - handler->lastUnloaded());
  EXPECT_NE(textures.texture("missing/kept.png"), nullptr);
  EXPECT_EQ(log.recorder().count(EventKind::Design, "LowMemory"), 1u);
  EXPECT_EQ(log.recorder().count(EventKind::GameData), 1u);

  engine.scene().destroy(o);
  // The frame lets the destruction finish before the subscribers are counted.
  engine.frame(1.0 / 60);
  EXPECT_EQ(lowMemory.subscriberCount(), 0u);
  lowMemory.raise();  // no handler left: nothing reported, nothing broken
  EXPECT_EQ(log.recorder().count(EventKind::Design, "LowMemory"), 1u);
}
