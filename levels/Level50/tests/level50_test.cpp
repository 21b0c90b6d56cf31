// The safe, played through the real template: the keypad's three-digit attempts (right, wrong,
// presses after the right one), a fourth press while the third waits for its release, the wheel
// that turns only once the combination is right and only the right way, the door that opens once,
// the sound setting's say over the buzzes, the painting that only goes down, and the designs with
// their notes and the scenario restart.
#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level50/Level50.h"
#include "levels/Level50/Level50Buttons.h"
#include "levels/Level50/Level50DragHandle.h"
#include "levels/Level50/Level50ScriptDrag.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct Safe : LevelFixture {
  Safe() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  Level50* safe() { return dynamic_cast<Level50*>(level()); }
  Level50Buttons& key(char digit) {
    return *find(std::string("**/Keypad/Key") + digit)->getComponent<Level50Buttons>();
  }
  Level50DragHandle& wheel() { return *find("**/Door/Wheel")->getComponent<Level50DragHandle>(); }
  Level50ScriptDrag& painting() { return *find("**/Level50/Painting")->getComponent<Level50ScriptDrag>(); }
  float angle() { return wheel().gameObject()->localRotation(); }
  void tapKey(char digit) {
    Level50Buttons& k = key(digit);
    press(k, k.gameObject()->position());
    release(k);
  }
  void enter(const std::string& digits) {
    for (char d : digits) tapKey(d);
  }
  /// Takes the wheel and holds the finger at world x `fingerX` for `secs`.
  void turn(float fingerX, double secs) {
    Level50DragHandle& w = wheel();
    press(w, w.gameObject()->position());
    pointer = {fingerX, w.gameObject()->position().y};
    hold(w, secs);
  }
  bool red(char digit) { return key(digit).label()->color() == safe()->pressedColor; }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, 0); }
};

TEST_F(Safe, ThreeDigitsAreComparedAtTheThirdReleaseAndAWrongGuessClearsTheKeypad) {
  ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
  Level50& l = *safe();
  ASSERT_EQ(l.abc, "352");
  struct Case {
    const char* digits;
    bool opens;
  };
  for (const Case c : {Case{"123", false}, {"253", false}, {"355", false}, {"352", true}}) {
    SCOPED_TRACE(c.digits);
    tapKey(c.digits[0]);
    tapKey(c.digits[1]);
    Level50Buttons& third = key(c.digits[2]);
    press(third, third.gameObject()->position());
    EXPECT_EQ(l.count, 3);
    EXPECT_FALSE(l.isMoveLock) << "nothing is compared before the release";
    EXPECT_TRUE(red(c.digits[2]));
    release(third);
    EXPECT_EQ(l.isMoveLock, c.opens);
    if (!c.opens) {
      EXPECT_EQ(l.count, 0);
      EXPECT_EQ(l.pinCode, "");
      EXPECT_TRUE(l.EnterPinCode.empty());
      for (char d : std::string(c.digits)) EXPECT_FALSE(red(d)) << d << " is black again";
    }
  }
  EXPECT_EQ(plays("safe-pin-wrong"), 3);
  EXPECT_EQ(plays("safe-pin-right"), 1);
  EXPECT_EQ(l.SafeLock->getComponent<ef::Image>()->sprite->name.find("lock_open") != std::string::npos, true);
  seconds(0.25);
  EXPECT_GT(l.SafeLock->localScale().x, 1.02f) << "the lock pulses";
  // After the right combination a tap only vibrates: no digit, no beep, no second check.
  const int beeps = plays("safe-key-beep");
  const int rigid = VibrationLog::count(VibrationType::rigid);
  enter("999");
  EXPECT_EQ(l.pinCode, "352");
  EXPECT_EQ(l.count, 3);
  EXPECT_FALSE(red('9'));
  EXPECT_EQ(plays("safe-key-beep"), beeps);
  EXPECT_EQ(plays("safe-pin-right"), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), rigid + 3);
}

// A press while three digits wait for the third key's release used to count a fourth digit: the
// release then skipped the comparison and the keypad never took a digit again.
TEST_F(Safe, AFourthPressBeforeTheThirdIsReleasedCannotJamTheKeypad) {
  ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
  Level50& l = *safe();
  tapKey('1');
  tapKey('2');
  Level50Buttons& third = key('3');
  Level50Buttons& fourth = key('4');
  press(third, third.gameObject()->position());
  press(fourth, fourth.gameObject()->position());  // a second finger
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.pinCode, "123");
  EXPECT_FALSE(red('4'));
  release(third);
  EXPECT_EQ(l.count, 0) << "the wrong guess was compared and cleared";
  release(fourth);
  EXPECT_EQ(l.count, 0);
  enter("352");
  EXPECT_TRUE(l.isMoveLock) << "the keypad still takes the right combination";
}

TEST_F(Safe, TheWheelTurnsOnlyOnceTheCombinationIsRightAndOnlyTheRightWay) {
  ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
  Level50DragHandle& w = wheel();
  const float start = angle();
  ASSERT_FLOAT_EQ(start, 180);
  turn(1.5f, 1);
  release(w);
  EXPECT_FLOAT_EQ(angle(), start) << "locked: it does not move";
  enter("352");
  // The wrong way holds it at the start: it never wraps round to an open angle.
  turn(-2.5f, 8);
  EXPECT_FLOAT_EQ(angle(), start);
  EXPECT_FALSE(w.turnedOpen());
  release(w);
  EXPECT_FALSE(w.doorOpened());
  // The right way: rotationSpeed degrees per unit of finger x per second, clockwise.
  turn(1.0f, 0.5);
  EXPECT_NEAR(start - angle(), w.rotationSpeed * 1.0f * 0.5f, 1.5f);
  EXPECT_FALSE(w.turnedOpen());
  hold(w, 3);
  EXPECT_FLOAT_EQ(angle(), w.openAngle) << "it stops at the open angle";
  EXPECT_TRUE(w.turnedOpen());
  EXPECT_FALSE(w.doorOpened()) << "the door waits for the release";
  release(w);
  EXPECT_TRUE(w.doorOpened());
}

TEST_F(Safe, TheDoorOpensOnceAndTheMainSequenceCompletesOnceAfterItsDelay) {
  ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
  Level50& l = *safe();
  enter("352");
  turn(2.0f, 2);
  release(wheel());
  EXPECT_EQ(plays("safe-diamond-shine"), 1);
  EXPECT_FALSE(l.ended());
  seconds(l.completeDelay + 0.05);
  EXPECT_TRUE(l.isLevelCleared);
  EXPECT_FALSE(find("**/Safe/Door")->activeSelf()) << "the door swung open";
  EXPECT_TRUE(find("**/Safe/Inside")->activeInHierarchy());
  // Acting on after the end: more presses and releases of the wheel open nothing again.
  for (int i = 0; i < 3; ++i) {
    press(wheel(), wheel().gameObject()->position());
    release(wheel());
  }
  enter("352");
  seconds(4);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(plays("safe-diamond-shine"), 1);
}

TEST_F(Safe, TheSoundSettingDecidesTheBuzzesOfAnAttempt) {
  struct Case {
    bool soundsOn;
    int warnings, successes, sounds;
  };
  for (const Case c : {Case{true, 1, 2, 8}, Case{false, 0, 1, 0}}) {
    SCOPED_TRACE(c.soundsOn);
    ef::Prefs::setInt(keys::kSounds, c.soundsOn ? 0 : 1);
    ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
    engine->system<ef::AudioSystem>()->playLog().clear();
    VibrationLog::clear();
    enter("111");
    enter("352");
    EXPECT_EQ(VibrationLog::count(VibrationType::warning), c.warnings);
    EXPECT_EQ(VibrationLog::count(VibrationType::success), c.successes);
    EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 6) << "every press vibrates";
    EXPECT_EQ(plays(""), c.sounds) << "six beeps, the buzz and the chime";
  }
}

TEST_F(Safe, ThePaintingOnlySlidesDownToItsBoundAndSpringsBackWhenLetGo) {
  ASSERT_NE(play<Level50>("Level50", Arrangement::simple), nullptr);
  Level50ScriptDrag& p = painting();
  ef::Object& o = *p.gameObject();
  const Vec2 hung = o.position();
  const float bound = p.scriptDragBound->position().y;
  press(p, hung);
  dragTo(p, hung + Vec2{0.8f, 0.6f}, 0.2);
  EXPECT_EQ(o.position(), hung) << "not up, not sideways";
  dragTo(p, hung + Vec2{0, -0.5f}, 0.2);
  EXPECT_NEAR(o.position().y, hung.y - 0.5f, 1e-4f);
  dragTo(p, hung + Vec2{0, -0.2f}, 0.2);
  EXPECT_NEAR(o.position().y, hung.y - 0.5f, 1e-4f) << "it never climbs back while held";
  dragTo(p, hung + Vec2{0, -9}, 0.2);
  EXPECT_FLOAT_EQ(o.position().y, bound);
  EXPECT_FLOAT_EQ(o.position().x, hung.x);
  release(p);
  EXPECT_EQ(o.position(), hung);
}

TEST_F(Safe, EachDesignShowsItsNoteAndTakesItsCombination) {
  struct Case {
    int counter, design;
    const char *note, *combination;
  };
  // A counter saved when the level had more designs starts the cycle again at design 0.
  size_t reports[5] = {};
  for (const Case c : {Case{1, 1, "note_1", "614"}, {2, 2, "note_2", "125"}, {3, 3, "note_3", "436"},
                       {4, 4, "note_4", "263"}, {5, 0, "note_0", "352"}, {9, 0, "note_0", "352"}}) {
    SCOPED_TRACE(c.counter);
    ++reports[c.design];
    ef::Prefs::setInt("Level50", c.counter);
    ASSERT_NE(play<Level50>("Level50", Arrangement::scenario), nullptr);
    Level50& l = *safe();
    EXPECT_EQ(l.design(), c.design);
    EXPECT_EQ(designs(designReport(c.design)), reports[c.design]);
    EXPECT_NE(l.hintRender->sprite->name.find(c.note), std::string::npos);
    EXPECT_EQ(l.abc, c.combination);
    EXPECT_EQ(l.combinationOf(c.design), c.combination);
  }
}

TEST_F(Safe, ScenarioPlayRecordsTheOpeningAndRestartsWithTheNextNote) {
  ef::Prefs::deleteKey("Level50");
  ASSERT_NE(play<Level50>("Level50", Arrangement::scenario), nullptr);
  pacingFlag(false);
  Level50& l = *safe();
  ASSERT_EQ(l.design(), 1);
  enter(l.abc);
  turn(2.0f, 2);
  release(wheel());
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(restartsBetween(l.resetDelay - 0.1, 0.2));
  ASSERT_NE(safe(), nullptr);
  EXPECT_EQ(safe()->design(), 2);
  EXPECT_EQ(safe()->abc, "125");
}

}  // namespace
