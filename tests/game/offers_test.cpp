// The reward offers on the real gameplay scene: skipping in the main sequence and in an extra
// set, triple coins, the bonus level, the chapter videos and the chapter-two button, and offers
// that run where no level manager or video service is.
#include <gtest/gtest.h>

#include "flow_fixture.h"

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "ui/level_selection_chapters.h"
#include "ui/offers.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

// The tests call the reward callbacks directly, so no video has to play, and then compare the
// stored prefs, the game manager's fields and the name of the loaded scene.
struct RewardOffers : FlowFixture {
  // Runs the frames before reading the name, so that a scene change asked for by the offer just
  // called has had time to happen.
  std::string sceneAfterFrames(int n = 2) {
    frames(n);
    return engine->scene().name();
  }
  /// A chapter card with its video offer in a scene of its own.
  struct Card {
    Chapter* chapter;
    RewChapterLock* offer;
  };
  // Replaces the current scene, so the returned pointers belong to "Cards" and last only until the
  // next load. Tests set the level number and the simple-selection flag before calling this,
  // because the card takes its state from them when it wakes.
  Card chapterCard(int n) {
    engine->registerScene("Cards", [](ef::Scene& s) { s.createRect("Canvas", nullptr, {1080, 1920}); });
    engine->loadSceneNow("Cards");
    ef::Scene& s = engine->scene();
    ef::Object* o = s.createRect("Chapter" + std::to_string(n), s.find("Canvas"));
    // Kept inactive until the number, signs and level list are filled in; otherwise the components
    // would wake with null fields.
    o->setActive(false);
    auto* c = o->addComponent<Chapter>();
    c->ChaperterNumber = n;
    c->lockSign = s.createRect("lock", o);
    c->rewardedVideoSign = s.createRect("video", o);
    c->OpenLevelsOnUnlock = {s.createRect("levels", s.find("Canvas"))};
    auto* offer = o->addComponent<RewChapterLock>();
    o->setActive(true);
    return {c, offer};
  }
};

}  // namespace

TEST_F(RewardOffers, SkippingInTheMainSequenceClearsTheLevelAndLoadsTheNextThroughThePanel) {
  ef::Prefs::setInt(keys::kLevelNumber, 3);
  enterSelected(3, true);
  ASSERT_NE(ui(), nullptr);
  ui()->OnClickSkipBtn();
  EXPECT_EQ(designs("SkipLevel"), 1u);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 4);
  EXPECT_EQ(gm().selectedLevel, 4);
  EXPECT_EQ(ef::Prefs::getInt(keys::movedOnLevelFlag(4)), 1);
  ASSERT_NE(ui()->LoadingPanel, nullptr);
  EXPECT_TRUE(ui()->LoadingPanel->activeInHierarchy());
  // Progress is stored at once, but the run is replaced only about three seconds later: at 2.9 s
  // the old level is still there, at 3.1 s level 4 has loaded.
  seconds(2.9);
  EXPECT_NE(lm()->curLevelNumber, 4);  // still the old run behind the panel
  seconds(0.2);
  addUiIfMissing();
  frames(1);
  ASSERT_NE(lm(), nullptr);
  EXPECT_EQ(lm()->curLevelNumber, 4);
}

TEST_F(RewardOffers, SkippingInAnExtraSetMovesOnInsideTheSetAndLeavesAfterItsLast) {
  // Bundle positions count from zero, so the last one is the size minus one.
  const int last = static_cast<int>(LevelCatalogue::bundle(1).size()) - 1;
  struct Case {
    int at;
    const char* after;
  };
  // From 0 the skip goes to 1, and from last - 1 to last, both still inside the set. From last the
  // position becomes the set's size, past its end, so the selection opens instead.
  for (const Case c : {Case{0, "Levels"}, Case{last - 1, "Levels"}, Case{last, "LevelSelection"}}) {
    gm().isBundleLevelMode = true;
    gm().bundleNumber = 1;
    gm().bundleLevelNumber = c.at;
    ef::Prefs::setInt(keys::kLevelNumber, 9);
    enter();
    RewSkipLevel::Skip(nullptr);
    EXPECT_EQ(gm().bundleLevelNumber, c.at + 1);
    EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 9);  // the main progress stays
    EXPECT_EQ(sceneAfterFrames(1), c.after) << "skip at " << c.at;
  }
}

TEST_F(RewardOffers, TripleCoinsReportsAndTheBonusLevelMovesOn) {
  enterSelected(2, true);
  const int coins = gm().GetCoinsValue();
  RewX3Coins::VideoWatches();
  EXPECT_EQ(designs("3XCoins"), 1u);
  EXPECT_EQ(gm().GetCoinsValue(), coins);  // nothing beyond the normal coins
  EXPECT_EQ(sceneAfterFrames(), "Levels");
  EXPECT_EQ(lm()->curLevelNumber, 2);  // and no move on by itself

  // A known amount set by hand makes the bonus visible: the balance must rise by exactly 25 over
  // the value read at the start, which the triple-coins call left unchanged.
  lm()->coinsToGrant = 25;
  RewBonusLevel::VideoWatches();
  EXPECT_FALSE(lm()->hasToShowIntAd);
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
}

TEST_F(RewardOffers, OffersWithoutALevelManagerOrAVideoDoNothing) {
  engine->registerScene("Empty", [](ef::Scene& s) { s.create("nothing"); });
  engine->loadSceneNow("Empty");
  // Proves that leaving the gameplay scene cleared the static pointer; without that the calls
  // below would not exercise the null case.
  ASSERT_EQ(LevelManager::instance, nullptr);
  RewX3Coins::VideoWatches();
  RewBonusLevel::VideoWatches();
  RewBonusLevel::Lose();
  RewX3Coins::callRewarded();
  RewBonusLevel::WatchRewardedVideo();
  EXPECT_EQ(sceneAfterFrames(), "Empty");

  // With progress at 30 the third chapter counts as reached but is still locked, so callRewarded
  // takes the video path instead of starting a level.
  ef::Prefs::setInt(keys::kLevelNumber, 30);
  gm().isSimpleLevelSelection = true;
  Card k = chapterCard(3);
  k.offer->callRewarded();  // no video service here: nothing is granted
  EXPECT_EQ(ef::Prefs::getInt(keys::kChapNumber), 0);
  EXPECT_EQ(sceneAfterFrames(), "Cards");
}

// Each video raises the stored count by one and unlocks the key with that number. On card 3 with a
// count of 0, the first video opens key 1, and only the third opens key 3, which hides the card
// and shows its levels.
TEST_F(RewardOffers, AChapterVideoOpensTheKeyOfTheVideoCountNotOfTheCard) {
  ef::Prefs::setInt(keys::kLevelNumber, 30);
  gm().isSimpleLevelSelection = true;
  Card k = chapterCard(3);
  ASSERT_TRUE(k.chapter->rewardedVideoSign->activeSelf());
  k.offer->VideoWatches();
  EXPECT_EQ(ef::Prefs::getInt(keys::kChapNumber), 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::chapterUnlocked(1)), 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::chapterUnlocked(3)), 0);
  EXPECT_EQ(k.offer->maxChapNumber, 1);
  // The event name carries the card's number, 3, although the count is only 1 here.
  EXPECT_EQ(designs("RewChapter3"), 1u);
  EXPECT_EQ(rec().count(EventKind::GameData), 1u);
  EXPECT_TRUE(k.chapter->gameObject()->activeSelf());  // still waiting for its own video
  EXPECT_TRUE(k.chapter->rewardedVideoSign->activeSelf());

  k.offer->VideoWatches();
  k.offer->VideoWatches();  // the third chapter video opens key 3
  EXPECT_EQ(ef::Prefs::getInt(keys::chapterUnlocked(3)), 1);
  EXPECT_FALSE(k.chapter->gameObject()->activeSelf());
  EXPECT_EQ(ef::Prefs::getInt("Chapter3"), 1);
  EXPECT_TRUE(k.chapter->OpenLevelsOnUnlock[0]->activeSelf());
}

// Both cases skip the video: at progress 5 chapter 3 is not reached yet, and at 40 its key is
// already set. The level started must be the stored progress, not the 44 left in selectedLevel.
TEST_F(RewardOffers, ACardNotReachedOrAlreadyOpenPlaysTheCurrentMainLevel) {
  for (bool open : {false, true}) {
    ef::Prefs::setInt(keys::kLevelNumber, open ? 40 : 5);
    ef::Prefs::setInt("Chapter3", open ? 1 : 0);
    gm().isSimpleLevelSelection = true;
    gm().camefromLevelSelection = true;  // an earlier choice in a selection must not win
    gm().selectedLevel = 44;
    Card k = chapterCard(3);
    // Cleared after the card is built, so the check after the call shows that callRewarded turns
    // the flag on itself.
    if (open) gm().isSimpleLevelSelection = false;
    k.offer->callRewarded();
    EXPECT_TRUE(gm().isSimpleLevelSelection);
    EXPECT_EQ(sceneAfterFrames(1), "Levels");
    addUiIfMissing();
    frames(1);
    ASSERT_NE(lm(), nullptr);
    EXPECT_EQ(lm()->curLevelNumber, open ? 40 : 5);
  }
}

TEST_F(RewardOffers, TheChapterTwoButtonAlwaysOffersItsVideoThenOpensTheChapters) {
  engine->registerScene("O_LevelSelection", [](ef::Scene& s) { s.create("chapters"); });
  enterSelected(1, true);
  ef::Object* btn = engine->scene().createRect("chapterTwo", nullptr);
  btn->setActive(false);
  auto* offer = btn->addComponent<RewEndlessChapter>();
  offer->AdIcon = engine->scene().createRect("badge", btn);
  // The badge starts hidden, so finding it active later proves that waking the button showed it.
  offer->AdIcon->setActive(false);
  btn->setActive(true);
  EXPECT_TRUE(offer->AdIcon->activeSelf());
  EXPECT_FALSE(offer->isUnlockedFully);
  EXPECT_EQ(offer->maxChapNumber, 1);  // "chapNumber" read with 1 when absent
  // Changed after the button cached 1. The result of 3 shows that VideoWatches starts from the
  // stored count, since adding to the cached value would give 2.
  ef::Prefs::setInt(keys::kChapNumber, 2);
  offer->VideoWatches();
  EXPECT_EQ(ef::Prefs::getInt(keys::kChapNumber), 3);
  EXPECT_EQ(ef::Prefs::getInt(keys::chapterUnlocked(3)), 1);
  EXPECT_EQ(designs("RewChapter3"), 1u);
  EXPECT_EQ(sceneAfterFrames(1), "O_LevelSelection");
}
