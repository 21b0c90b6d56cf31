// The coin gain animation step by step, and the next-level button's preview picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/store.h"
#include "ui/next_level_button.h"
#include "ui/ui_manager.h"

using namespace everyfix;

namespace {

// A hundredth of a second, so the times used below, such as 0.49 and 1.71, are whole numbers of
// frames.
constexpr double kFrame = 0.01;

// Builds a controller by hand with the markers its coin animation travels between, and three
// coins. The badge and coins are parked at places no marker uses, so a position the tests expect
// must have been set by the animation.
struct Coins : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  ef::Engine e;
  UiManager* ui = nullptr;
  ef::Object* badge = nullptr;

  ef::Object* at(const std::string& name, ef::Vec2 p, ef::Object* parent = nullptr) {
    ef::Object* o = e.scene().create(name, parent);
    o->setPosition(p);
    return o;
  }

  Coins() {
    // The game manager outlives a single test, so it is reset here and again in the destructor.
    GameManager::ResetForNewRun();
    ui = e.scene().create("UiManager")->addComponent<UiManager>();
    badge = at("badge", {9, 9});
    badge->setActive(false);
    // The controller is handed just the text; the tests expect its parent, the badge, to be moved,
    // scaled and hidden.
    ui->coinsAddAnimText = e.scene().create("text", badge)->addComponent<ef::Text>();
    ui->coinsAddAnimDefPos = at("def", {1, 0});
    ui->coinsAddAnimUpPos = at("up", {1, 2});
    ui->coinStartPos = at("start", {0, 0});
    ui->coinStartPos->setLocalScale({0.3f, 0.3f});
    ui->coinEndPos = at("end", {2, 4});
    for (int i = 0; i < 3; ++i) {
      ui->coinsForAnim.push_back(at("coin" + std::to_string(i), {5, 5}));
      ui->coinsDispersePos.push_back(at("spread" + std::to_string(i), {-1.0f + i, -1}));
    }
    e.frame(kFrame);
  }
  ~Coins() override { GameManager::ResetForNewRun(); }
  // Rounds to the nearest frame count. Plain truncation could lose a frame when a quotient such as
  // 0.49 / 0.01 falls just below 49.
  void step(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) e.frame(kFrame);
  }
  static bool near(ef::Vec2 a, ef::Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }
};

}  // namespace

// Walks one timeline: scale 0.3 to 1.2 by 0.2 s, back to 1 by 0.4 s, drift from 0.7 s, fade from
// 1.2 s, hidden at about 1.7 s. Each `step` adds to the time already played.
TEST_F(Coins, TheGainBadgePopsDriftsUpFadesAndHides) {
  ui->PlayCoinsAddAnimation(25);
  EXPECT_EQ(ui->coinsAddAnimText->text, "+25");
  EXPECT_FLOAT_EQ(ui->coinsAddAnimText->color().a, 1.0f);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_NEAR(badge->localScale().x, 0.3f, 1e-4);
  EXPECT_TRUE(near(badge->position(), {1, 0}));
  step(0.2);
  EXPECT_NEAR(badge->localScale().x, 1.2f, 1e-3);
  step(0.2);
  EXPECT_NEAR(badge->localScale().x, 1.0f, 1e-3);
  step(0.3);  // 0.7 s: the drift is only starting
  EXPECT_TRUE(near(badge->position(), {1, 0}));
  step(0.5);  // 1.2 s: the fade is only starting
  EXPECT_GT(badge->position().y, 0.0f);
  EXPECT_NEAR(ui->coinsAddAnimText->color().a, 1.0f, 1e-3);
  // Now at 1.69 s, the last moment the badge must still show; the next two frames take it to 1.71
  // s, past the end.
  step(0.49);
  EXPECT_TRUE(badge->activeSelf());
  step(0.02);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(near(badge->position(), {1, 2}));
  EXPECT_NEAR(ui->coinsAddAnimText->color().a, 0.0f, 1e-3);
}

TEST_F(Coins, CoinsBurstOutOneByOneAndLandInTheBadge) {
  ui->PlayCoinsAddAnimation(10);
  ef::Object* first = ui->coinsForAnim[0];
  ef::Object* last = ui->coinsForAnim[2];
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(near(first->position(), {0, 0}));
  EXPECT_NEAR(first->localScale().x, 0.3f, 1e-4) << "coins start with the start marker's scale";
  EXPECT_FALSE(last->activeSelf()) << "the later coins wait their turn";
  // Waiting coins are hidden but already moved to the start marker, so they do not appear at their
  // old place when their turn comes.
  EXPECT_TRUE(near(last->position(), {0, 0}));
  step(0.3);
  EXPECT_TRUE(last->activeSelf());
  // 1.8 s in total, enough for the last coin to spread out and fly to the end marker.
  step(1.5);
  for (ef::Object* c : ui->coinsForAnim) {
    EXPECT_TRUE(near(c->position(), {2, 4})) << c->name();
    EXPECT_NEAR(c->localScale().x, 1.0f, 1e-3);
    EXPECT_TRUE(c->activeSelf()) << "the coins stay at the badge";
  }
  EXPECT_GE(ui->timeDelay, 0.1f);
  EXPECT_LE(ui->timeDelay, 0.25f);
}

TEST_F(Coins, ANewAnimationStartsOverFromTheDefaultPlace) {
  ui->PlayCoinsAddAnimation(5);
  // Stops in the middle of the first drift, so the second call has to put position and scale back.
  step(1.0);
  ui->PlayCoinsAddAnimation(7);
  EXPECT_EQ(ui->coinsAddAnimText->text, "+7");
  EXPECT_TRUE(near(badge->position(), {1, 0}));
  EXPECT_NEAR(badge->localScale().x, 0.3f, 1e-4);
  // Counted from the second call: the restarted animation takes its full 1.7 s again.
  step(1.71);
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Coins, TheNextLevelButtonShowsThePreviewOfTheLevelAfterThisOne) {
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  // Writes a plain white picture whose width tells the test which preview was loaded.
  auto picture = [](const std::string& name, int w) {
    ef::PixelImage img;
    img.width = w;
    img.height = 10;
    img.rgba.assign(static_cast<size_t>(w) * 10 * 4, 255);
    std::string path = std::string(EVERYFIX_TEST_TMP) + "/" + name;
    EXPECT_TRUE(ef::savePng(img, path));
    return path;
  };
  ui->nextLevelsImgs = {picture("preview0.png", 10), picture("preview1.png", 11)};
  auto& gm = GameManager::Instance();
  gm.isSimpleLevelSelection = true;
  ef::Prefs::setFloat(keys::kMinTime, 12.5f);
  struct Case {
    int level;
    int width;
  };
  // Two previews, 10 and 11 pixels wide. Level 0 is followed by level 1, so the second shows;
  // after levels 1 and 7 the next index, 2 or 8, is past the list and the first shows.
  for (Case c : {Case{0, 11}, Case{1, 10}, Case{7, 10}}) {
    ef::Prefs::setInt(keys::kLevelNumber, c.level);
    ef::Object* btn = e.scene().createRect("next", nullptr);
    auto* img = btn->addComponent<ef::Image>();
    auto* next = btn->addComponent<NextLevelButton>();
    // Assigned before the frame in which the button fills its picture.
    next->myImg = img;
    e.frame(kFrame);
    ASSERT_TRUE(img->sprite) << c.level;
    EXPECT_EQ(img->sprite->rect.w, c.width) << c.level;
    EXPECT_FLOAT_EQ(next->minTime, 12.5f);
  }
}
