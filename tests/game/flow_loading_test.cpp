// Scene start of the gameplay scene: which level, fitting it, the start reports, the chapter
// announcement and its button, and places that hold no level.
#include "flow_fixture.h"

#include "core/level_catalogue.h"
#include "core/pref_keys.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {
// Enters the gameplay scene under different saved progress and GameManager modes, then checks what
// the scene start made of them. Each scene entry picks its level from state set beforehand, so
// preferences and mode fields are written first and the scene is entered afterwards. The results
// are then read from the level manager, the dialogues, the recorded analytics events and the
// preferences. The two helpers expose side effects of a chapter announcement: the muted listener
// and the open dialogue.
struct Loading : FlowFixture {
  float volume() { return engine->system<ef::AudioSystem>()->listenerVolume(); }
  bool chapterOpen() { return ui()->chapterDialogue->activeInHierarchy(); }
};
}  // namespace

TEST_F(Loading, PicksTheLevelByArrangementAndOrigin) {
  ef::Prefs::setInt(keys::kLevelNumber, 7);
  struct Case {
    bool simple, fromSelection;
    int selected, expected;
  };
  // Only the simple arrangement entered without the selection takes the saved 7. The other cases
  // take selectedLevel, so scenario play gets 5 whichever way it was entered.
  for (const Case c : {Case{true, false, 3, 7}, Case{true, true, 3, 3}, Case{false, false, 5, 5}, Case{false, true, 5, 5}}) {
    gm().isSimpleLevelSelection = c.simple;
    gm().camefromLevelSelection = c.fromSelection;
    gm().selectedLevel = c.selected;
    enter();
    EXPECT_EQ(lm()->curLevelNumber, c.expected);
    // The top bar counts from 1 for the player.
    if (ui()->levelNumberText) {
      EXPECT_EQ(ui()->levelNumberText->text, std::to_string(c.expected + 1));
    }
  }
}

TEST_F(Loading, FitsTheLevelIntoTheLevelRectangleWithItsManager) {
  enterFromMenu();
  ef::Object* o = lm()->curLevel;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->parent(), lm()->levelParent);
  // The reference rectangle is the manager's own, although the level hangs under levelParent.
  const ef::RectData& want = *lm()->rectTransform->rectData();
  EXPECT_EQ(o->rectData()->anchorMin, want.anchorMin);
  EXPECT_EQ(o->rectData()->anchorMax, want.anchorMax);
  EXPECT_EQ(o->sizeDelta(), want.sizeDelta);
  EXPECT_EQ(o->anchoredPosition(), want.anchoredPosition);
  EXPECT_EQ(level()->_levelManager, lm());
  EXPECT_FALSE(level()->hintSp.empty());
  EXPECT_NE(lm()->hintPng->sprite, nullptr) << "the hint screen shows the level's picture";
}

TEST_F(Loading, StartIsReportedPerArrangement) {
  enterSelected(4, true);
  // Reports count levels from 1, so place 4 is Level_5. The simple arrangement sends a progression
  // and a design event, scenario play only a design event ending in _Open.
  EXPECT_EQ(progressions("Level_5"), 1u);
  EXPECT_EQ(designs("Level_5_Start"), 1u);
  rec().clear();
  enterSelected(4, false);
  EXPECT_EQ(progressions("Level_5"), 0u);
  EXPECT_EQ(designs("Level_5_Start_Open"), 1u);
  rec().clear();
  gm().isBundleLevelMode = true;
  gm().bundleNumber = 2;
  gm().bundleLevelNumber = 1;
  enter();
  // Set and level are both stored from 0, so set 2, level 1 is reported as 3_2.
  EXPECT_EQ(progressions("VIP_Bundle_3_2"), 1u);
  EXPECT_EQ(designs("VIP_Bundle_3_2_Start"), 1u);
}

TEST_F(Loading, PlacesWithoutALevelSendThePlayerToTheSelection) {
  struct Case {
    bool bundle;
    int set, index;
  };
  // Places count from 0, so kMainCount is one past the last. The others are a negative place,
  // level 5 of set 0 and a set number of 7.
  for (const Case c : {Case{false, 0, LevelCatalogue::kMainCount}, Case{false, 0, -1}, Case{true, 0, 5}, Case{true, 7, 0}}) {
    SCOPED_TRACE(c.index);
    gm().isBundleLevelMode = c.bundle;
    gm().bundleNumber = c.set;
    gm().bundleLevelNumber = c.index;
    gm().selectedLevel = c.index;
    // With the simple arrangement on, the main cases could fall back to saved progress instead of
    // the index under test.
    gm().isSimpleLevelSelection = false;
    enter();
    EXPECT_EQ(engine->scene().name(), "LevelSelection");
    EXPECT_EQ(rec().count(EventKind::Design), 0u) << "no start is reported";
  }
}

TEST_F(Loading, ChapterDialogueOpensOnceAtTheFrontierAndSilencesTheGame) {
  ef::Prefs::setInt(keys::kLevelNumber, 20);
  enterFromMenu();
  EXPECT_TRUE(chapterOpen());
  EXPECT_EQ(volume(), 0.0f);
  // 100 is the stored value of a pending notice. The key for 20 remembers that this chapter was
  // announced, and both survive into the second entry below.
  EXPECT_EQ(ef::Prefs::getInt(keys::kShowNotification), 100);
  EXPECT_EQ(ef::Prefs::getInt(keys::showNotificationFor(20)), 1);
  EXPECT_TRUE(lm()->NotificationButton->activeSelf());
  seconds(1);
  EXPECT_EQ(volume(), 0.0f) << "silent until a dialogue closes";
  ui()->CLOSE_DIALOGUE();
  // No frame runs after the close, so the handler itself must restore the volume.
  EXPECT_EQ(volume(), 1.0f);

  enterFromMenu();  // the same level again
  EXPECT_FALSE(chapterOpen());
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_TRUE(lm()->NotificationButton->activeSelf()) << "the chapter button stays while pending";
}

TEST_F(Loading, ChapterIsAnnouncedOnlyForTheFrontierAtMultiplesOfTen) {
  struct Case {
    int frontier, selected;
    bool fromSelection, announced;
  };
  // 30 and 10 are announced. 20 is a multiple of ten but lies behind the frontier 25, 21 is no
  // multiple, and 0 is left out although it divides by ten.
  for (const Case c : {Case{30, 30, false, true}, Case{25, 20, true, false}, Case{21, 21, false, false},
                       Case{0, 0, false, false}, Case{10, 10, false, true}}) {
    SCOPED_TRACE(c.frontier);
    // Clears notices stored by the previous case. It must come before the frontier is written,
    // which it would also delete.
    ef::Prefs::deleteAll();
    ef::Prefs::setInt(keys::kLevelNumber, c.frontier);
    gm().isSimpleLevelSelection = true;
    gm().camefromLevelSelection = c.fromSelection;
    gm().selectedLevel = c.selected;
    enter();
    EXPECT_EQ(chapterOpen(), c.announced);
    // The gameplay scene reads an absent notice as pending, so from 20 on the button shows.
    EXPECT_EQ(lm()->NotificationButton->activeSelf(), c.frontier >= 20);
  }
}

TEST_F(Loading, ChapterButtonReportsAndLeavesForTheScenarioSelection) {
  ef::Prefs::setInt(keys::kLevelNumber, 23);
  // 23 is no multiple of ten, so entering announces nothing and the pending notice is stored by
  // hand.
  ef::Prefs::setInt(keys::kShowNotification, 100);
  enterFromMenu();
  ASSERT_TRUE(lm()->NotificationButton->activeSelf());
  lm()->OnNotification();
  frames(1);
  EXPECT_EQ(engine->scene().name(), "O_LevelSelection");
  EXPECT_EQ(designs("Level_24_InGame_Chapter_Open"), 1u);
}

TEST_F(Loading, HintButtonOnlyInTheSimpleArrangement) {
  ef::Scene& s = engine->scene();
  for (bool simple : {true, false}) {
    gm().isSimpleLevelSelection = simple;
    // The batch holds back waking until endBatch, so the manager finds hintButton already
    // assigned. Without it the manager would wake before the button is set.
    s.beginBatch();
    ef::Object* btn = s.create("hintButton");
    auto* m = s.create("Manager")->addComponent<LevelManager>();
    m->hintButton = btn;
    s.endBatch();  // the manager wakes here
    EXPECT_EQ(btn->activeSelf(), simple);
    // Removed at once so that the next pass does not wake a second manager beside this one.
    s.destroyImmediate(m->gameObject());
  }
}
