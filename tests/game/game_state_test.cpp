// Game-wide state: defaults of a fresh installation, coins, progress in both arrangements, the
// restart-pacing timer.
#include <gtest/gtest.h>

#include "core/ads_timer.h"
#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/store.h"

using namespace everyfix;

namespace {
// Checks GameManager and the pacing timer apart from the gameplay scene, over an in-memory
// preference store. The store is declared before the scope that installs it, so it outlives that
// scope. GameManager is shared between tests, so it is reset before and after each one, both times
// while the in-memory store is still installed.
struct GameState : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  GameState() { GameManager::ResetForNewRun(); }
  ~GameState() override { GameManager::ResetForNewRun(); }
};
}  // namespace

TEST_F(GameState, FreshInstallationDefaults) {
  auto& gm = GameManager::Instance();
  EXPECT_EQ(gm.GetCoinsValue(), 250);
  // Makes GetLevelNumber read the saved progress rather than selectedLevel.
  gm.isSimpleLevelSelection = true;
  EXPECT_EQ(gm.GetLevelNumber(), 0);
  EXPECT_TRUE(gm.CanPlaySounds());
  EXPECT_EQ(ef::Prefs::getInt(keys::kHintValue), 0);
}

TEST_F(GameState, CoinsNotifyTheInterface) {
  auto& gm = GameManager::Instance();
  int added = 0, taken = 0;
  gm.CoinsAdded.subscribe([&] { ++added; });
  gm.CoinsSubtracted.subscribe([&] { ++taken; });
  gm.AddCoins(25);
  gm.SubtractCoins(100);
  // 250 to start with, plus 25, minus 100.
  EXPECT_EQ(gm.GetCoinsValue(), 175);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(taken, 1);
}

TEST_F(GameState, ProgressFollowsTheArrangement) {
  auto& gm = GameManager::Instance();
  ef::Prefs::setInt(keys::kLevelNumber, 7);
  gm.isSimpleLevelSelection = true;
  EXPECT_EQ(gm.GetLevelNumber(), 7);
  gm.LevelCleared();
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 8);
  gm.isSimpleLevelSelection = false;  // scenario play ignores the saved frontier
  gm.selectedLevel = 3;
  // The saved number is 8 by now, yet the selected 3 is returned.
  EXPECT_EQ(gm.GetLevelNumber(), 3);
}

TEST_F(GameState, PacingTimerRaisesItsFlagAfterThePeriodAndStopsWhenPaused) {
  ef::Engine e;
  auto* t = e.scene().create("AdsTimer")->addComponent<AdsTimer>();
  ASSERT_EQ(AdsTimer::instance, t);
  t->timeLeft = 2;
  e.run(1.0);
  // At time scale 0 the 5 seconds do not count, so only 1 of the 2 seconds has passed. The 1.1
  // seconds after resuming bring it to 2.1 and raise the flag.
  e.clock().setTimeScale(0);
  e.run(5.0);
  EXPECT_FALSE(t->canShowAd);
  e.clock().setTimeScale(1);
  e.run(1.1);
  EXPECT_TRUE(t->canShowAd);
  t->ResetTimer();
  EXPECT_FALSE(AdsTimer::CanShowAd());
  // A second copy goes away and the first stays the instance.
  e.scene().create("AdsTimer")->addComponent<AdsTimer>();
  e.frame(1.0 / 60);
  EXPECT_EQ(AdsTimer::instance, t);
  EXPECT_EQ(e.scene().findComponents<AdsTimer>().size(), 1u);
}
