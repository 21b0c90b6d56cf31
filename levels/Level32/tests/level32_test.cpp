// The rocking cradle on its real template with physics and its starting swing: which way a finger
// pushes, a held finger that never reaches a star against pushes in time that do, a push the same
// per second at any frame rate, one creak per push, nothing counted during the starting swing or
// after the fifth pass, the baby falling asleep, the sound setting and the design cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level32/Level32.h"
#include "levels/Level32/Level32Craddle.h"

using namespace everyfix;
using Cradle = Level32Craddle;
using ef::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

struct RockingCradle : everyfix::testing::LevelFixture {
  RockingCradle() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  Level32* enter(Arrangement a, bool pastIntro = true) {
    Level32* l = play<Level32>("Level32", a);
    if (pastIntro) seconds(1.1);
    return l;
  }
  Cradle& cradle() { return *find("**/Room/Cradle")->getComponent<Cradle>(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  static float tilt(const Cradle& c) {
    float r = c.object().rotation();
    return r > 180 ? r - 360 : r;
  }
  /// Holds the finger at world x `x` for `secs` (or until the baby sleeps), a drag step a frame;
  /// returns the widest tilt.
  float holdAt(Cradle& c, float x, double secs) {
    float widest = 0;
    for (int i = 0, n = static_cast<int>(secs * 64); i < n && c.count < Cradle::kPassesToSleep; ++i) {
      c.onPointerDrag(at({x, 0.5f}));
      frames(1);
      widest = std::max(widest, std::abs(tilt(c)));
    }
    return widest;
  }
  /// Rocks in time with the swing: the finger crosses sides every `half` seconds, `times` times.
  void rock(Cradle& c, int times, double half = 1.3) {
    press(c, {-1, 0.5f});
    for (int i = 0; i < times && c.count < Cradle::kPassesToSleep; ++i) holdAt(c, i % 2 == 0 ? -1.0f : 1.0f, half);
    release(c);
  }
};

}  // namespace

TEST(CradlePush, TheFingersSideOfTheMiddleGivesTheDirection) {
  const struct { float x, dir; } cases[] = {{-2, kPi / 180}, {-0.01f, kPi / 180}, {0, 0}, {0.01f, -kPi / 180}, {2.5f, -kPi / 180}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Cradle::DirectionFor(c.x), c.dir) << c.x;
}

TEST_F(RockingCradle, AHeldFingerOnlyLeansItPushesInTimeSwingItToTheStars) {
  Level32* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Cradle& c = cradle();
  press(c, {-1, 0.5f});
  const float widest = holdAt(c, -1.0f, 6);
  release(c);
  EXPECT_GT(widest, 5.0f) << "it does lean";
  EXPECT_LT(widest, 13.0f);
  EXPECT_EQ(c.count, 0);
  seconds(8);  // hanging still again

  for (double half : {1.2, 1.3, 1.45}) {
    SCOPED_TRACE(::testing::Message() << "sides crossed every " << half << " s");
    enter(Arrangement::simple);
    Cradle& k = cradle();
    press(k, {-1, 0.5f});
    int i = 0;
    for (; i < 16 && k.count < Cradle::kPassesToSleep; ++i) holdAt(k, i % 2 == 0 ? -1.0f : 1.0f, half);
    release(k);
    EXPECT_EQ(k.count, Cradle::kPassesToSleep);
    EXPECT_LE(i, 9) << "within about a dozen seconds";
  }
}

// The push is an impulse per frame × the frame time: a second of pushing turns the cradle as far
// at 30 frames a second as at 120.
TEST_F(RockingCradle, ThePushPerSecondIsTheSameAtAnyFrameRate) {
  float turned[2];
  int k = 0;
  for (double frame : {1.0 / 30, 1.0 / 120}) {
    enter(Arrangement::simple);
    Cradle& c = cradle();
    c.onPointerDown(at({-1, 0.5f}));
    for (double t = 0; t < 1.0 - 1e-9; t += frame) {
      c.onPointerDrag(at({-1, 0.5f}));
      engine->frame(frame);
    }
    turned[k++] = tilt(c);
  }
  EXPECT_GT(turned[0], 2.0f);
  EXPECT_NEAR(turned[0], turned[1], 0.1f * turned[1]);
}

TEST_F(RockingCradle, OneCreakAPushNotOneAFrame) {
  Level32* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Cradle& c = cradle();
  const uint64_t mark = sounds().mark();
  auto creaks = [&] { return sounds().count("creak-1", mark) + sounds().count("creak-2", mark) + sounds().count("creak-3", mark); };
  press(c, {0, 0.5f});
  holdAt(c, 0, 0.3);  // on the middle: no push, no creak
  EXPECT_EQ(creaks(), 0);
  holdAt(c, -1, 1.0);
  EXPECT_EQ(creaks(), 1) << "held on one side: one push";
  holdAt(c, -1.5f, 0.5);
  EXPECT_EQ(creaks(), 1) << "still the same side";
  holdAt(c, 1, 1.0);
  EXPECT_EQ(creaks(), 2) << "the other way: a new push";
  release(c);
  press(c, {1, 0.5f});
  holdAt(c, 1, 0.5);
  EXPECT_EQ(creaks(), 3) << "a new press";
  release(c);
}

TEST_F(RockingCradle, NothingCountsDuringTheStartingSwingNorAfterTheFifthPass) {
  Level32* l = enter(Arrangement::simple, false);
  ASSERT_NE(l, nullptr);
  Cradle& c = cradle();
  ef::Collider& star = *find("**/Room/Marker")->getComponent<ef::Collider>();
  frames(2);
  ASSERT_TRUE(c.inIntro());
  c.onTriggerEnter(star);
  EXPECT_EQ(c.count, 0);
  seconds(1.1);
  ASSERT_FALSE(c.inIntro());
  c.onTriggerEnter(star);
  EXPECT_EQ(c.count, 1);

  rock(c, 16);
  ASSERT_EQ(c.count, Cradle::kPassesToSleep);
  c.onTriggerEnter(star);
  seconds(3);  // swinging out freely, in and out of the stars
  EXPECT_EQ(c.count, Cradle::kPassesToSleep);
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(RockingCradle, TheFifthPassPutsTheBabyToSleepAndTheLevelIsClearedAfterFourAndAHalfSeconds) {
  Level32* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Cradle& c = cradle();
  EXPECT_TRUE(c.babyCryingSource->isPlaying()) << "crying from the start";
  EXPECT_TRUE(c.tween.isActive()) << "the crying sign pulses";
  const uint64_t mark = sounds().mark();
  rock(c, 16);
  ASSERT_EQ(c.count, Cradle::kPassesToSleep);
  EXPECT_FALSE(c.isTaping);
  EXPECT_FALSE(c.babyCryingSource->isPlaying());
  EXPECT_EQ(sounds().count("yawn", mark), 1);
  EXPECT_EQ(sounds().count("lullaby", mark), 1);
  EXPECT_FALSE(c.cryingFace->object().activeSelf());
  EXPECT_TRUE(c.happyFace->object().activeSelf());
  EXPECT_FALSE(c.babyMouth->activeSelf());
  EXPECT_FALSE(c.cryingSign->activeSelf());
  EXPECT_FALSE(c.tween.isActive());
  ASSERT_TRUE(c.sleepSign->activeSelf());
  auto* sign = c.sleepSign->getComponent<ef::SpriteRenderer>();
  EXPECT_LT(sign->color().a, 0.5f) << "fading in";
  const float from = c.sleepSign->position().y;
  seconds(1.0);
  EXPECT_NEAR(sign->color().a, 1.0f, 0.02f);
  EXPECT_GT(c.sleepSign->position().y, from) << "rising";

  // No more rocking: a held finger pushes nothing.
  const float before = c.rb->angularVelocity();
  c.onPointerDown(at({-1, 0.5f}));
  c.onPointerDrag(at({-1, 0.5f}));
  EXPECT_FLOAT_EQ(c.rb->angularVelocity(), before);
  c.onPointerUp(at({-1, 0.5f}));

  seconds(3.2);  // 4.2 s asleep
  EXPECT_FALSE(l->isLevelCleared) << "the lullaby plays first";
  seconds(0.4);
  EXPECT_TRUE(l->isLevelCleared);
}

TEST_F(RockingCradle, TheCryingFollowsTheSoundSetting) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enter(Arrangement::simple);
  Cradle& c = cradle();
  EXPECT_FALSE(c.babyCryingSource->isPlaying());
  const uint64_t mark = sounds().mark();
  rock(c, 16);
  ASSERT_EQ(c.count, Cradle::kPassesToSleep);
  EXPECT_EQ(sounds().count("", mark), 0);
}

TEST_F(RockingCradle, ScenarioPlayShowsEachDesignAndRestartsFourSecondsAfterTheBabySleeps) {
  for (int design : {1, 2, 0}) {
    SCOPED_TRACE(::testing::Message() << "design " << design);
    Level32* l = enter(Arrangement::scenario, false);
    ASSERT_NE(l, nullptr);
    EXPECT_GE(designs(designReport(design)), 1u);
    EXPECT_EQ(l->cradle->sprite, l->allCradle.at(design));
    EXPECT_EQ(l->cradleChild->sprite, l->allCradleChild.at(design));
    EXPECT_EQ(l->cradleInner->sprite, l->allCradleInner.at(design));
    EXPECT_EQ(l->cryFace->sprite, l->allCryFace.at(design));
    EXPECT_EQ(l->happyFaceFace->sprite, l->allHappyFaceFace.at(design));
  }
  Level32* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  LevelOutcome::reset();
  const uint64_t run = l->object().id();
  rock(cradle(), 16);
  EXPECT_TRUE(l->isLevelCleared) << "recorded at once";
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(3.8);
  EXPECT_EQ(level()->object().id(), run);
  seconds(0.4);
  ASSERT_NE(level(), nullptr);
  EXPECT_NE(level()->object().id(), run) << "restarted";
  EXPECT_FALSE(lm()->levelCompleteCalled);
  EXPECT_EQ(LevelOutcome::completions, 1);
}
