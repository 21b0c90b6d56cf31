// The bottle opener, tapped with a real finger in the gameplay scene: a strike lasts a tenth of a
// second and takes no taps meanwhile; it opens the closed bottle under it, once; the tenth
// clears once and a strike under way then gives no input back; bottles past the belt's end and
// flying caps go; in scenario play the pacing flag restarts the level at the next opened bottle;
// the design report goes once a visit; taps on the interface are not the opener's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "interface_level_fixture.h"
#include "levels/Level24/Level24.h"
#include "levels/Level24/Level24Bottle.h"
#include "levels/Level24/Level24Opener.h"
#include "random_taps.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct BottleOpener : everyfix::testing::InterfaceLevelFixture {
  Level24* enter(bool simple) {
    auto* l = enterLevel<Level24>("Level24", simple);
    if (!l) return nullptr;
    pacingFlag(false);
    frames(2);
    return l;
  }
  Level24* lvl() { return dynamic_cast<Level24*>(level()); }
  Level24Opener& opener() { return *lvl()->object().find("Room/Opener")->getComponent<Level24Opener>(); }
  ef::Object& bottles() { return *lvl()->bottlesContainer; }
  bool struck() { return opener().lowerPart->activeSelf(); }
  bool triggerOn() { return opener().object().getComponent<ef::BoxCollider>()->enabled(); }
  /// A tap on the wall above the belt, away from everything.
  void strike() { tapAt({300, 1400}); }
  /// The bottle on the belt nearest the opener (x), or null.
  Level24Bottle* nearest() {
    Level24Bottle* best = nullptr;
    float d = 1e9f;
    for (ef::Object* o : bottles().children())
      if (auto* b = o->getComponent<Level24Bottle>())
        if (std::abs(o->position().x) < d) {
          d = std::abs(o->position().x);
          best = b;
        }
    return best;
  }
  /// Plays on until a closed bottle's neck stands right under the opener.
  Level24Bottle* waitForClosedUnder() {
    for (int i = 0; i < 64 * 3; ++i) {
      Level24Bottle* b = nearest();
      if (b && !b->isOpen && std::abs(b->object().position().x) < 0.05f) return b;
      frames(1);
    }
    return nullptr;
  }
  int bottleCount() {
    int n = 0;
    for (ef::Object* o : bottles().children()) n += o->getComponent<Level24Bottle>() ? 1 : 0;
    return n;
  }
  int pops(uint64_t mark) { return sounds().count("cap-pop-1", mark) + sounds().count("cap-pop-2", mark); }
};

}  // namespace

TEST_F(BottleOpener, AStrikeLastsATenthOfASecondAndTakesNoTapMeanwhile) {
  ASSERT_NE(enter(true), nullptr);
  EXPECT_FALSE(struck());
  EXPECT_FALSE(triggerOn());
  // Before the first bottle reaches the opener: the strike only animates the opener.
  strike();
  EXPECT_TRUE(struck());
  EXPECT_TRUE(triggerOn());
  EXPECT_FALSE(opener().canTakeInput);
  strike();  // inside the tenth of a second: ignored, the strike ends on time
  seconds(0.08);
  EXPECT_FALSE(struck());
  EXPECT_FALSE(triggerOn());
  EXPECT_TRUE(opener().canTakeInput);
  EXPECT_EQ(opener().counter, 0);
  strike();
  EXPECT_TRUE(struck()) << "the next tap strikes again";
}

TEST_F(BottleOpener, AStrikeOpensTheClosedBottleUnderItOnceAndItsCapFliesOffAndGoes) {
  ASSERT_NE(enter(true), nullptr);
  Level24Bottle* b = waitForClosedUnder();
  ASSERT_NE(b, nullptr);
  ef::Object* cap = b->cap;
  const uint64_t capId = cap->id();
  const uint64_t mark = sounds().mark();
  strike();
  frames(2);
  EXPECT_TRUE(b->isOpen);
  EXPECT_EQ(opener().counter, 1);
  EXPECT_EQ(opener().targetObj, &b->object());
  EXPECT_EQ(cap->parent(), &bottles()) << "the cap no longer rides with the bottle";
  EXPECT_TRUE(b->bubblesPar->isEmitting());
  EXPECT_EQ(pops(mark), 1);
  EXPECT_EQ(sounds().count("fizz", mark), 1);
  // The open bottle still under the opener: struck again, it is not counted.
  seconds(0.1);
  strike();
  frames(3);
  EXPECT_EQ(opener().counter, 1);
  EXPECT_EQ(pops(mark), 1);
  // The cap's jump ends and it is gone.
  seconds(1.5);
  bool capLeft = false;
  for (ef::Object* o : bottles().children()) capLeft = capLeft || o->id() == capId;
  EXPECT_FALSE(capLeft);
}

TEST_F(BottleOpener, TheTenthBottleClearsOnceAndTheStrikeUnderWayGivesNoInputBack) {
  ASSERT_NE(enter(true), nullptr);
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(waitForClosedUnder(), nullptr);
    strike();
    frames(2);
  }
  EXPECT_EQ(opener().counter, 10);
  EXPECT_TRUE(opener().levelCleared);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(0.3);  // past the end of the strike that cleared the level
  EXPECT_FALSE(opener().canTakeInput);
  EXPECT_FALSE(triggerOn());
  const uint64_t mark = sounds().mark();
  for (int i = 0; i < 6; ++i) {
    strike();
    seconds(0.3);
  }
  EXPECT_FALSE(struck());
  EXPECT_EQ(opener().counter, 10);
  EXPECT_EQ(pops(mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(BottleOpener, ClosedBottlesRideToTheEndOfTheBeltAndVanishThere) {
  ASSERT_NE(enter(true), nullptr);
  const size_t start = engine->scene().objectCount();
  seconds(1.0);
  ASSERT_GE(bottleCount(), 1);
  Level24Bottle* first = nearest();
  ASSERT_NE(first, nullptr);
  const uint64_t id = first->object().id();
  // Its ride is 5 s; the end trigger lies past the right edge, before the end of the ride.
  seconds(6.0);
  for (ef::Object* o : bottles().children()) EXPECT_NE(o->id(), id);
  EXPECT_FALSE(first == nearest() && nearest()->object().id() == id);
  // A steady belt: about five bottles on it at any time, never more.
  const int onBelt = bottleCount();
  EXPECT_GE(onBelt, 4);
  EXPECT_LE(onBelt, 6);
  seconds(20);
  EXPECT_LE(bottleCount(), 6);
  EXPECT_LE(engine->scene().objectCount(), start + 6 * 4);
  EXPECT_EQ(opener().counter, 0);
}

TEST_F(BottleOpener, TheDesignsTakeTurnsAndAreReportedOnceAVisit) {
  ASSERT_NE(enter(false), nullptr);
  std::vector<std::string> designs_seen;
  for (int i = 0; i < 9; ++i) {
    ef::Object* b = lvl()->_bottleClone;
    ASSERT_NE(b, nullptr);
    designs_seen.push_back(b->name());
    seconds(lvl()->TimeGap);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(designs_seen[static_cast<size_t>(i)], designs_seen[static_cast<size_t>(i + 4)]);
  EXPECT_NE(designs_seen[0], designs_seen[1]);
  EXPECT_EQ(designs(designReport(1)), 1u) << "once, not every four bottles";
}

TEST_F(BottleOpener, InScenarioPlayTheBeltRunsOnUntilABottleIsOpenedWithThePacingFlagUp) {
  ASSERT_NE(enter(false), nullptr);
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(waitForClosedUnder(), nullptr);
    strike();
    frames(2);
  }
  EXPECT_EQ(opener().counter, 12);
  EXPECT_FALSE(lvl()->isLevelCleared) << "no end in scenario play";
  EXPECT_TRUE(opener().canTakeInput || struck());
  const uint64_t was = lvl()->object().id();
  pacingFlag(true);
  ASSERT_NE(waitForClosedUnder(), nullptr);
  strike();
  seconds(3.5);  // through the loading panel
  ASSERT_NE(lvl(), nullptr);
  EXPECT_NE(lvl()->object().id(), was);
  EXPECT_EQ(opener().counter, 0);
}

TEST_F(BottleOpener, TapsOnTheInterfaceOrWhilePausedDoNotStrike) {
  for (const char* button : {"**/pauseBtn", "**/hintBtn"}) {
    SCOPED_TRACE(button);
    ASSERT_NE(enter(true), nullptr);
    ef::Object* b = find(button);
    ASSERT_NE(b, nullptr);
    tapAt(pointOf(*b));
    EXPECT_FALSE(struck());
    EXPECT_TRUE(opener().canTakeInput);
  }
  ASSERT_NE(enter(true), nullptr);
  ui()->OpenPauseDialogue();
  frames(1);
  ui()->pausePanel->setActive(false);
  strike();
  EXPECT_FALSE(struck());
  ui()->OnClickContinue_PauseD();
  strike();
  EXPECT_TRUE(struck());
}

TEST_F(BottleOpener, EverySoundHonoursTheSoundSetting) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    ASSERT_NE(enter(true), nullptr);
    const uint64_t mark = sounds().mark();
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(waitForClosedUnder(), nullptr);
      strike();
      frames(2);
    }
    EXPECT_EQ(opener().counter, 2);
    EXPECT_EQ(pops(mark), on ? 2 : 0);
    EXPECT_EQ(sounds().count("fizz", mark), on ? 2 : 0);
  }
}

TEST_F(BottleOpener, FiveMinutesOfRandomTapsLeaveNoGrowingPileOfObjects) {
  // Bottles go at the end of the belt, caps when their jump lands: the room holds a steady few.
  ASSERT_NE(enter(false), nullptr);
  const uint64_t was = lvl()->object().id();
  const everyfix::testing::ObjectCountRun run = everyfix::testing::tapAtRandom(*this, 300, 24);
  EXPECT_LE(run.laterFloor, run.earlierPeak) << run.describe();
  EXPECT_GT(opener().counter, 30) << "the taps opened bottles";
  EXPECT_EQ(lvl()->object().id(), was) << "the level ran on";
}
