// The note counter, played through the real template: the display's number format, holds that
// add up to the main sequence's ten seconds, carrying it about, an ending that falls quiet while
// the finger stays down, scenario play that never ends, and the sound setting.
#include <string>

#include "core/pref_keys.h"
#include "engine/particles.h"
#include "level_fixture.h"
#include "levels/Level48/Level48.h"
#include "levels/Level48/Level48MoneyMachine.h"
#include "presentation/vibration.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

// Each helper looks the machine up afresh through machine(), which gives null when the template is
// not in play. The others use that pointer unchecked, so a test must get past its ASSERT_NE on
// play() before calling them.
struct MoneyMachine : LevelFixture {
  Level48MoneyMachine* machine() {
    ef::Object* o = find("**/Level48/Machine");
    return o ? o->getComponent<Level48MoneyMachine>() : nullptr;
  }
  Vec2 centre() { return machine()->gameObject()->position(); }
  // One sounding source is enough for true, so a false result means that the whole set in
  // machineSounds is quiet.
  bool anySoundPlaying() {
    for (ef::AudioSource* s : machine()->machineSounds)
      if (s->isPlaying()) return true;
    return false;
  }
  // Reads the flag of the continued vibration, not single knocks. With no vibrator instance the
  // answer is false.
  bool buzzing() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, 0); }
};

// The cases sit on the edges of the format. The unit is picked before rounding, so 999999 becomes
// 999.999 and reads "1000K", not "1M". A zero decimal is dropped: 10049 gives 10.0 and reads
// "10K". 1250000000 is exactly 1.25 billion, a true tie, and must go up to "1.3B".
TEST(Level48Display, AmountsReadAsThousandsMillionsAndBillionsRoundedHalfAwayFromZero) {
  struct Case {
    int num;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, {1001, "1001"}, {9999, "9999"}, {10000, "10K"}, {10049, "10K"}, {12345, "12.3K"},
                       {12350, "12.4K"}, {999949, "999.9K"}, {999999, "1000K"}, {1000000, "1M"}, {1049999, "1M"},
                       {1050000, "1.1M"}, {1500000, "1.5M"}, {999999999, "1000M"}, {1000000000, "1B"},
                       {1250000000, "1.3B"}}) {
    // Names the amount in a failure message, since all cases share one expectation.
    SCOPED_TRACE(c.num);
    EXPECT_EQ(Level48MoneyMachine::FormatNumber(c.num), c.text);
  }
}

// A frame of 1/64 s is exact in binary, so the summed time can be compared with whole seconds. The
// first hold makes 384 frames, and the level needs 640.
TEST_F(MoneyMachine, TwoHoldsOfSixAndFourSecondsClearTheMainSequence) {
  ASSERT_NE(play<Level48>("Level48", Arrangement::simple), nullptr);
  Level48MoneyMachine& m = *machine();
  EXPECT_EQ(m.moneyTxt->text, "1000");
  const Vec2 home = centre();
  press(m, home);  // the press frame runs the machine too: 1 + 383 frames of 1/64 s are 6 s
  hold(m, 383.0 / 64);
  release(m);
  EXPECT_FALSE(level()->isLevelCleared);
  EXPECT_FLOAT_EQ(m.time, 6.0f);
  EXPECT_FALSE(anySoundPlaying());
  EXPECT_FALSE(m.par->isEmitting());
  EXPECT_FALSE(buzzing());
  press(m, home);
  // 3.9 s is 249.6 frames, so with the press frame this hold stays short of the 256 still needed,
  // by five or six frames. The six frames that follow cover either case.
  hold(m, 3.9);
  EXPECT_FALSE(level()->isLevelCleared) << "the time is summed over holds, never reset";
  EXPECT_LT(m.time, 10.0f);
  hold(m, 6.0 / 64);
  EXPECT_FLOAT_EQ(m.time, 10.0f);
  EXPECT_TRUE(level()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  release(m);
}

// The ending stops the machine then and there: a finger kept down must not keep it buzzing and
// rattling through the completion, nor count on, nor end the level again.
TEST_F(MoneyMachine, TheEndFallsQuietAtOnceWhileTheFingerStaysDown) {
  ASSERT_NE(play<Level48>("Level48", Arrangement::simple), nullptr);
  Level48MoneyMachine& m = *machine();
  press(m, centre());
  hold(m, 2);
  ASSERT_TRUE(anySoundPlaying());
  ASSERT_TRUE(m.par->isEmitting());
  ASSERT_TRUE(buzzing());
  // Together with the first two seconds this passes the ten-second end, with no release in
  // between.
  hold(m, 8.1);
  ASSERT_TRUE(level()->isLevelCleared);
  EXPECT_FALSE(anySoundPlaying());
  EXPECT_FALSE(m.par->isEmitting());
  EXPECT_FALSE(buzzing());
  // With the image no longer a raycast target, a later press cannot land on the machine.
  EXPECT_FALSE(m.gameObject()->getComponent<ef::Image>()->raycastTarget());
  // Taken after the end, so any later change in money would mean that the machine still runs.
  const int counted = m.money;
  EXPECT_EQ(m.moneyTxt->text, Level48MoneyMachine::FormatNumber(counted)) << "the last frame still counts";
  hold(m, 1);
  EXPECT_EQ(m.money, counted);
  release(m);
  press(m, centre());
  hold(m, 1);
  EXPECT_FALSE(m.isPointerDown) << "it takes the finger no more";
  EXPECT_EQ(m.money, counted);
  EXPECT_FALSE(anySoundPlaying());
  release(m);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(MoneyMachine, HeldItFollowsTheFingerAndGoesBackWhereItWasPickedUp) {
  ASSERT_NE(play<Level48>("Level48", Arrangement::simple), nullptr);
  Level48MoneyMachine& m = *machine();
  const Vec2 home = centre();
  // An off-centre grip tells keeping the offset apart from snapping to the finger: the centre must
  // move by -1.2 in x, while a snap would leave it at home.x + 0.4 - 1.2, that is 0.8 to the left.
  const Vec2 grip = home + Vec2{0.4f, -0.3f};
  press(m, grip);
  dragTo(m, grip + Vec2{-1.2f, -0.8f}, 0.3);
  EXPECT_NEAR(centre().x, home.x - 1.2f, 1e-4f) << "placed under the finger, not trailing it";
  EXPECT_NEAR(centre().y, home.y - 0.8f, 1e-4f);
  release(m);
  EXPECT_NEAR(centre().x, home.x, 1e-4f);
  EXPECT_NEAR(centre().y, home.y, 1e-4f);
}

TEST_F(MoneyMachine, ScenarioPlayCountsOneAFrameForAsLongAsItIsHeld) {
  ef::Prefs::deleteKey("Level48");
  ASSERT_NE(play<Level48>("Level48", Arrangement::scenario), nullptr);
  EXPECT_EQ(designs(designReport(1)), 1u);
  Level48MoneyMachine& m = *machine();
  press(m, centre());
  // Read after the press, whose own frame already counts, so only the 12 * 64 = 768 held frames
  // are compared. Twelve seconds also outlasts the ten that end the main sequence.
  const int start = m.money;
  hold(m, 12);
  EXPECT_EQ(m.money, start + 12 * 64) << "one a frame";
  EXPECT_FALSE(level()->isLevelCleared);
  EXPECT_TRUE(m.is_dragable);
  EXPECT_TRUE(anySoundPlaying());
  release(m);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

TEST_F(MoneyMachine, WithSoundsOffItRunsSilently) {
  // The value 1 turns sounds off here. It is set before play() so that the level starts with it.
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_NE(play<Level48>("Level48", Arrangement::simple), nullptr);
  Level48MoneyMachine& m = *machine();
  press(m, centre());
  hold(m, 1);
  // Flying notes prove that the press was taken, so the zero counts below come from the setting
  // and not from an idle machine.
  EXPECT_TRUE(m.par->isEmitting());
  for (const char* clip : {"machine-motor", "note-flutter", "counter-tick"}) EXPECT_EQ(plays(clip), 0) << clip;
  release(m);
}

}  // namespace
