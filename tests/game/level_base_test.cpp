// The level base class: the design counter, the ending latch, restarts and the sound gate.
#include "flow_fixture.h"

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "presentation/vibration.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

struct LevelBase : FlowFixture {
  /// A bare level on an object of that name, outside any gameplay scene.
  Level* bare(const std::string& name) { return engine->scene().create(name)->addComponent<Level>(); }
};

}  // namespace

TEST_F(LevelBase, DesignCounterFollowsItsNextValueRule) {
  struct Case {
    int max;
    std::vector<int> returned;
  };
  const std::vector<Case> cases = {
      {3, {1, 2, 0, 1, 2}},  // three designs: 1, 2, 0, 1 ...
      {2, {1, 0, 1, 0}},
      {0, {1, 2, 3, 4}},     // counts up without bound
      {-1, {1, 0, 0}},       // returns the stored value and stores 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    ef::Prefs::deleteKey("Level9");
    Level* l = bare("Level9");
    for (int want : c.returned) EXPECT_EQ(l->GetRandomNumber(0, c.max), want);
  }
}

TEST_F(LevelBase, DesignCounterIsKeptPerRootObjectName) {
  Level* a = bare("LevelA");
  Level* b = bare("LevelB");
  EXPECT_EQ(a->GetRandomNumber(0, 3), 1);
  EXPECT_EQ(a->GetRandomNumber(0, 3), 2);
  EXPECT_EQ(b->GetRandomNumber(0, 3), 1);
  EXPECT_EQ(ef::Prefs::getInt("LevelA"), 0);
  EXPECT_EQ(ef::Prefs::getInt("LevelB"), 2);
}

TEST_F(LevelBase, NextDesignCyclesInsideTheDesignsAndReportsEachOne) {
  gm().selectedLevel = 6;
  struct Case {
    int saved;  // the counter as stored before the visit; -1: none yet
    int count;
    int shown;  // -1: none
  };
  for (const Case c : {Case{-1, 3, 1}, {2, 3, 2}, {0, 3, 0}, {7, 3, 0}, {-5, 3, 0}, {4, 0, -1}}) {
    SCOPED_TRACE(::testing::Message() << "saved " << c.saved << ", designs " << c.count);
    rec().clear();
    if (c.saved < -1 || c.saved >= 0) ef::Prefs::setInt("Designs", c.saved);
    else ef::Prefs::deleteKey("Designs");
    EXPECT_EQ(bare("Designs")->nextDesign(c.count), c.shown);
    EXPECT_EQ(rec().count(EventKind::Design, "level_7_reset_" + std::to_string(c.shown)), c.shown < 0 ? 0u : 1u);
    EXPECT_EQ(rec().count(EventKind::Design), c.shown < 0 ? 0u : 1u);
  }
}

TEST_F(LevelBase, ResetDesignEventNamesTheLevelForPeople) {
  gm().selectedLevel = 6;  // scenario arrangement: the level number is the selected level
  bare("L")->ResetDesignEvent(2);
  EXPECT_EQ(designs("level_7_reset_2"), 1u);
  EXPECT_EQ(rec().count(EventKind::GameData, "GameData"), 1u);
}

TEST_F(LevelBase, FirstEndingOfARunWins) {
  enterFromMenu();
  Level* l = level();
  EXPECT_TRUE(l->markCleared());
  EXPECT_FALSE(l->markCleared());
  EXPECT_FALSE(l->markFailed()) << "a loss after the win is ignored";
  EXPECT_TRUE(l->isLevelCleared);
  EXPECT_FALSE(l->isLevelFailed);
  seconds(1.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(LevelOutcome::failures, 0);
  EXPECT_FALSE(ui()->levelFailDialogue->activeInHierarchy());
}

TEST_F(LevelBase, TheTimedEndingRunsOnceInEitherArrangement) {
  struct Case {
    bool simple;
    double completedAt;  // seconds from the call to the success
  };
  for (const Case c : {Case{true, 0.5}, {false, 0}}) {
    SCOPED_TRACE(c.simple);
    LevelOutcome::reset();
    enterSelected(4, c.simple);
    pacingFlag(false);  // a restart reloads at once
    Level* l = level();
    MyVibrator::Play(VibrationType::rigid, true);
    EXPECT_TRUE(l->clearAfter(0.5f, 1.0f));
    EXPECT_FALSE(MyVibrator::instance->isVibContinued) << "any vibration stops";
    EXPECT_FALSE(l->clearAfter(0.5f, 1.0f));
    if (c.completedAt > 0) {
      seconds(0.45);
      EXPECT_FALSE(l->isLevelCleared);
      seconds(0.1);
    }
    EXPECT_TRUE(l->isLevelCleared);
    EXPECT_FALSE(l->clearAfter(0.5f, 1.0f));
    if (!c.simple) {
      // By the object's id: the restarted level may well be made at the freed one's address.
      const uint64_t before = l->object().id();
      seconds(0.9);
      ASSERT_NE(level(), nullptr);
      EXPECT_EQ(level()->object().id(), before) << "the restart comes a second after the success";
      seconds(0.2);
      ASSERT_NE(level(), nullptr);
      EXPECT_NE(level()->object().id(), before);
    }
    seconds(4);
    EXPECT_EQ(LevelOutcome::completions, 1);
  }
}

TEST_F(LevelBase, ScenarioSuccessIsCountedWithoutTheCompletionSequence) {
  enterSelected(4, false);
  EXPECT_TRUE(level()->markCleared());
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(lm()->levelCompleteCalled);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 0) << "nothing stored, nothing moves on";
}

TEST_F(LevelBase, EachFailureReportOpensTheFailDialogueOnceASecondLater) {
  enterFromMenu();
  level()->ShowLevelFailDialogue();
  seconds(0.5);
  level()->ShowLevelFailDialogue();
  EXPECT_TRUE(level()->isLevelFailed);
  seconds(0.484);
  EXPECT_FALSE(ui()->levelFailDialogue->activeInHierarchy());
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 0);
  seconds(0.032);  // 1 s after the first report
  EXPECT_TRUE(ui()->levelFailDialogue->activeInHierarchy());
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 1);
  ui()->CLOSE_DIALOGUE();
  seconds(0.6);  // the second report's own second
  EXPECT_TRUE(ui()->levelFailDialogue->activeInHierarchy());
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 2);
  EXPECT_EQ(LevelOutcome::failures, 2);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 0);
}

TEST_F(LevelBase, RestartWithThePacingFlagGoesThroughTheLoadingPanelAndClearsIt) {
  enterSelected(2, false);
  pacingFlag(true);
  ef::Ref<LevelManager> first(lm());
  level()->ResetLevelWithAd();
  level()->ResetLevelWithAd();  // a second restart during the panel must not reload at once
  EXPECT_FALSE(AdsTimer::CanShowAd());
  frames(1);
  EXPECT_FALSE(first.expired()) << "the panel takes 3 s";
  seconds(3);
  EXPECT_TRUE(first.expired() && lm());
  EXPECT_EQ(lm()->curLevelNumber, 2) << "the same level again";
  // Within the pacing period the next restart reloads at once.
  first = lm();
  level()->ResetLevelWithAd();
  frames(1);
  EXPECT_TRUE(first.expired() && lm());
}

TEST_F(LevelBase, RestartIsIgnoredWhileThePlayerLeaves) {
  enterSelected(2, false);
  LevelManager* first = lm();
  ui()->isClickHome = true;
  level()->ResetLevelWithAd();
  frames(2);
  EXPECT_EQ(lm(), first);
  EXPECT_EQ(engine->scene().name(), "Levels");
}

TEST_F(LevelBase, SoundsPlayOnlyWhenSwitchedOn) {
  enterSelected(LevelCatalogue::mainIndexOf("TestLevel"), true);  // its win sound sits idle on its root
  auto* src = level()->gameObject()->getComponent<ef::AudioSource>();
  ASSERT_NE(src, nullptr);
  ef::Prefs::setInt(keys::kSounds, 1);
  level()->playSound(src);
  EXPECT_FALSE(src->isPlaying());
  ef::Prefs::setInt(keys::kSounds, 0);
  level()->playSound(src);
  EXPECT_TRUE(src->isPlaying());
  level()->playSound(nullptr);  // absent sources are skipped
}
