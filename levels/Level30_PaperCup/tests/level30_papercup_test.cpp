// The paper cup pyramid on its real template: the stack's order and the last cup freeing itself,
// the upright correction of a taken cup, the row test's bands, tilt and rest, a pyramid that is
// seen standing counted within a second however it came to stand, stale rows that never win, and
// a win that stays won whatever falls afterwards.
#include <cmath>
#include <string>

#include "engine/physics.h"
#include "bodies_on_screen.h"
#include "interface_level_fixture.h"
#include "levels/Level30_PaperCup/Level30_Cup.h"
#include "levels/Level30_PaperCup/Level30_PaperCup.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// Anchored centres (reference pixels above the screen's bottom edge) of a standing 3-2-1 pyramid.
constexpr Vec2 kSpots[6] = {{-400, 470}, {-220, 470}, {-40, 470}, {-310, 672}, {-130, 672}, {-220, 874}};

struct CupPyramid : everyfix::testing::InterfaceLevelFixture {
  Level30_PaperCup* lvl = nullptr;
  void enterLevel(bool simple) {
    lvl = play<Level30_PaperCup>("Level30_PaperCup", simple);
    ASSERT_NE(lvl, nullptr);
    ASSERT_EQ(lvl->level30_Cups.size(), 6u);
  }
  Level30_Cup& cup(int k) { return *lvl->level30_Cups.at(k); }  // 0 = top of the stack
  /// A cup off the stack set down at an anchored spot, still, as if it had landed there.
  void place(int k, Vec2 anchored, float tilt = 0) {
    Level30_Cup& c = cup(k);
    c.boxCollider2D->setEnabled(true);
    c.boxCollider2D->setTrigger(false);
    c.rigidbody2D->setGravityScale(c.releasedGravity);
    c.object().setAnchoredPosition(anchored);
    c.object().setRotation(tilt);
    c.rigidbody2D->setVelocity({});
    c.rigidbody2D->setAngularVelocity(0);
  }
  void placePyramid() {
    for (int k = 0; k < 6; ++k) place(k, kSpots[k]);
  }
  Vec2 worldOf(int k) { return cup(k).object().position(); }
};

}  // namespace

TEST_F(CupPyramid, OnlyTheNextCupOfTheStackIsTakenAndTheLastFreesItselfOnceTheOneAboveIsAway) {
  enterLevel(true);
  EXPECT_TRUE(cup(0).boxCollider2D->enabled());
  for (int k = 1; k < 6; ++k) EXPECT_FALSE(cup(k).boxCollider2D->enabled()) << k;

  // A press deeper in the stack does nothing.
  press(cup(2), worldOf(2));
  EXPECT_FALSE(cup(2).isDragging());
  EXPECT_EQ(lvl->curOrder, 0);
  release(cup(2));

  // Each cup taken in turn: solid from then on, and the next one reachable.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    press(cup(k), worldOf(k));
    EXPECT_TRUE(cup(k).isDragging());
    EXPECT_FALSE(cup(k).boxCollider2D->isTrigger());
    EXPECT_EQ(lvl->curOrder, k + 1);
    EXPECT_TRUE(cup(k + 1).boxCollider2D->enabled());
    if (k < 4) {
      dragTo(cup(k), worldOf(k) + Vec2{-0.4f * (k + 1), 0.8f}, 0.2);
      release(cup(k));
      seconds(0.5);
    }
  }
  // The fifth cup still in the finger, just above the last one: the last stays in the stack.
  EXPECT_TRUE(lvl->allFree);
  dragTo(cup(4), worldOf(4) + Vec2{0, 0.4f}, 0.2);  // 77 px
  seconds(0.5);
  hold(cup(4), 0.3);
  EXPECT_TRUE(cup(5).boxCollider2D->isTrigger()) << "not yet 110 px away";
  dragTo(cup(4), worldOf(4) + Vec2{-1.5f, 0.3f}, 0.2);
  hold(cup(4), 0.3);
  EXPECT_FALSE(cup(5).boxCollider2D->isTrigger()) << "freed once the cup above is away";
  release(cup(4));
}

TEST_F(CupPyramid, ACupTakenTiltedIsTurnedUprightWhileCarried) {
  enterLevel(true);
  cup(0).object().setRotation(40);
  press(cup(0), worldOf(0));
  frames(2);
  EXPECT_GT(std::fabs(cup(0).tilt()), 1.0f) << "turned at 300 degrees a second, not at once";
  hold(cup(0), 0.3);
  EXPECT_EQ(cup(0).tilt(), 0.0f) << "exactly upright";
  release(cup(0));
}

TEST_F(CupPyramid, TheRowTestTakesOpenBandsUprightWithinFiveDegreesAndOnlyAtRest) {
  enterLevel(true);
  struct Case {
    float y, tilt;
    bool moving;
    bool table, center, up;
  } const cases[] = {
      {470, 0, false, true, false, false},  {441, 4.9f, false, true, false, false},
      {440, 0, false, false, false, false}, {500, 0, false, false, false, false},
      {670, 0, false, false, true, false},  {670, -4.9f, false, false, true, false},
      {670, 5, false, false, false, false}, {670, -5, false, false, false, false},
      {870, 0, false, false, false, true},  {770, 0, false, false, false, false},
      {470, 0, true, false, false, false},
  };
  Level30_Cup& c = cup(0);
  c.boxCollider2D->setTrigger(false);
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "y " << k.y << " tilt " << k.tilt << (k.moving ? " moving" : ""));
    c.rigidbody2D->setGravityScale(0);
    c.object().setAnchoredPosition({-300, k.y});
    c.object().setRotation(k.tilt);
    c.rigidbody2D->setVelocity(k.moving ? Vec2{0, -1} : Vec2{});
    c.CheckCondition();
    EXPECT_EQ(c.isTable, k.table);
    EXPECT_EQ(c.isCenter, k.center);
    EXPECT_EQ(c.isUp, k.up);
  }
}

TEST_F(CupPyramid, APyramidSeenStandingCountsWithinASecondAndEndsTheRunOnce) {
  enterLevel(true);
  // Stood up without any release, so no cup ran its own timed checks: the level's own look finds it.
  placePyramid();
  seconds(1.0);
  EXPECT_TRUE(lvl->isWin);
  const auto rows = lvl->countRows();
  EXPECT_EQ(rows.table, 3);
  EXPECT_EQ(rows.center, 2);
  EXPECT_EQ(rows.up, 1);
  EXPECT_EQ(LevelOutcome::completions, 0) << "two seconds from the win";

  // Knocked over after the win: the win stands, and the cups take no more presses.
  cup(5).object().setRotation(80);
  press(cup(3), worldOf(3));
  EXPECT_FALSE(cup(3).isDragging());
  release(cup(3));
  seconds(2.2);
  EXPECT_TRUE(lvl->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(3);
  EXPECT_EQ(LevelOutcome::completions, 1) << "one ending";
}

TEST_F(CupPyramid, ACupKnockedOverLosesItsRowSoStaleRowsNeverWin) {
  enterLevel(true);
  for (int k = 0; k < 5; ++k) place(k, kSpots[k]);
  seconds(0.8);
  ASSERT_FALSE(lvl->isWin);
  EXPECT_TRUE(cup(3).isCenter);
  // A middle cup knocked over; then the top cup lands on the rest: five rows counted a moment ago
  // and one fresh must not make a pyramid.
  place(3, {-310, 560}, 90);
  cup(5).boxCollider2D->setEnabled(true);
  cup(5).boxCollider2D->setTrigger(false);
  cup(5).isTable = false;
  cup(5).isUp = true;  // as its own check would just have found it on top
  frames(1);
  EXPECT_FALSE(lvl->isWin) << "the win is taken only from the cups as they stand now";
  seconds(1);
  EXPECT_FALSE(cup(3).isCenter);
  EXPECT_FALSE(lvl->isWin);
}

TEST_F(CupPyramid, ScenarioPlayPutsTheStackBackWhenThePyramidStands) {
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  placePyramid();
  seconds(1.0);
  ASSERT_TRUE(lvl->isWin);
  EXPECT_TRUE(restartsBetween(1.5, 1.0));
  EXPECT_EQ(designs(designReport(1)), 2u);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(CupPyramid, RandomPlayLosesNoCupOffTheScreen) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    enterLevel(false);
    everyfix::testing::throwBodiesAbout(*this, seed, 20);
    seconds(3);
    lvl = dynamic_cast<Level30_PaperCup*>(level());  // a lucky storm may have built it: a new stack
    ASSERT_NE(lvl, nullptr);
    EXPECT_EQ(everyfix::testing::bodiesOffScreen(lvl->object()), std::vector<std::string>{});
  }
}
