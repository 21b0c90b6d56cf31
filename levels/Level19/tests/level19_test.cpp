// The wood chopping level, tapped with a real finger in the gameplay scene: the axe answers taps
// on the level only (not the top bar, the hint button, an open dialogue, nor a paused game); only
// a swinging blade on a log counts; the eighth split clears once; in scenario play a split log
// comes back whole, a resting blade does not cut it, and the pacing flag restarts the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "interface_level_fixture.h"
#include "random_taps.h"
#include "levels/Level19/Level19.h"
#include "levels/Level19/Level19Axe.h"
#include "levels/Level19/Level19WoodLog.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct WoodChopping : everyfix::testing::InterfaceLevelFixture {
  Level19* enter(bool simple) {
    auto* l = enterLevel<Level19>("Level19", simple);
    if (!l) return nullptr;
    pacingFlag(false);
    frames(2);
    return l;
  }
  Level19* lvl() { return dynamic_cast<Level19*>(level()); }
  ef::Object& axe() { return *lvl()->axe; }
  Level19WoodLog* log(int n) {
    ef::Object* o = lvl()->object().find("Room/Logs/Log" + std::to_string(n));
    return o ? o->getComponent<Level19WoodLog>() : nullptr;
  }
  /// Taps the middle of log `n` and lets the chop play out.
  void chop(int n) {
    tap(log(n)->object().path());
    seconds(0.4);
  }
  int swings(uint64_t mark) { return sounds().count("axe-woosh-1", mark) + sounds().count("axe-woosh-2", mark); }
  int splitCount() {
    int n = 0;
    for (int i = 1; i <= 8; ++i) n += log(i)->burst() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(WoodChopping, TheAxeAnswersTapsOnTheLevelButNotOnTheInterfaceNorWhilePaused) {
  const struct {
    const char* what;
    const char* button;  // pressed first, if any (its release opens whatever it opens)
    bool ours;           // does the next tap on a log swing the axe
  } cases[] = {
      {"a log", nullptr, true},
      {"the pause button", "**/pauseBtn", false},
      {"the hint button", "**/hintBtn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(enter(true), nullptr);
    const Vec2 rest = axe().position();
    const uint64_t mark = sounds().mark();
    if (c.button) {
      ef::Object* b = find(c.button);
      ASSERT_NE(b, nullptr);
      tapAt(pointOf(*b));
      seconds(0.5);
      EXPECT_EQ(swings(mark), 0);
      EXPECT_NEAR((axe().position() - rest).length(), 0, 1e-4f) << "a tap on the interface moved the axe";
      EXPECT_EQ(splitCount(), 0);
    } else {
      chop(3);
      EXPECT_EQ(swings(mark), 1);
      EXPECT_TRUE(log(3)->burst());
      EXPECT_EQ(lvl()->counter, 1);
    }
  }
  // Paused: the dialogue's backdrop over the logs, and the game stands still under it.
  ASSERT_NE(enter(true), nullptr);
  ui()->OpenPauseDialogue();
  frames(1);
  const Vec2 rest = axe().position();
  const uint64_t mark = sounds().mark();
  tap(log(2)->object().path());
  frames(10);
  EXPECT_EQ(swings(mark), 0);
  EXPECT_NEAR((axe().position() - rest).length(), 0, 1e-4f);
  // Even with the dialogue hidden, a stopped game takes no tap. (The tap on the dialogue's
  // backdrop may have let the game go on: pause it again.)
  ui()->OpenPauseDialogue();
  frames(1);
  ui()->pausePanel->setActive(false);
  ASSERT_EQ(engine->clock().timeScale(), 0.0f);
  tap(log(2)->object().path());
  frames(10);
  EXPECT_EQ(swings(mark), 0);
  ui()->OnClickContinue_PauseD();
  chop(2);
  EXPECT_EQ(swings(mark), 1);
  EXPECT_TRUE(log(2)->burst());
}

TEST_F(WoodChopping, ATapAnywhereMovesTheAxeButOnlyTheBladeOnALogSplitsIt) {
  ASSERT_NE(enter(true), nullptr);
  auto* a = axe().getComponent<Level19Axe>();
  // Open grass between the rows: the axe comes down there and splits nothing.
  const Vec2 grass{540, 1200};
  tapAt(grass);
  seconds(0.4);
  const ef::Camera* cam = ef::Camera::main();
  const Vec2 world = cam->screenToWorld(ef::screenToImage(grass));
  EXPECT_NEAR((axe().position() - (world + a->offset)).length(), 0, 1e-3f) << "the grip is at the finger plus offset";
  EXPECT_EQ(splitCount(), 0);
  EXPECT_EQ(lvl()->counter, 0);
  // A log: split once, its shadow gone, its box off; a second chop on it counts nothing.
  chop(6);
  EXPECT_TRUE(log(6)->burst());
  EXPECT_FALSE(log(6)->shadow->activeSelf());
  EXPECT_FALSE(log(6)->object().getComponent<ef::BoxCollider>()->enabled());
  EXPECT_TRUE(log(6)->object().find("LeftHalf")->activeSelf());
  chop(6);
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(splitCount(), 1);
}

TEST_F(WoodChopping, TheEighthSplitClearsOnceAndTheAxeRestsAfterIt) {
  ASSERT_NE(enter(true), nullptr);
  for (int i = 1; i <= 7; ++i) chop(i);
  EXPECT_FALSE(lvl()->isLevelCleared);
  chop(8);
  EXPECT_EQ(lvl()->counter, 8);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(axe().getComponent<Level19Axe>()->is_dragable);
  // Taps after the clear: the axe stays, nothing counts, nothing ends again.
  const Vec2 rest = axe().position();
  const uint64_t mark = sounds().mark();
  for (int i = 1; i <= 4; ++i) tap(log(i)->object().path());
  seconds(1);
  EXPECT_EQ(swings(mark), 0);
  EXPECT_NEAR((axe().position() - rest).length(), 0, 1e-4f);
  EXPECT_EQ(lvl()->counter, 8);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(WoodChopping, InScenarioPlayASplitLogComesBackWholeAndTheRestingBladeLeavesItBe) {
  ASSERT_NE(enter(false), nullptr);
  const size_t objects = engine->scene().objectCount();
  chop(5);
  ASSERT_TRUE(log(5)->burst());
  const uint64_t old = log(5)->object().id();
  const Vec2 at = log(5)->object().position();
  // The blade rests where it struck, inside the log's place, when the fresh log comes back.
  seconds(2.0);
  Level19WoodLog* fresh = nullptr;
  for (ef::Object* o : lvl()->object().find("Room/Logs")->children())
    if (o->id() != old && (o->position() - at).length() < 1e-4f) fresh = o->getComponent<Level19WoodLog>();
  ASSERT_NE(fresh, nullptr) << "a fresh log where the split one stood";
  EXPECT_EQ(fresh->object().name(), "Log5");
  EXPECT_EQ(fresh->_script, lvl());
  EXPECT_TRUE(fresh->shadow->activeSelf());
  EXPECT_TRUE(fresh->object().getComponent<ef::BoxCollider>()->enabled());
  seconds(0.3);
  EXPECT_FALSE(fresh->burst()) << "the resting blade cut the fresh log";
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(engine->scene().objectCount(), objects) << "the split log is gone";
  // And the fresh log splits like the first.
  tapAt(pointOf(fresh->object()));
  seconds(0.4);
  EXPECT_TRUE(fresh->burst());
  EXPECT_EQ(lvl()->counter, 2);
  EXPECT_FALSE(lvl()->isLevelCleared) << "chopping never ends in scenario play";
}

TEST_F(WoodChopping, WithThePacingFlagUpTheNextLogToComeBackRestartsTheLevel) {
  ASSERT_NE(enter(false), nullptr);
  for (int i = 1; i <= 8; ++i) chop(i);
  EXPECT_FALSE(lvl()->isLevelCleared);
  seconds(2.5);
  EXPECT_EQ(lvl()->counter, 8) << "eight logs back, the level goes on";
  chop(1);
  pacingFlag(true);
  const uint64_t was = lvl()->object().id();
  seconds(2.0);
  // Through the loading panel: the level is built afresh once the panel has filled.
  seconds(3.5);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_NE(lvl()->object().id(), was);
  EXPECT_EQ(lvl()->counter, 0);
  EXPECT_EQ(designs(designReport(1)), 2u);
}

TEST_F(WoodChopping, EverySoundHonoursTheSoundSetting) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    ASSERT_NE(enter(true), nullptr);
    EXPECT_EQ(sounds().count("yard", mark), on ? 1 : 0);
    chop(1);
    chop(2);
    EXPECT_EQ(swings(mark), on ? 2 : 0);
    EXPECT_EQ(sounds().count("axe-strike", mark), on ? 2 : 0);
  }
}

TEST_F(WoodChopping, FiveMinutesOfRandomTapsLeaveNoGrowingPileOfObjects) {
  // Every split log is replaced by a fresh one and goes itself: the yard holds eight logs.
  ASSERT_NE(enter(false), nullptr);
  const uint64_t was = lvl()->object().id();
  const everyfix::testing::ObjectCountRun run = everyfix::testing::tapAtRandom(*this, 300, 19);
  EXPECT_EQ(lvl()->object().id(), was) << "the level ran on";
  EXPECT_LE(run.laterFloor, run.earlierPeak) << run.describe();
  EXPECT_GT(lvl()->counter, 20) << "the taps chopped logs";
}
