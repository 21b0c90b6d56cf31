// The scenario row: a tiny three-scenario level of the tests' own, played in both arrangements
// and both variants, with rewarded videos from a network the test drives by hand.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/scenario_row.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/store.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_log.h"

using namespace everyfix;

namespace {

/// A network that starts and fills at once; the test decides how each video ends.
struct HandNetwork : RewardedProvider {
  bool ready = false;
  int shows = 0;
  void initialize(const std::string&, bool, std::function<void()> started) override { started(); }
  void load(const std::string&) override {
    ready = true;
    notifyLoaded();
  }
  bool isReady() const override { return ready; }
  void show() override { ++shows; }
  void discard() override { ready = false; }
  void watched() {
    ready = false;
    notifyShown();
    notifyReward();
    notifyClosed();
  }
  void closedEarly() {
    ready = false;
    notifyShown();
    notifyClosed();
  }
};

/// Three props, one per scenario, and a row of three buttons (each: picture, lock badge).
class TinyScenarioLevel : public Level {
 public:
  static ScenarioRow::Variant variant;
  std::unique_ptr<ScenarioRow> row;
  int designs = 0;

  void awake() override {
    row = std::make_unique<ScenarioRow>(*this, variant);
    row->onSwap = [this](int from, int to) {
      object().child(from)->setActive(false);
      object().child(to)->setActive(true);
    };
    row->onNextDesign = [this] { ++designs; };
  }
  void onEnable() override { row->onLevelEnabled(); }
};
ScenarioRow::Variant TinyScenarioLevel::variant = ScenarioRow::Variant::A;

ef::SpriteHandle picture(const char* name) { return ef::makeSprite(ef::placeholderImage(4), name); }

struct ScenarioRowTest : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  HandNetwork network;
  ef::Engine engine;
  ef::SpriteHandle selected = picture("selected"), unSelected = picture("unselected");

  ScenarioRowTest() {
    GameManager::ResetForNewRun();
    GameManager::Instance().selectedLevel = 3;  // scenario play: level index 3, "level_4_..."
    setRewardedProviderFactory([this](AdNetwork, ef::Object&) -> RewardedProvider* { return &network; });
    engine.scene().create("Ads")->addComponent<AdsManager>();
    engine.run(0.1);
    engine.registerScene("Tiny", [this](ef::Scene& s) { build(s); });
  }
  ~ScenarioRowTest() override {
    setRewardedProviderFactory(nullptr);
    GameManager::ResetForNewRun();
  }

  void build(ef::Scene& s) {
    s.beginBatch();
    ef::Object* root = s.create("TinyLevel");
    for (int i = 0; i < 3; ++i) s.create("Prop" + std::to_string(i), root)->setActive(i == 0);
    ef::Object* row = s.createRect("Row", nullptr);
    for (int i = 0; i < 3; ++i) {
      ef::Object* b = s.createRect("Scenario" + std::to_string(i), row);
      b->addComponent<ef::Image>();
      b->addComponent<ef::Button>();
      s.createRect("Icon", b);
      s.createRect("Lock", b);
    }
    auto* level = root->addComponent<TinyScenarioLevel>();
    level->myLevelNamePref = "Tiny";
    level->rewBtnsGroup = row;
    level->selected = selected;
    level->unSelected = unSelected;
    s.endBatch();
  }
  void enter(ScenarioRow::Variant v, bool simple = false) {
    TinyScenarioLevel::variant = v;
    GameManager::Instance().isSimpleLevelSelection = simple;
    ASSERT_TRUE(engine.loadSceneNow("Tiny"));
  }
  TinyScenarioLevel& level() { return *engine.scene().findComponent<TinyScenarioLevel>(); }
  ef::Object* prop(int i) { return engine.scene().find("TinyLevel/Prop" + std::to_string(i)); }
  ef::Object* lock(int i) { return engine.scene().find("Row/Scenario" + std::to_string(i) + "/Lock"); }
  ef::SpriteHandle spriteOf(int i) {
    return engine.scene().find("Row/Scenario" + std::to_string(i))->getComponent<ef::Image>()->sprite;
  }
  void press(int i) { engine.scene().find("Row/Scenario" + std::to_string(i))->getComponent<ef::Button>()->click(); }
  int onShow() {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (prop(i)->activeSelf()) shown = shown == -1 ? i : -2;  // -2: more than one on show
    return shown;
  }
  /// The design event `name` and a game-data event whose body is the same text, both expected.
  bool reported(const std::string& name) {
    const AnalyticsEvent* data = log.recorder().last(EventKind::GameData, "GameData");
    std::string body = data ? data->params.value("body", std::string()) : std::string();
    return log.recorder().count(EventKind::Design, name) == 1 && body == "\"" + name + "\"";
  }
};

}  // namespace

TEST_F(ScenarioRowTest, TheSimpleArrangementHidesTheRowAndAppliesNoStoredScenario) {
  ef::Prefs::setInt("Tiny", 2);
  ef::Prefs::setInt("Tiny2", 1);
  enter(ScenarioRow::Variant::B, /*simple=*/true);
  EXPECT_FALSE(engine.scene().find("Row")->activeSelf());
  EXPECT_EQ(onShow(), 0);
  EXPECT_EQ(level().curScenarioNumber, 0);
  EXPECT_FALSE(ef::Prefs::hasKey("Tiny0"));
}

TEST_F(ScenarioRowTest, ScenarioPlayOpensScenarioZeroPaintsTheButtonsAndHidesBadgesOfOpenOnes) {
  ef::Prefs::setInt("Tiny", 2);  // variant A ignores the last choice
  ef::Prefs::setInt("Tiny2", 1);
  enter(ScenarioRow::Variant::A);
  EXPECT_EQ(ef::Prefs::getInt("Tiny0"), 1);
  EXPECT_EQ(onShow(), 0);
  EXPECT_EQ(spriteOf(0), selected);
  EXPECT_EQ(spriteOf(1), unSelected);
  EXPECT_EQ(spriteOf(2), unSelected);
  EXPECT_TRUE(lock(1)->activeSelf());
  EXPECT_FALSE(lock(2)->activeSelf());
  EXPECT_EQ(level().designs, 1);  // starting on scenario 0 moves on to the next design
}

TEST_F(ScenarioRowTest, AWatchedVideoOpensTheScenarioForGoodAndReportsIt) {
  enter(ScenarioRow::Variant::A);
  press(1);
  ASSERT_EQ(network.shows, 1);
  EXPECT_EQ(level().row->temp, 1);
  network.watched();
  EXPECT_EQ(ef::Prefs::getInt("Tiny1"), 1);
  EXPECT_TRUE(reported("level_4_rev_1"));
  EXPECT_EQ(onShow(), 1);
  EXPECT_EQ(level().curScenarioNumber, 1);
  EXPECT_EQ(spriteOf(1), selected);
  EXPECT_FALSE(lock(1)->activeSelf());

  // Every later visit finds the badge hidden, and the open scenario needs no video.
  enter(ScenarioRow::Variant::A);
  EXPECT_FALSE(lock(1)->activeSelf());
  EXPECT_TRUE(lock(2)->activeSelf());
  press(1);
  EXPECT_EQ(network.shows, 1);
  EXPECT_EQ(onShow(), 1);
}

TEST_F(ScenarioRowTest, AClosedVideoOpensNothingAndKeepsTheScenarioOnShow) {
  enter(ScenarioRow::Variant::B);
  press(2);
  network.closedEarly();
  engine.frame(1.0 / 60);
  EXPECT_FALSE(ef::Prefs::hasKey("Tiny2"));
  EXPECT_FALSE(ef::Prefs::hasKey("Tiny"));  // no choice stored, no restart
  EXPECT_EQ(engine.pendingScene(), "");
  EXPECT_TRUE(lock(2)->activeSelf());
  EXPECT_EQ(onShow(), 0);
  EXPECT_EQ(log.recorder().count(EventKind::Design), 0u);
}

TEST_F(ScenarioRowTest, VariantBRemembersTheChoiceAndRestartsOnIt) {
  enter(ScenarioRow::Variant::B);
  press(1);
  network.watched();  // opened by video: stored and restarted
  EXPECT_EQ(ef::Prefs::getInt("Tiny"), 1);
  engine.frame(1.0 / 60);  // the restart happens at the end of the frame
  EXPECT_EQ(onShow(), 1);
  EXPECT_FALSE(lock(1)->activeSelf());

  press(0);  // open: stored and restarted, no video
  engine.frame(1.0 / 60);
  EXPECT_EQ(network.shows, 1);
  EXPECT_EQ(ef::Prefs::getInt("Tiny"), 0);
  EXPECT_EQ(onShow(), 0);

  ef::Prefs::setInt("Tiny", 7);  // a choice the row no longer has starts on scenario 0
  enter(ScenarioRow::Variant::B);
  EXPECT_EQ(onShow(), 0);
}

TEST_F(ScenarioRowTest, PressingTheScenarioOnShow) {
  enter(ScenarioRow::Variant::A);
  int designs = level().designs;
  press(0);  // scenario 0 again: the next design
  EXPECT_EQ(level().designs, designs + 1);
  ef::Prefs::setInt("Tiny2", 1);
  press(2);
  press(2);  // variant A, another index: only the pictures
  EXPECT_EQ(onShow(), 2);
  EXPECT_EQ(level().designs, designs + 1);
  EXPECT_EQ(spriteOf(2), selected);
  EXPECT_EQ(engine.pendingScene(), "");
}

TEST_F(ScenarioRowTest, ARewardAfterTheLevelWentAwayStillOpensTheScenario) {
  enter(ScenarioRow::Variant::B);
  press(2);
  enter(ScenarioRow::Variant::B);  // the level is rebuilt under the video
  network.watched();
  EXPECT_EQ(ef::Prefs::getInt("Tiny2"), 1);
  EXPECT_TRUE(reported("level_4_rev_2"));
  EXPECT_EQ(onShow(), 0);  // the new level's scenario is left alone
}
