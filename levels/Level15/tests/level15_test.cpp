// The ball toss on its real template with physics and the pointer: the swipe's force and
// direction, swipes read only from a start taken at rest, every throw coming to rest on the screen,
// the two setups of the main sequence, the spots of scenario play, the counter, and the ending
// that runs once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/pref_keys.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level15/Level15.h"

using namespace everyfix;
using ef::PlatformEvent;
using ef::Vec2;

namespace {

struct BallToss : everyfix::testing::LevelFixture {
  ef::InputSystem* input = nullptr;

  BallToss() {
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
  }
  Level15* enter(Arrangement a) {
    Level15* l = play<Level15>("Level15", a);
    seconds(0.3);  // the ball settles on the table
    return l;
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  ef::Rigidbody& body(Level15& l) { return *l.objectRigidbody; }

  // The finger, in image points (y down) as the platform hands it over.
  void push(PlatformEvent::Type t, Vec2 image) { input->push({t, image}); }
  static Vec2 imageOf(Vec2 world) {
    return ef::screenToImage({world.x * ef::kPixelsPerUnit + ef::kRefWidth / 2.0f,
                              world.y * ef::kPixelsPerUnit + ef::kRefHeight / 2.0f});
  }
  void fingerDown(Vec2 image) {
    push(PlatformEvent::Type::PointerMove, image);
    push(PlatformEvent::Type::PointerDown, image);
    frames(1);
  }
  void fingerUp(Vec2 image) {
    push(PlatformEvent::Type::PointerMove, image);
    frames(1);
    push(PlatformEvent::Type::PointerUp, image);
    frames(1);
  }
  /// Lets the ball fall into a glass from a little above its mouth.
  void dropInto(Level15& l, ef::Object& glass) {
    ef::Rigidbody& rb = body(l);
    rb.object().setPosition(glass.position() + Vec2{0, 0.8f});
    rb.setVelocity({});
    seconds(0.4);  // in by now: scenario play restarts 0.5 s after the landing
  }
};

}  // namespace

TEST(BallTossForce, DirectionTimesTheClampedLengthInReferencePixels) {
  Level15 l;  // the scene's numbers are the defaults: 5..20 N·s, 0.1 N·s a pixel
  const struct { Vec2 swipe, impulse; } cases[] = {
      {{0, 0}, {0, 0}},            // a tap has no direction
      {{1e-6f, 0}, {0, 0}},        // nor has a swipe shorter than a hair
      {{3, 4}, {3, 4}},            // 5 px would push 0.5: the least is 5
      {{0, 100}, {0, 10}},         // y up: a swipe up throws up
      {{0, -150}, {0, -15}},
      {{600, 800}, {12, 16}},      // 1000 px would push 100: the most is 20
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "swipe " << c.swipe.x << "," << c.swipe.y);
    const Vec2 j = l.impulseFor(c.swipe);
    EXPECT_NEAR(j.x, c.impulse.x, 1e-4f);
    EXPECT_NEAR(j.y, c.impulse.y, 1e-4f);
  }
}

TEST(BallTossCounter, TwoDigitsWithALeadingZeroBelowTen) {
  const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}, {123, "123"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Level15::counterLabel(n), text) << n;
}

// Swipes through the real pointer: up the screen is +y, and only a touch that began while the
// ball rested throws, when the ball still rests as it ends; a touch on a button of the interface
// is the button's.
TEST_F(BallToss, OnlyASwipeStartedAndEndedAtRestThrows) {
  enum class Ball { rests, moves };
  const struct {
    const char* name;
    Ball atPress, atRelease;
    bool onButton;  // the touch began on a button of the interface
    bool throws;
  } cases[] = {
      {"at rest throughout", Ball::rests, Ball::rests, false, true},
      {"started while it rolled, ended at rest", Ball::moves, Ball::rests, false, false},
      {"started at rest, ended while it rolled", Ball::rests, Ball::moves, false, false},
      {"started on a button", Ball::rests, Ball::rests, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Level15* l = enter(Arrangement::simple);
    ASSERT_NE(l, nullptr);
    l->glass->setActive(false);  // nothing to land in: the throw is all that is watched
    ef::Rigidbody& rb = body(*l);
    const Vec2 from = imageOf(rb.position());
    const Vec2 to = from + Vec2{200, -400};  // up and to the right on the screen
    if (c.atPress == Ball::moves) rb.setVelocity({0.6f, 0});
    ef::Object* button = engine->scene().create("Button");
    button->addComponent<ef::Button>();
    if (c.onButton) input->setInterfacePicker([button](Vec2, std::vector<ef::Object*>& out) { out.push_back(button); });
    const uint64_t mark = sounds().mark();
    fingerDown(from);
    if (c.atPress == Ball::moves) {
      rb.setVelocity({});
      seconds(0.5);
      ASSERT_TRUE(l->ballRests());
    }
    if (c.atRelease == Ball::moves) rb.setVelocity({0.6f, 0});
    fingerUp(to);
    input->setInterfacePicker({});
    const Vec2 v = rb.velocity();
    if (c.throws) {
      EXPECT_GT(v.y, 3.0f) << "thrown upwards";
      EXPECT_GT(v.x, 1.0f);
      EXPECT_NEAR(v.y / v.x, 2.0f, 0.1f) << "along the swipe";
      EXPECT_EQ(sounds().count("throw", mark), 1);
    } else {
      EXPECT_LT(v.length(), 1.0f) << "no throw";
      EXPECT_EQ(sounds().count("throw", mark), 0);
    }
  }
}

TEST_F(BallToss, ATapThrowsNothingButSoundsTheThrow) {
  Level15* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  const Vec2 at = imageOf(body(*l).position());
  const uint64_t mark = sounds().mark();
  fingerDown(at);
  fingerUp(at);
  EXPECT_LT(body(*l).velocity().length(), l->restingThreshold);
  EXPECT_EQ(sounds().count("throw", mark), 1);
}

// The table runs from wall to wall, and walls and a ceiling stand at the screen's edges: the
// hardest throw in any direction comes to rest on the screen.
TEST_F(BallToss, EveryThrowComesToRestOnTheScreen) {
  for (float deg : {0.f, 20.f, 45.f, 63.f, 80.f, 90.f, 100.f, 135.f, 160.f, 180.f, 250.f, 300.f}) {
    SCOPED_TRACE(::testing::Message() << deg << "°");
    Level15* l = enter(Arrangement::simple);
    ASSERT_NE(l, nullptr);
    l->glass->setActive(false);
    const float a = deg * 3.14159265f / 180;
    l->startPos = {0, 0};
    l->endPos = {400 * std::cos(a), 400 * std::sin(a)};
    l->Swipe();
    seconds(8);
    const Vec2 p = body(*l).position();
    EXPECT_TRUE(l->ballRests()) << "speed " << body(*l).velocity().length();
    EXPECT_LT(std::abs(p.x), ef::kRefWidth / 2.0f / ef::kPixelsPerUnit);
    EXPECT_GT(p.y, -1.2f) << "on the table";
    EXPECT_LT(p.y, 4.0f);
  }
}

TEST_F(BallToss, TheFirstLandingBringsTheSecondSetupTheSecondCompletesOnce) {
  ef::Prefs::setInt(keys::kGlassBallCount, 9);
  Level15* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->counterText->text, "09");
  ef::Rigidbody* first = l->objectRigidbody;
  const uint64_t mark = sounds().mark();

  dropInto(*l, *l->glass);
  EXPECT_EQ(l->counter, 1);
  EXPECT_FALSE(l->isLevelCleared) << "one more to go";
  EXPECT_FALSE(l->ball->activeSelf());
  EXPECT_FALSE(l->glass->activeSelf());
  EXPECT_TRUE(l->ball2->activeSelf());
  EXPECT_TRUE(l->glass2->activeSelf());
  EXPECT_NE(l->objectRigidbody, first) << "swipes now throw the new ball";
  EXPECT_FALSE(l->isLevelCompleted);
  EXPECT_EQ(l->counterText->text, "10");
  EXPECT_EQ(ef::Prefs::getInt(keys::kGlassBallCount), 10);
  EXPECT_EQ(sounds().count("in-cup", mark), 1);

  dropInto(*l, *l->glass2);
  EXPECT_TRUE(l->isLevelCleared);
  EXPECT_EQ(l->counterText->text, "11");

  // After the win: a swipe throws nothing, another landing counts nothing.
  const Vec2 before = body(*l).velocity();
  l->startPos = {0, 0};
  l->endPos = {200, 400};
  l->Swipe();
  EXPECT_EQ(body(*l).velocity(), before) << "no throw";
  dropInto(*l, *l->glass2);
  EXPECT_EQ(l->counter, 2);
  EXPECT_EQ(l->counterText->text, "11");
  EXPECT_EQ(sounds().count("in-cup", mark), 2);
  seconds(2.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

// Scenario play: the ball on either spot, the glass on one of the two spots of that ball, the
// ball's picture from the design cycle; one landing restarts the level half a second later.
TEST_F(BallToss, ScenarioPlayPicksAGlassSpotOfTheBallSpotAndRestartsAfterOneLanding) {
  std::set<std::pair<std::string, std::string>> seen;
  for (int seed = 1; seed <= 12; ++seed) {
    engine->random().seed(seed);
    Level15* l = enter(Arrangement::scenario);
    ASSERT_NE(l, nullptr);
    const Vec2 b = l->ball->position(), g = l->glass->position();
    auto at = [](const ef::Object* spot, Vec2 p) { return (spot->position() - p).length() < 0.05f; };
    const std::string ballSpot = at(l->ball_1, b) ? "1" : at(l->ball_2, b) ? "2" : "?";
    std::string glassSpot = "?";
    for (auto [spot, name] : {std::pair{l->glass_11, "11"}, {l->glass_12, "12"}, {l->glass_21, "21"}, {l->glass_22, "22"}})
      if (at(spot, g)) glassSpot = name;
    EXPECT_EQ(glassSpot.substr(0, 1), ballSpot) << "seed " << seed;
    seen.insert({ballSpot, glassSpot});
  }
  EXPECT_EQ(seen.size(), 4u) << "all four pairs come up";

  // The design cycle: 1, 2, 0 ... each shows its picture.
  ef::Prefs::deleteKey("Level15");
  for (int design : {1, 2, 0}) {
    Level15* l = enter(Arrangement::scenario);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ballRen->sprite, l->allBalls.at(design));
    EXPECT_GE(designs(designReport(design)), 1u);
  }

  Level15* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  const uint64_t before = l->object().id();
  dropInto(*l, *l->glass);
  EXPECT_TRUE(l->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(lm()->levelCompleteCalled) << "scenario play runs no completion sequence";
  seconds(0.6);
  ASSERT_NE(level(), nullptr);
  EXPECT_NE(level()->object().id(), before) << "made anew";
}

TEST_F(BallToss, SoundsFollowTheSoundSetting) {
  ef::Prefs::setInt(keys::kSounds, 1);
  Level15* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  const uint64_t mark = sounds().mark();
  dropInto(*l, *l->glass);  // a landing, with its clink
  ASSERT_EQ(l->counter, 1);
  l->startPos = {0, 0};
  l->endPos = {100, 400};
  l->Swipe();  // a throw that bounces on the table and the side board
  seconds(4);
  EXPECT_EQ(sounds().count("", mark), 0);
}
