// The racket keep-up on its real template with physics: the counter's text, the waiting ball that
// the first slide lets go, one nudge a step by the hand's zone, a bounce kick that is a physics
// step's worth whatever the frame, runs that a drop resets, the win once, and scenario play's
// reachable run with the pacing flag up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level61/Level61.h"
#include "levels/Level61/Level61Ball.h"
#include "levels/Level61/Level61Hand.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct RacketKeepUp : everyfix::testing::LevelFixture {
  RacketKeepUp() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level61* enter(Arrangement a) {
    Level61* l = play<Level61>("Level61", a);
    frames(2);
    return l;
  }
  Level61Hand& hand() { return *find("**/Court/Hand")->getComponent<Level61Hand>(); }
  Level61Ball& ball() { return *find("**/Court/Ball")->getComponent<Level61Ball>(); }
  ef::Rigidbody& body() { return *find("**/Court/Ball")->getComponent<ef::Rigidbody>(); }
  std::string count() { return find("**/Score/Count")->getComponent<ef::Text>()->text; }
  /// One hit of the racket, as the physics reports it.
  void hit() {
    body().setVelocity({});  // the racket's contact has just stopped its fall
    ef::Collision c;
    c.self = find("**/Court/Ball")->getComponent<ef::CircleCollider>();
    c.other = find("**/Court/Hand/Racket")->getComponent<ef::BoxCollider>();
    ball().onCollisionEnter(c);
  }
  void drop() {
    body().setVelocity({});
    find("**/Court/Ball")->setPosition({0, -4});
    frames(1);
  }
};

}  // namespace

TEST(RacketCounter, ShowsTwoDigitsUpToNine) {
  const struct { int n; const char* text; } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {99, "99"}};
  for (const auto& c : cases) EXPECT_EQ(Level61::counterLabel(c.n), c.text);
}

TEST_F(RacketKeepUp, TheBallWaitsInTheAirUntilTheFirstSlide) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  const Vec2 start = ball().object().position();
  seconds(1);
  EXPECT_TRUE(ball().waiting());
  EXPECT_EQ(ball().object().position(), start);
  EXPECT_EQ(count(), "00");
  Level61Hand& h = hand();
  press(h, h.object().position());
  EXPECT_TRUE(ball().waiting()) << "a press alone lets nothing go";
  hold(h, 0.05);
  EXPECT_FALSE(ball().waiting());
  EXPECT_FLOAT_EQ(body().gravityScale(), 1);
  release(h);
}

TEST_F(RacketKeepUp, EachZoneNudgesOnceAStepAndLeansTheHand) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level61Hand& h = hand();
  // Hand x, its lean, and the ball's average sideways gain over a second of holding (1 N·s a
  // second on 1.6 kg); the right zone gets one push, not the middle's as well.
  const struct { float x; float lean; float dv; } cases[] = {
      {1.6f, 6, -1 / 1.6f}, {0, 0, -1 / 1.6f}, {-1.6f, -6, 1 / 1.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(h.zoneOf(c.x), c.x > 0.8f ? 1 : c.x < -0.8f ? -1 : 0);
    h.object().setPosition({c.x, -3.2f});
    ball().object().setPosition({c.x, 1});
    press(h, {c.x, -3.2f});
    hold(h, 0.02);  // lets the ball go
    body().setGravityScale(0);
    body().setVelocity({});
    hold(h, 1.0);
    EXPECT_NEAR(body().velocity().x, c.dv, 0.15f);
    EXPECT_NEAR(std::remainder(h.object().rotation(), 360.0f), c.lean, 1.0f);
    release(h);
    ball().wait();
  }
}

TEST_F(RacketKeepUp, AHitKicksByAPhysicsStepOfUpForceAndCounts) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level61Hand& h = hand();
  press(h, h.object().position());
  hold(h, 0.05);
  release(h);
  body().setVelocity({});
  hit();
  EXPECT_GE(ball().upForce, 290);
  EXPECT_LE(ball().upForce, 349);
  EXPECT_NEAR(body().velocity().y, ball().upForce * 0.02f / 1.6f, 0.01f) << "not scaled by the frame";
  EXPECT_EQ(count(), "01");
}

TEST_F(RacketKeepUp, NineteenHitsAndADropStartAgainTwentyInARowWinOnce) {
  Level61* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Level61Hand& h = hand();
  press(h, h.object().position());
  hold(h, 0.05);
  for (int i = 0; i < 19; ++i) hit();
  EXPECT_EQ(count(), "19");
  drop();
  EXPECT_EQ(count(), "00");
  EXPECT_TRUE(ball().waiting());
  EXPECT_FALSE(l->isLevelCleared);
  hold(h, 0.05);  // the next slide lets it go again
  EXPECT_FALSE(ball().waiting());
  for (int i = 0; i < 20; ++i) hit();
  EXPECT_EQ(count(), "20");
  EXPECT_FALSE(l->is_dragable);
  EXPECT_TRUE(ball().waiting()) << "held still at the end";
  const Vec2 handAt = h.object().position();
  for (int i = 0; i < 5; ++i) hit();  // the hand keeps swinging after the win
  dragTo(h, {1.5f, -3.2f}, 0.3);
  EXPECT_EQ(count(), "20");
  EXPECT_EQ(h.object().position(), handAt);
  release(h);
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(RacketKeepUp, ScenarioPlayNeedsThirtyAndAHitNeverRestartsItMidRun) {
  Level61* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(designs(designReport(1)), 1u);
  EXPECT_EQ(l->tapsNeeded(), 30);
  pacingFlag(true);
  Level61Hand& h = hand();
  press(h, h.object().position());
  hold(h, 0.05);
  ef::Ref<Level> before(l);
  for (int i = 0; i < 29; ++i) hit();
  body().setVelocity({});
  body().setGravityScale(0);  // hanging in the air: no more hits while the time passes
  seconds(1.5);
  EXPECT_FALSE(before.expired()) << "still the same run";
  EXPECT_EQ(count(), "29");
  EXPECT_FALSE(l->isLevelCleared);
  hit();
  EXPECT_TRUE(l->isLevelCleared);
  release(h);
  seconds(1.1 + 3.5);  // the restart goes through the loading panel
  EXPECT_TRUE(before.expired());
  EXPECT_EQ(designs(designReport(1)), 2u);
}
