// The spring handle level on its real template with physics: the pull along the handle and its
// stops, the spring giving way while held, the half second the ball still counts as on the
// handle, the free ball's band, the pocket that clears once (and no completion sequence in
// scenario play), and the table sound that keeps quiet while the ball lies still.
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level25/Level25.h"
#include "levels/Level25/Level25BallDrag.h"
#include "levels/Level25/Level25BallTrigger.h"

using namespace everyfix;
using Ball = Level25BallDrag;
using ef::Vec2;

namespace {

struct SpringBall : everyfix::testing::LevelFixture {
  SpringBall() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level25* enter(Arrangement a) {
    Level25* l = play<Level25>("Level25", a);
    seconds(0.3);  // the ball settles in the cup
    return l;
  }
  Ball& ball() { return *find("**/Room/Ball")->getComponent<Ball>(); }
  ef::Object& handle() { return *find("**/Room/Handle_TargetJoint"); }
  Level25BallTrigger& goal() { return *find("**/Room/Goal")->getComponent<Level25BallTrigger>(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  Vec2 at(Ball& b) { return b.object().position(); }
  /// The finger pulls the ball down to `y` (world) and lets go.
  void pullTo(float y, bool letGo = true) {
    press(ball(), at(ball()));
    dragTo(ball(), {at(ball()).x, y}, 0.5);
    hold(ball(), 0.2);
    if (letGo) release(ball());
  }
};

}  // namespace

// On the handle the ball keeps the handle's line and moves only while the finger's height lies
// strictly inside the travel; past either end it stays at the last height inside.
TEST_F(SpringBall, OnTheHandleTheBallFollowsTheFingerInsideTheTravelOnly) {
  Level25* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Ball& b = ball();
  const float lo = b.minY->position().y, hi = b.maxY->position().y;
  const Vec2 rest = at(b);
  press(b, rest);
  EXPECT_FLOAT_EQ(b.Handle_TargetJoint->maxForce(), Ball::kSpringHeld) << "the spring gives way";
  EXPECT_TRUE(b.rb->freezeRotation());
  const struct { float finger; float expect; } steps[] = {
      {rest.y - 0.3f, rest.y - 0.3f},  // inside: followed
      {lo + 0.05f, lo + 0.05f},
      {lo - 0.3f, lo + 0.05f},         // past the bottom: stays at the last height inside
      {rest.y - 0.2f, rest.y - 0.2f},  // back inside
      {hi + 0.4f, rest.y - 0.2f},      // above the top: stays too
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "finger at " << s.finger);
    dragTo(b, {rest.x + 0.4f, s.finger}, 0.02);  // one frame's jump; the finger's x is ignored
    hold(b, 0.2);
    EXPECT_NEAR(at(b).y, s.expect, 0.02f);
    EXPECT_NEAR(at(b).x, b.minY->position().x, 1e-3f) << "on the handle's line";
  }
  dragTo(b, {rest.x, lo + 0.05f}, 0.3);
  hold(b, 0.2);
  EXPECT_LT(handle().position().y, rest.y - 0.5f) << "the handle went down with the ball";
  release(b);
  EXPECT_FLOAT_EQ(b.Handle_TargetJoint->maxForce(), Ball::kSpringFree);
  EXPECT_FALSE(b.rb->freezeRotation());
}

// Pulled to the bottom (past it, or a little short of it) the handle throws the ball through the
// rail into the pocket; a weak pull lets it fall back into the cup.
TEST_F(SpringBall, AFullPullThrowsTheBallIntoThePocketAWeakOneBackIntoTheCup) {
  enum class Ends { pocket, cup };
  const struct { float below; Ends ends; } cases[] = {
      {0.9f, Ends::pocket}, {0.75f, Ends::pocket}, {0.66f, Ends::pocket}, {0.55f, Ends::pocket}, {0.25f, Ends::cup}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pulled " << c.below);
    Level25* l = enter(Arrangement::simple);
    ASSERT_NE(l, nullptr);
    const Vec2 rest = at(ball());
    pullTo(rest.y - c.below);
    seconds(3);
    EXPECT_EQ(l->isLevelCleared, c.ends == Ends::pocket);
    if (c.ends == Ends::cup) {
      EXPECT_LT((at(ball()) - rest).length(), 0.05f) << "back in the cup";
    }
  }
}

// For half a second after the ball leaves the handle it is still treated as on it; then it is
// a free ball: inside the band it closes half the gap to the finger a frame, outside it only
// follows the finger's x.
TEST_F(SpringBall, TheHandleCountsForHalfASecondThenTheFreeBallKeepsToItsBand) {
  Level25* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Ball& b = ball();
  b.rb->object().setPosition({0.5f, -2.2f});  // off the handle, as a throw would leave it
  seconds(0.2);
  EXPECT_TRUE(b.isOnHandle) << "still within the half second";
  press(b, at(b));
  EXPECT_FLOAT_EQ(b.Handle_TargetJoint->maxForce(), Ball::kSpringHeld);
  release(b);
  seconds(0.4);
  EXPECT_FALSE(b.isOnHandle);

  const float bandLo = b.mainMin_y->position().y, bandHi = b.mainMax_y->position().y;
  const struct { Vec2 from, finger, expect; } cases[] = {
      {{0, -2.2f}, {0.4f, -1.8f}, {0.2f, -2.0f}},          // inside: half the gap
      {{0, -2.2f}, {0.4f, bandHi + 0.5f}, {0.4f, -2.2f}},  // above the band: x only
      {{0, -2.2f}, {-0.4f, bandLo - 0.3f}, {-0.4f, -2.2f}}, // below it: x only
  };
  for (const auto& c : cases) EXPECT_NEAR((b.stepFor(c.finger, c.from, 0) - c.expect).length(), 0, 1e-4f);

  // Held in the band the ball reaches the finger and hangs there, weightless, with no return.
  const Vec2 from = at(b);
  press(b, from);
  dragTo(b, from + Vec2{0.6f, 0.3f}, 0.3);
  hold(b, 0.4);
  EXPECT_NEAR((at(b) - (from + Vec2{0.6f, 0.3f})).length(), 0, 0.02f);
  release(b);
  EXPECT_NEAR((at(b) - (from + Vec2{0.6f, 0.3f})).length(), 0, 0.05f) << "let go where it is";
  EXPECT_FALSE(l->isLevelCleared);
}

// The pocket clears once. Scenario play records the success and restarts 1.5 s later: it must not
// run the main sequence's completion.
TEST_F(SpringBall, ThePocketClearsOnceAndScenarioPlayRunsNoCompletionSequence) {
  for (Arrangement a : {Arrangement::scenario, Arrangement::simple}) {
    const bool simple = a == Arrangement::simple;
    SCOPED_TRACE(simple ? "simple" : "scenario");
    LevelOutcome::reset();
    Level25* l = enter(a);
    ASSERT_NE(l, nullptr);
    if (!simple) {
      EXPECT_EQ(designs(designReport(1)), 1u);
    }
    const uint64_t mark = sounds().mark();
    const uint64_t run = l->object().id();
    pullTo(at(ball()).y - 0.75f);
    seconds(2.5);
    ASSERT_TRUE(l->isLevelCleared);
    EXPECT_TRUE(goal().isLevelCompleted);
    EXPECT_FALSE(ball().is_dragable);
    EXPECT_EQ(sounds().count("goal", mark), 1);
    EXPECT_EQ(lm()->levelCompleteCalled, simple);
    EXPECT_EQ(LevelOutcome::completions, 1);

    // In again (lifted out and dropped back): nothing more.
    ball().rb->object().setPosition(goal().object().position() + Vec2{0, 0.9f});
    seconds(0.6);
    EXPECT_EQ(sounds().count("goal", mark), 1);
    if (!simple) {
      seconds(0.3);  // 1.5 s after the ball went in
      ASSERT_NE(level(), nullptr);
      EXPECT_NE(level()->object().id(), run) << "restarted";
      EXPECT_EQ(LevelOutcome::completions, 1);
    }
  }
}

TEST_F(SpringBall, TheTableSoundPlaysWhileTheBallRollsNotWhileItLies) {
  Level25* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Ball& b = ball();
  b.rb->object().setPosition({-0.5f, -2.39f});  // on the table, at rest
  b.rb->setVelocity({});
  seconds(1.0);
  const uint64_t still = sounds().mark();
  seconds(2.0);
  EXPECT_EQ(sounds().count("ball-hit", still), 0) << "quiet while it lies still";
  b.rb->setVelocity({1.5f, 0});
  seconds(0.5);
  EXPECT_GE(sounds().count("ball-hit", still), 1) << "rolling";

  ef::Prefs::setInt(keys::kSounds, 1);
  const uint64_t off = sounds().mark();
  b.rb->setVelocity({-1.5f, 0});
  seconds(0.5);
  b.rb->object().setPosition(goal().object().position() + Vec2{0, 0.9f});
  seconds(0.6);
  EXPECT_TRUE(l->isLevelCleared);
  EXPECT_EQ(sounds().count("", off), 0) << "nothing with sounds off";
}
