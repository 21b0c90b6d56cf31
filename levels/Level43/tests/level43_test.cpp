// The leaning tower, played through its template with the finger straight into the building's
// pointer handlers: which way and how fast a finger turns it, where the tilt stops, what counts as
// upright at the release, the beep once per hold, the grind that must stop after each release,
// the lock and the ending once, and the design cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/screen.h"
#include "level_fixture.h"
#include "levels/Level43/Level43.h"
#include "levels/Level43/Level43Building.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct LeaningTower : everyfix::testing::LevelFixture {
  Level43* enter(Arrangement a = Arrangement::simple) {
    auto* l = play<Level43>("Level43", a);
    frames(1);
    return l;
  }
  Level43Building& building() {
    auto* l = dynamic_cast<Level43*>(level());
    return *l->buildings.at(l->n)->getComponent<Level43Building>();
  }
  float tilt() { return building().object().localRotation(); }
  /// A press on the building's foot (world), then the finger held at world x `x` for `secs`.
  void holdAt(float x, double secs) {
    press(building(), building().object().position() + Vec2{0, 0.5f});
    pointer.x = x;
    hold(building(), secs);
  }
  uint64_t mark = 0;
  void markSounds() { mark = engine->system<ef::AudioSystem>()->playLog().mark(); }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, mark); }
};

}  // namespace

TEST_F(LeaningTower, TheFingersSideAndDistanceSetTheTurn) {
  // Degrees turned in one second held at world x, at the template's 4° per unit per second: right
  // of the middle turns clockwise (negative), left anticlockwise, the middle not at all.
  const struct { float x, turned; } cases[] = {{0, 0}, {1, -4}, {-1, 4}, {2, -8}, {-0.5f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "finger at x " << c.x);
    ASSERT_NE(enter(), nullptr);
    building().object().setLocalRotation(10);
    holdAt(c.x, 1.0);
    EXPECT_NEAR(tilt() - 10, c.turned, 0.2f);
    release(building());
  }
}

TEST_F(LeaningTower, TheTiltStopsAtTheMarkersLimits) {
  ASSERT_NE(enter(), nullptr);
  holdAt(2.5f, 10);
  EXPECT_FLOAT_EQ(tilt(), -25);
  pointer.x = -2.5f;
  hold(building(), 20);
  EXPECT_FLOAT_EQ(tilt(), 25);
}

TEST_F(LeaningTower, OnlyAReleaseWithinAboutADegreeLocksItStraight) {
  const struct { float deg; bool locks; } cases[] = {
      {0.5f, true}, {-1.1f, true}, {1.14f, true}, {1.2f, false}, {-1.2f, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.deg << "°");
    ASSERT_NE(enter(), nullptr);
    holdAt(0, 0.1);  // the middle: no turn
    building().object().setLocalRotation(c.deg);
    release(building());
    seconds(0.1);
    EXPECT_EQ(building().levelComplete, c.locks);
    EXPECT_FLOAT_EQ(tilt(), c.locks ? 0 : c.deg);
  }
}

TEST_F(LeaningTower, PassingUprightBeepsOncePerHold) {
  ASSERT_NE(enter(), nullptr);
  markSounds();
  building().object().setLocalRotation(3);
  holdAt(1.5f, 1.0);  // through upright to about −3°
  release(building());
  holdAt(-1.5f, 1.0);  // a second press, back through it
  pointer.x = 1.5f;
  hold(building(), 1.0);  // and again within that hold: no second beep
  release(building());
  EXPECT_EQ(plays("upright-beep"), 2);
}

// A release fades the grind out; a fade that left it playing silently would keep the next press
// from starting it again.
TEST_F(LeaningTower, TheGrindStopsAfterEachReleaseAndStartsAgainOnTheNextHold) {
  ASSERT_NE(enter(), nullptr);
  markSounds();
  ef::AudioSource* grind = building().towerMoveSound;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    holdAt(1, 0.3);
    EXPECT_TRUE(grind->isPlaying());
    EXPECT_TRUE(grind->loop());
    release(building());
    seconds(0.1);
    EXPECT_FALSE(grind->isPlaying());
  }
  EXPECT_EQ(plays("tower-grind"), 2);
}

TEST_F(LeaningTower, TheLockRaisesTheFlagEndsOnceAndTakesNoMoreTurns) {
  ASSERT_NE(enter(), nullptr);
  VibrationLog::clear();
  building().object().setLocalRotation(0.3f);
  holdAt(0, 0.1);
  release(building());
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  const float flagTo = building().flagPoss->localPosition().y;
  seconds(1.2);
  EXPECT_NEAR(building().flag->localPosition().y, flagTo, 0.01f);
  // Held and released again after the lock: no turn, no second ending.
  holdAt(2, 1.0);
  release(building());
  EXPECT_FLOAT_EQ(tilt(), 0);
  EXPECT_FALSE(building().towerMoveSound->loop());
  seconds(4);  // the completion runs and the next level comes up
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(LeaningTower, ScenarioPlayCyclesTheDesignsAndThePlumOneShowsItsBanner) {
  auto* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->n, 1);
  EXPECT_EQ(designs(designReport(1)), 1u);
  EXPECT_TRUE(active("**/Buildings/Orange"));
  EXPECT_FALSE(active("**/Buildings/Teal"));
  building().object().setLocalRotation(0.2f);
  holdAt(0, 0.1);
  release(building());
  ASSERT_TRUE(restartsBetween(1.0, 4.0));
  l = dynamic_cast<Level43*>(level());
  frames(1);
  ASSERT_EQ(l->n, 2);
  ef::Object* banner = l->buildings[2]->child(1);
  EXPECT_FALSE(banner->getComponent<ef::Image>()->enabled());
  building().object().setLocalRotation(-0.2f);
  holdAt(0, 0.1);
  release(building());
  EXPECT_TRUE(banner->getComponent<ef::Image>()->enabled());
}
