// The rocket landing on its real template with physics: which side a press pushes and how far the
// rocket tilts, thrust on every physics step of a still hold, the top wall holding its spin but not
// its steering, a landing approach that always arrives, presses after the touchdown, the chained
// ending run once, and scenario play.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "level_fixture.h"
#include "levels/Level59/Level59.h"
#include "levels/Level59/Level59Rocket.h"
#include "levels/Level59/Level59RocketController.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// Plays the rocket landing with physics stepping and checks it from the first press to the
// restart. The fixture enters the level, finds its parts by path and gives the tests two ways to
// land: flying onto the cross, or touchDown(), which calls the trigger callback directly. Tests
// press through the controller's own handlers and let time pass with seconds() or frames().
// References are looked up again on each call, so those taken before a level restart must not be
// used after it.
struct RocketLanding : everyfix::testing::LevelFixture {
  RocketLanding() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level59* enter(Arrangement a) {
    Level59* l = play<Level59>("Level59", a);
    // Gives the components time to run start(), which captures the rocket's position and the
    // moon's size that the tests depend on.
    seconds(0.3);
    return l;
  }
  Level59RocketController& sky() { return *find("**/Space/Sky")->getComponent<Level59RocketController>(); }
  Level59Rocket& rocket() { return *find("**/Space/Rocket")->getComponent<Level59Rocket>(); }
  ef::Rigidbody& body() { return *find("**/Space/Rocket")->getComponent<ef::Rigidbody>(); }
  ef::Object& rocketObject() { return *find("**/Space/Rocket"); }
  // Maps an angle to -180..180, so a lean stored as 345 reads as -15 and can be compared with a
  // signed limit.
  static float signedDeg(float d) { return std::remainder(d, 360.0f); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  void touchDown() {
    rocket().onTriggerEnter(*find("**/Space/Cross")->getComponent<ef::BoxCollider>());
    frames(1);
  }
};

}  // namespace

TEST_F(RocketLanding, ThePressSideGivesThePushAndTheTilt) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level59RocketController& c = sky();
  // The sides in the table hold only for this start column: -2 lies left of it, 1.35 right, and -1
  // exactly on it.
  ASSERT_FLOAT_EQ(c.initialPos.x, -1.0f);
  // offset (press − controller), side, tilt asked from upright: about half the clamped angle.
  const struct { Vec2 offset; int side; float tilt; } cases[] = {
      {{1.35f, -1.25f}, 1, -15.0f},   // low right: the angle clamps at -30
      {{1.35f, 2.0f}, 1, -4.0f},      // high right: clamps at -8
      {{-2.0f, -1.0f}, -1, 15.0f},    // low left of the start column: mirrored
      {{-2.0f, 1.0f}, -1, 4.0f},      // high left
      {{-1.0f, 0.5f}, 0, 0.0f},       // on the column: lift only
  };
  for (const auto& k : cases) {
    c.offset = k.offset;
    EXPECT_EQ(c.sideOf(k.offset.x), k.side) << k.offset.x;
    // From upright the quaternion's z is 0, so the result is exactly half the clamped angle. For
    // (-2, -1) the angle is about -153°, which clamps to -30, is negated to 30 and halves to 15.
    EXPECT_NEAR(c.tiltTarget(0), k.tilt, 0.01f) << k.offset.x << "," << k.offset.y;
  }
}

TEST_F(RocketLanding, AStillHeldFingerFiresEveryPhysicsStep) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level59RocketController& c = sky();
  const Vec2 start = rocketObject().position();
  c.onPointerDown(at({1.35f, -1.25f}));  // no drag steps at all: the finger never moves
  seconds(1.0);
  const Vec2 v = body().velocity();
  // Per second held: +5.5 units/s up against 0.35 g, and 1.2 N·s sideways on 1 kg.
  EXPECT_NEAR(v.y, 5.5f - 0.35f * 9.81f, 0.35f);
  EXPECT_NEAR(v.x, 1.2f, 0.15f);
  // A net gain of about 2.07 units/s over one second lifts the rocket by about one unit, so half a
  // unit leaves room for the stepping.
  EXPECT_GT(rocketObject().position().y, start.y + 0.5f);
  EXPECT_TRUE(find("**/Space/Rocket/FlameRight")->activeSelf());
  EXPECT_FALSE(find("**/Space/Rocket/FlameLeft")->activeSelf());
  EXPECT_LT(signedDeg(rocketObject().rotation()), -10.0f) << "leans right";
  c.onPointerUp(at({1.35f, -1.25f}));
  frames(1);
  // The release zeroes the velocity, but gravity acts again at once, so a small fall speed is
  // allowed instead of exactly 0.
  EXPECT_LT(body().velocity().length(), 0.3f) << "a release stops it";
  EXPECT_NEAR(signedDeg(rocketObject().rotation()), 0, 1.0f);
  EXPECT_FALSE(find("**/Space/Rocket/FlameRight")->activeSelf());
  EXPECT_FALSE(find("**/Sounds/Engine")->getComponent<ef::AudioSource>()->isPlaying());
}

TEST_F(RocketLanding, AtTheTopWallItsSpinIsHeldButTheSteeringStillTiltsIt) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  ef::Object& r = rocketObject();
  r.setPosition({0, 3.5f});
  frames(1);
  Level59RocketController& c = sky();
  c.onPointerDown(at({1.35f, -1.25f}));
  // The hold lasts until onCollisionEnter freezes the spin; the frame limit turns a missed wall
  // into a failed assertion instead of an endless loop.
  for (int i = 0; i < 64 * 2 && !body().freezeRotation(); ++i) frames(1);
  ASSERT_TRUE(body().freezeRotation()) << "it reached the top wall";
  seconds(0.3);
  EXPECT_LT(signedDeg(r.rotation()), -10.0f) << "still steered while touching";
  c.onPointerUp(at({1.35f, -1.25f}));
  // With the thrust gone the rocket falls clear of the wall, and the last contact's exit lifts the
  // freeze.
  seconds(1.0);
  EXPECT_FALSE(body().freezeRotation()) << "free again once it dropped away";
}

// approachStep is static and takes all its inputs as arguments, so this test needs no level or
// engine.
TEST(RocketApproach, AlwaysArrivesAndNeverOvershoots) {
  const struct { Vec2 at, to; float dt; } cases[] = {
      {{0, 0}, {3, 4}, 1.0f / 60}, {{0, 0}, {0.01f, 0}, 1.0f / 60}, {{1, 1}, {1, 1}, 0.02f}, {{0, 0}, {1, 0}, 0.5f}};
  for (const auto& c : cases) {
    Vec2 p = c.at;
    int steps = 0;
    // The loop ends only on a distance of exactly 0, so a step that merely crept closer would run
    // into the cap. At dt 0.5 the last case goes 0, 0.5, 0.75, 0.95, 1: two shares of the gap, one
    // step at the floor of 0.2, then the snap.
    for (; (p - c.to).length() > 0 && steps < 10000; ++steps) {
      const Vec2 next = Level59Rocket::approachStep(p, c.to, c.dt, 0.4f);
      // The tiny allowance covers float rounding; a step past the target could show up here as a
      // growing distance.
      EXPECT_LE((next - c.to).length(), (p - c.to).length() + 1e-6f);
      p = next;
    }
    EXPECT_EQ(p, c.to);
    // The longest gap is 5 units, which takes 12.5 s at the floor speed alone. The proportional
    // steps are faster, so this is an upper bound.
    EXPECT_LE(steps * c.dt, 5.0f / 0.4f + 0.1f) << "at the least speed it still gets there";
  }
}

TEST_F(RocketLanding, TheLandingEndsOnTheSpotEvenWhenTheMoonStandsInTheWay) {
  Level59* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  // A spot sunk into the ground: the physics would hold the rocket off it for ever.
  find("**/Space/LandingSpot")->setPosition({1.4f, -3.7f});
  const uint64_t mark = sounds().mark();
  touchDown();
  EXPECT_FALSE(l->is_dragable);
  EXPECT_TRUE(l->clearing());
  seconds(4.0);
  EXPECT_TRUE(rocket().onLandingSpot());
  // Exact equality is fair here, because the sequence ends by setting the spot's own position.
  EXPECT_EQ(rocketObject().position(), Vec2(1.4f, -3.7f));
  EXPECT_FLOAT_EQ(find("**/Space/Rocket/LegLeft")->localScale().x, 1.5f);
  EXPECT_EQ(sounds().count("flag", mark), 2) << "each leg plants the flag again";
  // This brings the total to 5.5 s after touchdown, past the 4.5 s completion delay. By then
  // levelCleared() has been called at touchdown and after each flag move, yet one completion is
  // counted.
  seconds(1.5);
  EXPECT_EQ(LevelOutcome::completions, 1) << "the later calls change nothing";
}

TEST_F(RocketLanding, AfterTouchdownPressesTrembleTheMoonButMoveNothing) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  touchDown();
  seconds(3.0);
  // Taken once the landing has had time to finish, so any later change would come from the press
  // and not from the approach.
  const Vec2 landed = rocketObject().position();
  ef::Object& moon = *find("**/Space/MoonHolder/Moon");
  Level59RocketController& c = sky();
  c.onPointerDown(at({1.35f, -1.25f}));
  EXPECT_EQ(ef::tween::countOf(&moon), 1) << "trembling towards 100 or 101";
  seconds(0.15);
  EXPECT_GE(moon.localScale().y, 100.0f);
  EXPECT_LE(moon.localScale().y, 101.0f);
  seconds(1.0);
  EXPECT_EQ(rocketObject().position(), landed);
  EXPECT_FALSE(find("**/Sounds/Engine")->getComponent<ef::AudioSource>()->isPlaying());
  c.onPointerUp(at({1.35f, -1.25f}));
  frames(2);
  EXPECT_EQ(ef::tween::countOf(&moon), 0);
  // The release puts back the size captured in start(), wherever in its swing the tremble was
  // stopped.
  EXPECT_EQ(moon.localScale(), Vec2(100, 100));
  EXPECT_EQ(rocketObject().position(), landed);
}

TEST_F(RocketLanding, FlownOntoTheCrossItLandsAndScenarioPlayRestartsFiveSecondsLater) {
  Level59* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(designs(designReport(1)), 1u);
  Level59RocketController& c = sky();
  c.onPointerDown(at({1.35f, -1.25f}));
  // The hold length is tuned to the flight: the rocket has to climb and drift far enough right
  // that its drop after the release meets the cross.
  seconds(1.95);
  c.onPointerUp(at({1.35f, -1.25f}));
  // is_dragable turns false in the trigger callback, so the loop stops within a frame of touchdown
  // and the restart can be timed from there.
  for (int i = 0; i < 64 * 4 && l->is_dragable; ++i) frames(1);
  ASSERT_FALSE(l->is_dragable) << "it touched the cross";
  EXPECT_TRUE(restartsBetween(4.8, 0.4));
  // The second report comes from start() of the restarted level.
  EXPECT_EQ(designs(designReport(1)), 2u);
}

TEST_F(RocketLanding, WithSoundsOffTheEngineAndTheLandingStaySilent) {
  // 1 switches the sounds off; it is set before the level is entered, so the whole run is silent.
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  const uint64_t mark = sounds().mark();
  Level59RocketController& c = sky();
  c.onPointerDown(at({1.35f, -1.25f}));
  seconds(0.5);
  EXPECT_FALSE(find("**/Sounds/Engine")->getComponent<ef::AudioSource>()->isPlaying());
  c.onPointerUp(at({1.35f, -1.25f}));
  touchDown();
  // Long enough to pass the 1.2 s delay of the fall sound, which must not have been scheduled at
  // all.
  seconds(4);
  EXPECT_EQ(sounds().count("", mark), 0);
}
