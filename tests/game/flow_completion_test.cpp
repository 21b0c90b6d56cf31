// The completion sequence: its timeline, the progress it stores, the rate dialogue places, the
// loading-panel rule for the first moves, replays from the selection and the end of the sequence.
#include "flow_fixture.h"

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "engine/camera.h"
#include "engine/particles.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {
struct Completion : FlowFixture {
  ef::Ref<LevelManager> before;
  void win() {
    before = lm();
    ASSERT_NE(level(), nullptr);
    level()->markCleared();
  }
  bool reloaded() const { return before.expired() && LevelManager::instance; }
};
}  // namespace

TEST_F(Completion, ThumbsUpAtOneAndAHalfSecondsNextLevelAtThree) {
  enterFromMenu();
  ASSERT_TRUE(active("**/" + LevelCatalogue::mainSequence()[0]));  // the frontier level is on show
  const int coins = gm().GetCoinsValue();
  win();
  EXPECT_EQ(LevelOutcome::completions, 1);
  frames(95);  // 1.484 s
  EXPECT_FALSE(active("FlowCanvas/ThumbsUp"));
  EXPECT_FALSE(active("FlowCanvas/FadingLayer"));
  frames(1);  // 1.5 s
  EXPECT_TRUE(active("FlowCanvas/ThumbsUp"));
  EXPECT_TRUE(active("FlowCanvas/FadingLayer"));
  EXPECT_TRUE(active("FlowCanvas/ReplayBtn"));
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 0) << "nothing is saved before 3 s";
  frames(95);  // 2.984 s
  EXPECT_FALSE(reloaded());
  frames(1);  // 3 s: progress, reports, coins, and the scene reloads at the end of the frame
  EXPECT_TRUE(reloaded());
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::clearedLevelFlag(1)), 1);
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
  EXPECT_EQ(progressions("Level_1"), 2u) << "a start and a complete";
  EXPECT_EQ(designs("Level_1_Comp"), 1u);
  frames(1);
  EXPECT_EQ(lm()->curLevelNumber, 1);
  EXPECT_EQ(designs("Level_2_Start"), 1u);
}

TEST_F(Completion, ASuccessReportedTwiceRunsOneCompletion) {
  enterFromMenu();
  before = lm();
  level()->ShowLevelCompleteDialogue();
  seconds(1);
  level()->ShowLevelCompleteDialogue();  // straight to the manager, past the level's own latch
  EXPECT_TRUE(level()->isLevelCleared);
  seconds(2.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(designs("Level_1_Comp"), 1u);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::kFirst3Levels), 1);
}

TEST_F(Completion, RateDialogueOnceAtTheTenthAndTwentyEighthLevel) {
  struct Case {
    int frontier;
    const char* key;
  };
  for (const Case c : {Case{9, keys::kRateShowAtPlace1}, Case{27, keys::kRateShowAtPlace2}}) {
    SCOPED_TRACE(c.frontier);
    for (int visit = 0; visit < 2; ++visit) {
      ef::Prefs::setInt(keys::kLevelNumber, c.frontier);
      const int coins = gm().GetCoinsValue();
      enterFromMenu();
      win();
      seconds(3.5);
      if (visit == 0) {
        EXPECT_EQ(ef::Prefs::getInt(c.key), 1);
        EXPECT_FALSE(reloaded()) << "nothing moves on while the rate dialogue is open";
        EXPECT_EQ(level(), nullptr) << "the level object is gone";
        EXPECT_EQ(gm().GetCoinsValue(), coins + 25) << "the coins are saved with the progress";
        lm()->CloseRateUs();
        lm()->CloseRateUs();
        EXPECT_EQ(gm().GetCoinsValue(), coins + 25) << "granted once, moves on once";
        frames(1);
        EXPECT_TRUE(reloaded());
      } else {
        EXPECT_TRUE(reloaded()) << "the second time it moves on by itself";
      }
    }
  }
}

TEST_F(Completion, HavingRatedNeverAsks) {
  ef::Prefs::setInt(keys::kHasRated, 1);
  ef::Prefs::setInt(keys::kLevelNumber, 9);
  enterFromMenu();
  win();
  seconds(3.1);
  EXPECT_TRUE(reloaded());
  EXPECT_EQ(ef::Prefs::getInt(keys::kRateShowAtPlace1), 0);
}

TEST_F(Completion, FirstTwoMovesNeverUseTheLoadingPanel) {
  // Past the tenth level every move may use the panel; the pacing flag is up all along.
  ef::Prefs::setInt(keys::kLevelNumber, 12);
  for (int move = 1; move <= 3; ++move) {
    SCOPED_TRACE(move);
    enterFromMenu();
    pacingFlag(true);
    win();
    seconds(3);
    EXPECT_EQ(ef::Prefs::getInt(keys::kFirst3Levels), move);
    // The panel restarts the pacing timer; a direct load leaves the flag up.
    EXPECT_EQ(AdsTimer::CanShowAd(), move <= 2);
  }
}

TEST_F(Completion, EarlyLevelsUseThePanelOnlyAtTheirPlaces) {
  // Below ten, the panel may follow only the levels that bring the progress to 3, 5 or 6 and up.
  ef::Prefs::setInt(keys::kFirst3Levels, 5);
  for (int frontier : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(frontier);
    ef::Prefs::setInt(keys::kLevelNumber, frontier);
    enterFromMenu();
    pacingFlag(true);
    win();
    seconds(3);
    const int L = frontier + 1;
    const bool panel = L == 3 || L == 5 || L >= 6;
    EXPECT_EQ(AdsTimer::CanShowAd(), !panel) << "the panel restarts the pacing timer";
  }
}

TEST_F(Completion, ReplayFromTheSelectionKeepsTheFrontierAndPlaysTheNextOne) {
  ef::Prefs::setInt(keys::kLevelNumber, 7);
  enterSelected(3, true);
  EXPECT_EQ(lm()->curLevelNumber, 3);
  win();
  seconds(3);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 7);
  EXPECT_EQ(gm().selectedLevel, 4);
  frames(1);
  EXPECT_EQ(lm()->curLevelNumber, 4);
}

TEST_F(Completion, AfterTheLastMainLevelTheSelectionFollowsWithItsCoins) {
  ef::Prefs::setInt(keys::kLevelNumber, 55);
  enterFromMenu();
  const int coins = gm().GetCoinsValue();
  win();
  seconds(3);
  EXPECT_EQ(engine->scene().name(), "LevelSelection");
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
}

TEST_F(Completion, TheLastLevelOfAnExtraSetReturnsToTheSelection) {
  gm().isBundleLevelMode = true;
  gm().bundleNumber = 1;
  for (int l : {3, 4}) {
    gm().bundleLevelNumber = l;
    enter();
    win();
    seconds(3);
    EXPECT_EQ(progressions("VIP_Bundle_2_" + std::to_string(l + 1)), 2u);
    EXPECT_EQ(gm().bundleLevelNumber, l + 1);
    EXPECT_EQ(engine->scene().name(), l == 4 ? "LevelSelection" : "Levels");
  }
}

// The confetti of a completion flies over the level and its thumbs-up, but under the interface:
// the rate dialogue and the loading panel that can follow it are never sprinkled over.
TEST_F(Completion, TheConfettiFliesUnderTheDialoguesAndTheLoadingPanel) {
  enterFromMenu();
  ef::Object* confetti = find("LevelCompleteParticles");
  ef::Object* ui = find("Canvas");
  ef::Object* flow = find("FlowCanvas");
  ASSERT_TRUE(confetti && ui && flow);
  ASSERT_NE(find("Canvas/dialogues"), nullptr);
  ASSERT_NE(find("Canvas/LoadingPanel"), nullptr);
  const int order = confetti->getComponent<ef::ParticleSystem>()->settings().sortingOrder;
  EXPECT_LT(order, ui->getComponent<ef::Canvas>()->sortingOrder);
  EXPECT_GT(order, flow->getComponent<ef::Canvas>()->sortingOrder);
}
