// The running tap, played through the real template: the grip's sideways push within the wheel's
// reach, the closing rate, the rush that drops at widths 70 and 40, the quarter-second grace, the
// main sequence's single ending, scenario play's reopening with one fade and one change of rush,
// the pacing flag, and the sound setting.
#include <algorithm>
#include <memory>
#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "level_fixture.h"
#include "levels/Level29/Level29.h"
#include "levels/Level29/Level29Tap.h"
#include "levels/Level29/Level29TapDrag.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

constexpr float kGripY = 2.12f;
constexpr float kRestX = -0.6f;

struct Tap : LevelFixture {
  Tap() { engine->addSystem(std::make_unique<ef::AnimatorSystem>()); }
  Level29Tap& tap() { return *find("**/Room/Tap")->getComponent<Level29Tap>(); }
  Level29TapDrag& grip() { return *find("**/Room/Grip")->getComponent<Level29TapDrag>(); }
  ef::Object* water() { return find("**/Room/Water"); }
  float alpha() { return tap().waterLayer->color().a; }
  /// Takes the grip and slides the finger `dx` sideways in `secs`, then holds it `holdSecs`.
  void push(float dx, double secs, double holdSecs = 0, bool letGo = true) {
    press(grip(), {kRestX, kGripY});
    dragTo(grip(), {kRestX + dx, kGripY}, secs);
    if (holdSecs > 0) hold(grip(), holdSecs);
    if (letGo) release(grip());
  }
  /// Pushes slowly the effective way (within the wheel's reach) until the tap has changed.
  void turnFully(float way) {
    for (int i = 0; i < 10; ++i) {
      push(0.7f * way, 0.5, 0.3);  // the press itself clears the last change's stop
      if (tap().stopOnCompletion) return;
    }
  }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, mark); }
  uint64_t mark = 0;
  void markSounds() { mark = engine->system<ef::AudioSystem>()->playLog().mark(); }
};

TEST_F(Tap, TheGripMovesSidewaysWithinTheWheelsReachAndJumpsBackWhenLetGo) {
  ASSERT_NE(play<Level29>("Level29", Arrangement::simple), nullptr);
  const float right = find("**/Room/GripRight")->position().x, left = find("**/Room/GripLeft")->position().x;
  struct Case {
    Vec2 finger;
    float x;
  };
  for (const Case c : {Case{{kRestX + 0.3f, kGripY - 1.0f}, kRestX + 0.3f}, {{2.5f, kGripY + 2}, right},
                       {{-2.5f, kGripY}, left}}) {
    SCOPED_TRACE(c.x);
    press(grip(), {kRestX, kGripY});
    dragTo(grip(), c.finger, 0.1);
    EXPECT_NEAR(grip().gameObject()->position().x, c.x, 1e-4f) << "placed, not smoothed, and held to the wheel";
    EXPECT_FLOAT_EQ(grip().gameObject()->position().y, kGripY);
    release(grip());
    EXPECT_NEAR(grip().gameObject()->position().x, kRestX, 1e-5f);
  }
}

// A second of pushing closes the tap: the stream and the splash shrink 100 a second of turning,
// and the rush drops to medium just below width 70 and to low just below 40.
TEST_F(Tap, PushingRightShrinksTheStreamAHundredASecondAndTheRushDropsAt70And40) {
  ASSERT_NE(play<Level29>("Level29", Arrangement::simple), nullptr);
  Level29Tap& t = tap();
  EXPECT_FLOAT_EQ(t.width(), 100);
  EXPECT_TRUE(t.highFlowSound->isPlaying());
  press(grip(), {kRestX, kGripY});
  float mediumAt = -1, lowAt = -1;
  int frames = 0;
  for (; frames < 128 && !t.IsLevelClear; ++frames) {
    pointer.x += 0.5f / 64;  // half a unit a second: within reach for well over a second
    grip().onPointerDrag(at(pointer));
    engine->frame(kFrame);
    if (mediumAt < 0 && t.isMedSound) mediumAt = t.width();
    if (lowAt < 0 && t.isLowSound) lowAt = t.width();
    EXPECT_FLOAT_EQ(t.objects[1]->localScale().x, t.objects[1]->localScale().y);
  }
  release(grip());
  ASSERT_TRUE(t.IsLevelClear);
  EXPECT_NEAR(frames, 64, 2) << "about one second of pushing";
  EXPECT_LT(mediumAt, 70.0f);
  EXPECT_GT(mediumAt, 70.0f - 100.0f / 64 - 0.01f);
  EXPECT_LT(lowAt, 40.0f);
  EXPECT_GT(lowAt, 40.0f - 100.0f / 64 - 0.01f);
  EXPECT_FLOAT_EQ(t.width(), 0);
  EXPECT_EQ(t.objects[1]->localScale(), (Vec2{0, 0}));
}

TEST_F(Tap, AShortPushClosesItPartlyAndTheGraceIsAQuarterSecond) {
  ASSERT_NE(play<Level29>("Level29", Arrangement::simple), nullptr);
  Level29Tap& t = tap();
  // Pushed for 0.2 s, then held still: it turns on for the quarter-second grace, then stops.
  push(0.3f, 12.0 / 64, 0.6, false);
  const float afterPush = t.width();
  EXPECT_NEAR(afterPush, 100 - 100 * (12 + 16) / 64.0f, 100 / 64.0f + 0.01f) << "12 frames pushed, 16 of grace";
  EXPECT_FALSE(t.isBeingDrag);
  hold(grip(), 0.5);
  EXPECT_FLOAT_EQ(t.width(), afterPush) << "a grip held still turns nothing";
  // Pushing the other way (left while open) turns nothing either.
  dragTo(grip(), {kRestX - 0.5f, kGripY}, 0.3);
  EXPECT_FLOAT_EQ(t.width(), afterPush);
  release(grip());
  seconds(1);
  EXPECT_FLOAT_EQ(t.width(), afterPush) << "the stream keeps its width while the grip rests";
  EXPECT_FALSE(t.tapSound->isPlaying());
}

TEST_F(Tap, ClosedTheMainSequencesLevelIsClearedOnceAndTheSinkDriesUp) {
  ASSERT_NE(play<Level29>("Level29", Arrangement::simple), nullptr);
  Level29Tap& t = tap();
  turnFully(1);
  ASSERT_TRUE(t.IsLevelClear);
  EXPECT_TRUE(level()->isLevelCleared);
  for (ef::AudioSource* s : {t.highFlowSound, t.medFlowSound, t.lowFlowSound, t.tapSound}) EXPECT_FALSE(s->isPlaying());
  seconds(0.3);
  EXPECT_FLOAT_EQ(alpha(), 0);
  // Pushed on either way after the end: nothing opens, nothing ends again.
  markSounds();
  push(-0.7f, 0.5, 0.3);
  push(0.7f, 0.5, 0.3);
  EXPECT_TRUE(t.IsLevelClear);
  EXPECT_FLOAT_EQ(t.width(), 0);
  EXPECT_EQ(plays("flow-high"), 0);
  EXPECT_EQ(plays("tap-squeak"), 0);
  seconds(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

// Reopening used to start a new fade of the sink's water every frame once the stream was 10 wide,
// and to run its change of rush over and over: one fade, and the full rush started once.
TEST_F(Tap, ReopeningFadesTheWaterInOnceAndBringsTheFullRushBackOnce) {
  ef::Prefs::deleteKey("Level29");
  ASSERT_NE(play<Level29>("Level29", Arrangement::scenario), nullptr);
  pacingFlag(false);
  Level29Tap& t = tap();
  turnFully(1);
  ASSERT_TRUE(t.IsLevelClear);
  EXPECT_TRUE(level()->isLevelCleared);
  EXPECT_EQ(designs(designReport(1)), 1u);
  seconds(0.5);
  markSounds();
  press(grip(), {kRestX, kGripY});
  int mostFades = 0;
  bool highFirst = false, begun = false;
  int sinceTen = -1;  // frames since the stream grew to 10
  float alphaLater = -1;
  for (int i = 0; i < 160 && t.IsLevelClear; ++i) {
    pointer.x -= 0.5f / 64;
    grip().onPointerDrag(at(pointer));
    engine->frame(kFrame);
    if (!begun && t.width() > 0) {
      begun = true;
      highFirst = t.isHighSound && t.highFlowSound->isPlaying();
    }
    mostFades = std::max(mostFades, ef::tween::countOf(water()));
    if (sinceTen < 0 && t.width() >= 10) sinceTen = 0;
    if (sinceTen >= 0 && ++sinceTen == 16) alphaLater = alpha();  // 0.25 s on, still opening
  }
  release(grip());
  ASSERT_FALSE(t.IsLevelClear);
  EXPECT_TRUE(highFirst) << "the full rush is back as soon as the opening begins";
  EXPECT_EQ(mostFades, 1);
  EXPECT_FLOAT_EQ(alphaLater, 1) << "one 0.2 s fade, not one restarted every frame";
  EXPECT_EQ(plays("flow-high"), 1);
  EXPECT_EQ(plays("flow-med"), 0);
  EXPECT_EQ(plays("flow-low"), 0);
  EXPECT_TRUE(t.highFlowSound->isPlaying());
  EXPECT_FLOAT_EQ(t.width(), 100);
  EXPECT_EQ(t.objects[1]->localScale(), (Vec2{100, 100}));
  seconds(0.3);
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_EQ(designs(designReport(1)), 2u) << "every full change is a finished play";
}

TEST_F(Tap, AFullChangeWaitsForTheNextPressAndRestartsWhenThePacingFlagIsUp) {
  ef::Prefs::deleteKey("Level29");
  ASSERT_NE(play<Level29>("Level29", Arrangement::scenario), nullptr);
  pacingFlag(false);
  ef::Ref<LevelManager> first(lm());
  Level29Tap& t = tap();
  // One long push that closes it and keeps going the other way while still held: nothing more.
  press(grip(), {kRestX, kGripY});
  dragTo(grip(), {kRestX + 0.7f, kGripY}, 1.0);
  hold(grip(), 0.5);
  ASSERT_TRUE(t.IsLevelClear);
  dragTo(grip(), {kRestX - 0.7f, kGripY}, 0.7);
  EXPECT_FLOAT_EQ(t.width(), 0) << "stopped until the next press";
  release(grip());
  seconds(4);
  EXPECT_TRUE(first && first.get() == lm()) << "flag down: no restart";
  pacingFlag(true);
  turnFully(-1);
  ASSERT_FALSE(t.IsLevelClear);
  seconds(3.2);
  EXPECT_FALSE(first) << "flag up: the full change restarts the level";
  ASSERT_NE(level(), nullptr);
}

TEST_F(Tap, WithSoundsOffItRunsAndTurnsSilently) {
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_NE(play<Level29>("Level29", Arrangement::scenario), nullptr);
  pacingFlag(false);
  turnFully(1);
  ASSERT_TRUE(tap().IsLevelClear);
  turnFully(-1);
  ASSERT_FALSE(tap().IsLevelClear);
  for (const char* clip : {"flow-high", "flow-med", "flow-low", "tap-squeak"}) EXPECT_EQ(plays(clip), 0) << clip;
}

}  // namespace
