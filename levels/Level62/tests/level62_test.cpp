// The basketball flick on its real template with physics: the flip's angle over time, a flip that
// throws the ball by the hand's turning (not a jump of its pose), taps during a flip, a basket that
// counts once however often the ball meets the net, the fall line, the counter and both endings.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level62/Level62.h"
#include "levels/Level62/Level62BasketBall.h"
#include "levels/Level62/Level62Hand.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// Runs the level with a physics system added, since both the flip and the throw happen in physics
// steps.
struct BasketballFlick : everyfix::testing::LevelFixture {
  BasketballFlick() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level62* enter(Arrangement a) {
    Level62* l = play<Level62>("Level62", a);
    seconds(0.3);  // the ball settles on the palm
    return l;
  }
  Level62Hand& hand() { return *find("**/Gym/Hand")->getComponent<Level62Hand>(); }
  Level62BasketBall& ball() { return *find("**/Gym/Ball")->getComponent<Level62BasketBall>(); }
  ef::Rigidbody& ballBody() { return *find("**/Gym/Ball")->getComponent<ef::Rigidbody>(); }
  // Calls the hand's handler directly, so the tap arrives even while the flip has the tap area
  // switched off.
  void tap() {
    hand().onPointerDown(at(find("**/Gym/Hand")->position()));
    frames(1);
  }
  std::string count() { return find("**/Score/Count")->getComponent<ef::Text>()->text; }
};

}  // namespace

TEST(BasketballFlip, GoesUpToTheTopAndBackAtItsSpeed) {
  // At 280°/s the top of 55° is reached after about 0.196 s. So 0.1 s gives -28°, and 0.3 s is
  // about 0.104 s into the way back, near -26°. The last row checks that a speed of 0 gives no
  // angle instead of dividing by zero.
  const struct { float t, top, speed, want; } cases[] = {
      {0, -55, 280, 0},        {0.1f, -55, 280, -28},  {55.0f / 280, -55, 280, -55},
      {0.3f, -55, 280, -55 + 28 * (0.3f - 55.0f / 280) / 0.1f}, {110.0f / 280, -55, 280, 0},
      {1, -55, 280, 0},        {0.1f, 40, 400, 40},    {0.1f, -55, 0, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(Level62Hand::flipAngle(c.t, c.top, c.speed), c.want, 0.01f) << c.t << " " << c.top;
}

TEST(BasketballCounter, ShowsTwoDigitsBelowTen) {
  // 9 and 10 lie on either side of the padding limit.
  const struct { int n; const char* text; } cases[] = {{0, "00"}, {9, "09"}, {10, "10"}, {123, "123"}};
  for (const auto& c : cases) EXPECT_EQ(Level62::counterLabel(c.n), c.text);
}

TEST_F(BasketballFlick, TheHandTurnsThroughThePhysicsAndThrowsTheBall) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  auto* handBody = find("**/Gym/Hand")->getComponent<ef::Rigidbody>();
  ASSERT_NE(handBody, nullptr);
  EXPECT_TRUE(handBody->isKinematic());
  // The ball has to be still here, so that the speed measured below comes from the flip alone.
  EXPECT_NEAR(ballBody().velocity().length(), 0, 0.05f) << "resting on the palm";
  tap();
  float fastest = 0, widestStep = 0, last = handBody->rotation();
  for (int i = 0; i < 20; ++i) {
    frames(1);
    fastest = std::max(fastest, ballBody().velocity().y);
    // The remainder keeps a rotation that wraps past 360° from looking like a huge step.
    widestStep = std::max(widestStep, std::abs(std::remainder(handBody->rotation() - last, 360.0f)));
    last = handBody->rotation();
  }
  EXPECT_GT(widestStep, 1.0f) << "it turns";
  // The limit is about 11.8°, room for two physics steps in one frame, while a jump straight to
  // the top would be 55°.
  EXPECT_LT(widestStep, 280 * 0.021f * 2) << "a physics step's turn at a time, never a jump";
  EXPECT_GT(fastest, 6.0f) << "the palm handed its speed to the ball";
  EXPECT_GT(ballBody().object().position().y, -1.0f) << "and it flies";
}

TEST_F(BasketballFlick, TapsDuringAFlipAreIgnoredATapAfterItFlipsAgain) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level62Hand& h = hand();
  tap();
  ASSERT_TRUE(h.flipping());
  EXPECT_FALSE(h.boxCollider->enabled()) << "the tap area is off during the flip";
  tap();
  tap();
  // Ignored taps still raise the count: one that acted and two that did not. The end of the flip
  // puts it back to 0.
  EXPECT_EQ(h.tapCount, 3);
  seconds(0.45);  // 2 × 55° at 280°/s ≈ 0.39 s
  EXPECT_FALSE(h.flipping());
  EXPECT_EQ(h.tapCount, 0);
  EXPECT_TRUE(h.boxCollider->enabled());
  // The flip is added to the angle the hand had at start, here 5°, so it must end there and not at
  // 0.
  EXPECT_NEAR(std::remainder(h.object().rotation() - 5.0f, 360.0f), 0, 0.5f) << "back at rest";
  tap();
  EXPECT_TRUE(h.flipping()) << "a tap after the flip flips again";
}

TEST_F(BasketballFlick, ABasketScoresOnceTheCounterGoesUpAndTheBallDropsThroughAndGoes) {
  // Stored before the level is entered, because start() reads it for the board. Beginning at 9
  // also takes the basket across the padding limit.
  ef::Prefs::setInt("BasketBallCount", 9);
  Level62* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(count(), "09");
  auto* inside = find("**/Gym/Basket/Inside")->getComponent<ef::BoxCollider>();
  Level62BasketBall& b = ball();
  // The trigger is reported by hand, so the test does not depend on the ball's flight.
  b.onTriggerEnter(*inside);
  b.onTriggerEnter(*inside);  // back into the net at once: nothing more
  EXPECT_TRUE(b.scored());
  EXPECT_FALSE(l->ballSpawner);
  EXPECT_EQ(count(), "10");
  EXPECT_EQ(ef::Prefs::getInt("BasketBallCount", 0), 10);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  // As triggers the rim and net no longer hold the ball up, which lets it fall through.
  for (auto* edge : find("**/Gym/Basket")->getComponents<ef::EdgeCollider>()) EXPECT_TRUE(edge->isTrigger());
  EXPECT_EQ(b.sprite->sortingOrder, 1) << "behind the net's front";
  // Just past the 0.5 s after which the ball hides itself.
  seconds(0.55);
  EXPECT_FALSE(b.object().activeSelf()) << "gone half a second after the basket";
  tap();  // a tap after the win throws nothing and ends nothing again
  // Leaves time for the completion, and for a second one to show up if the repeated trigger or the
  // late tap had caused it.
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(ef::Prefs::getInt("BasketBallCount", 0), 10);
}

TEST_F(BasketballFlick, AMissedBallComesBackToThePalmAtRestUntilABasketStopsIt) {
  Level62* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  const Vec2 start = ball().initialPosition;
  ef::Object& o = ball().object();
  o.setPosition({2.0f, -6.0f});
  // A moving ball shows that the return also clears its velocity; otherwise it would drift off the
  // start again.
  ballBody().setVelocity({1, -3});
  frames(2);
  EXPECT_NEAR((o.position() - start).length(), 0, 0.05f);
  EXPECT_TRUE(ballBody().freezeRotation());
  // Only the flag is changed, with no basket scored, so this checks the early return in the ball's
  // update() by itself.
  l->ballSpawner = false;
  o.setPosition({2.0f, -6.0f});
  frames(2);
  EXPECT_LT(o.position().y, -5.5f) << "no more balls once one scored";
}

TEST_F(BasketballFlick, ScenarioPlayReportsItsDesignAndRestartsHalfASecondAfterABasket) {
  Level62* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(designs(designReport(1)), 1u);
  tap();
  // Nothing is triggered by hand here: the real throw has to carry the ball into the basket. The
  // loop ends at the basket, or after 192 frames if the ball misses.
  for (int i = 0; i < 64 * 3 && !ball().scored(); ++i) frames(1);
  ASSERT_TRUE(ball().scored()) << "the flick reached the basket";
  EXPECT_TRUE(restartsBetween(0.4, 0.2));
  EXPECT_EQ(designs(designReport(1)), 2u);
  // The count lives in the stored preferences, not in the level, so it survives the restart.
  EXPECT_EQ(count(), "01") << "the fresh level shows the new count";
}
