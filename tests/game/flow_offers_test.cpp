// The handlers of the completion dialogues' offers and the home button of the completion screen.
#include "flow_fixture.h"

#include "core/pref_keys.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {
// Calls the offer handlers directly on a freshly entered level, without winning it first, and
// checks coins, pacing and when the scene moves on. at() enters the level and raises the pacing
// flag, then notes the coins and the current manager as the baseline. A reload destroys that
// manager, so the expired reference tells a new scene from the old one.
struct Offers : FlowFixture {
  int coins = 0;
  ef::Ref<LevelManager> first;
  void at(int frontier) {
    ef::Prefs::setInt(keys::kLevelNumber, frontier);
    ef::Prefs::setInt(keys::kFirst3Levels, 5);  // past the first moves: the panel may be used
    enterFromMenu();
    // With the flag up, a handler that respects pacing must wait behind the loading panel.
    pacingFlag(true);
    coins = gm().GetCoinsValue();
    first = lm();
  }
  bool movedOnAtOnce() {
    frames(1);
    // Both halves are needed: the old manager is gone and a new one exists, so leaving for a scene
    // without a manager does not count.
    return first.expired() && lm();
  }
};
}  // namespace

TEST_F(Offers, DecliningTripleCoinsPacesByLevelThenMovesOn) {
  for (int frontier : {4, 5, 6, 8, 12}) {
    SCOPED_TRACE(frontier);
    at(frontier);
    lm()->Lose3XCoinsOffer();
    // 4, 6 and 8 skip the panel, while 5 and 12 wait for it; the 25 coins come either way.
    const bool small = frontier == 4 || frontier == 6 || frontier == 8;
    EXPECT_EQ(lm()->hasToShowIntAd, !small);
    EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
    EXPECT_EQ(movedOnAtOnce(), small) << "otherwise through the loading panel";
  }
}

TEST_F(Offers, DecliningTripleCoinsOffersTheBonusLevelWhenTheSceneSaysSo) {
  at(12);
  lm()->hasToShowBonusLevel = true;
  lm()->Lose3XCoinsOffer();
  EXPECT_TRUE(ui()->levelcompleteDialogue->activeInHierarchy());
  EXPECT_EQ(gm().GetCoinsValue(), coins) << "no coins until the player moves on";
  EXPECT_FALSE(movedOnAtOnce());
}

TEST_F(Offers, BonusLevelHandlersMoveOnWithTheirCoins) {
  at(12);
  lm()->ClaimBonusLevel();
  EXPECT_FALSE(lm()->hasToShowIntAd);
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
  EXPECT_TRUE(movedOnAtOnce()) << "a claimed bonus never waits for the panel";

  // Entering again takes a new baseline, so the next 25 coins are counted apart from the first.
  at(12);
  ef::Prefs::setInt(keys::kChallengeLevelCounter, 3);
  lm()->LoseBonueLevelOffer();
  EXPECT_EQ(ef::Prefs::getInt(keys::kChallengeLevelCounter), 0);
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
  EXPECT_FALSE(movedOnAtOnce());
  seconds(3.1);
  EXPECT_TRUE(first.expired() && lm());
}

TEST_F(Offers, ClaimingTripleCoinsGrantsNothingMore) {
  at(12);
  lm()->Claim3XCoinsOffer();
  EXPECT_EQ(gm().GetCoinsValue(), coins);
  EXPECT_FALSE(movedOnAtOnce());
}

TEST_F(Offers, HomeGoesToTheSelectionThroughThePanel) {
  at(3);
  lm()->OnClickHome();
  // The two waits straddle the panel's 3 seconds: 2.9 is still before the change, 3.1 after it.
  seconds(2.9);
  EXPECT_EQ(engine->scene().name(), "Levels");
  EXPECT_TRUE(AdsTimer::CanShowAd()) << "no pacing restart";
  seconds(0.2);
  EXPECT_EQ(engine->scene().name(), "LevelSelection");
}
