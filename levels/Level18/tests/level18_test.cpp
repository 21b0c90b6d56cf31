// Crumpled shirt: the end at the first report of 90 %, once; the sole plate and the erasing only
// while the iron is held; the buzz over wrinkles that a still iron, leaving the wrinkles or letting
// go stops (the release hides the plate, and that stops the buzz); the steam's hiss while the iron
// moves; the sound setting; the shirts of scenario play.
#include "tool_level_fixture.h"

#include <string>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "levels/Level18/Level18.h"
#include "levels/Level18/Level18ChildCollider.h"
#include "levels/Level18/Level18Iron.h"

using namespace everyfix;
using everyfix::testing::ToolLevelFixture;
using ef::Vec2;

namespace {

// Shared helpers for driving the iron by finger and reading its feedback. The accessors look
// everything up afresh from the current level, since a restart replaces it.
struct Ironing : ToolLevelFixture {
  void enterLevel(bool simple) {
    // Set before the level is entered, so sounds that start with it are covered as well.
    ef::Prefs::setInt(keys::kSounds, 0);  // on
    ASSERT_NE(play("Level18", simple), nullptr);
    frames(2);
  }
  Level18* lvl() { return dynamic_cast<Level18*>(level()); }
  Level18Iron* iron() { return lvl()->_rinseTool; }
  ef::Object& ironObj() { return iron()->object(); }
  Level18ChildCollider* plate() { return iron()->childCollider->getComponent<Level18ChildCollider>(); }
  void pressIron() { pressAt(ironObj().position()); }
  // All four signs must agree: the plate's flag, its sound, the steam and the actual vibration.
  // quiet() wants all four off, so a half-stopped state fails both checks.
  bool buzz() {
    return plate()->isVibrating && plate()->wrinkleSound->isPlaying() && plate()->steamObj->activeSelf() && buzzing();
  }
  bool quiet() {
    return !plate()->isVibrating && !plate()->wrinkleSound->isPlaying() && !plate()->steamObj->activeSelf() && !buzzing();
  }
};

}  // namespace

TEST_F(Ironing, CrossingNinetyPercentSmoothsTheShirtOnceInBothArrangements) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "simple" : "scenario");
    enterLevel(simple);
    LevelManager* before = lm();
    struct Report { float progress; bool done; };
    // Reports are handed in directly, without ironing. 0.8999 is still short of 0.9 and must not
    // win by rounding; 0.91 wins, and the two after it must find the latch set.
    for (Report r : {Report{0.5f, false}, {0.89f, false}, {0.8999f, false}, {0.91f, true}, {0.95f, true}, {1.0f, true}}) {
      lvl()->OnCompleteRinse(r.progress);
      EXPECT_EQ(lvl()->isRinseCompleted, r.done) << r.progress;
    }
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_FLOAT_EQ(lvl()->_scratchCard->fraction(), 1.0f) << "the rest of the wrinkles vanish at once";
    EXPECT_FALSE(iron()->is_dragable);
    EXPECT_FALSE(iron()->is_allowed_to_return);
    if (!simple) {
      // Brackets the one-second restart delay: the old level is still there after 0.9 seconds and
      // replaced after 1.1.
      seconds(0.9);
      EXPECT_EQ(lm(), before);
      seconds(0.2);
      frames(2);
      EXPECT_NE(lm(), before) << "restarted a second after the smooth shirt";
    }
    // Clears the tally so that the second arrangement is again expected to reach exactly 1.
    LevelOutcome::reset();
  }
}

TEST_F(Ironing, ThePlateAndTheErasingRunOnlyWhileTheIronIsHeld) {
  enterLevel(true);
  solidPicture(*lvl()->_scratchCard, 720, 760);
  EXPECT_FALSE(iron()->childCollider->activeSelf());
  EXPECT_FALSE(lvl()->_scratchCard->inputEnabled());
  pressIron();
  EXPECT_TRUE(iron()->childCollider->activeSelf());
  EXPECT_TRUE(lvl()->_scratchCard->inputEnabled());
  moveFinger({-0.5f, 1.0f}, 40);
  // The drag is smoothed, so the iron needs these frames to catch up with the finger before the
  // spot under it is checked.
  frames(90);
  EXPECT_TRUE(erasedAt(*lvl()->_scratchCard, ironObj().position())) << "smoothed under the iron";
  releaseFinger();
  EXPECT_FALSE(iron()->childCollider->activeSelf());
  EXPECT_FALSE(lvl()->_scratchCard->inputEnabled());
  // Taken after the release; the stroke that misses the iron must leave this share unchanged.
  const float smoothed = lvl()->_scratchCard->fraction();
  pressAt({-2.5f, -4.5f});  // a finger elsewhere: no iron, no erasing
  moveFinger({0.5f, 1.0f}, 30);
  releaseFinger();
  EXPECT_FLOAT_EQ(lvl()->_scratchCard->fraction(), smoothed);
}

TEST_F(Ironing, TheBuzzRunsWhileTheIronGlidesOverWrinklesAndAStillIronStopsItWithinTwoFrames) {
  enterLevel(true);
  pressIron();
  moveFinger({0.3f, 0.4f}, 40);
  ASSERT_TRUE(plate()->overWrinkle());
  ASSERT_TRUE(buzz());
  // Counted while the buzz is running, so any restart during the still second would raise the
  // number.
  const int rigid = VibrationLog::count(VibrationType::rigid);
  // The iron must go on gliding after the finger stops; otherwise the two frames below would not
  // be measured from the end of the tail.
  ASSERT_GT(framesUntilStill(ironObj()), 10) << "the drag's tail outlasts the finger";
  frames(2);
  EXPECT_TRUE(quiet());
  EXPECT_TRUE(plate()->overWrinkle());
  seconds(1.0);
  EXPECT_TRUE(quiet()) << "an iron held still over a wrinkle does not start the buzz";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), rigid);
  // Only ten frames are needed here, as the iron never left the wrinkle and merely has to move
  // again.
  moveFinger({-0.3f, 0.4f}, 10);
  EXPECT_TRUE(buzz()) << "gliding on starts it again";
  moveFinger({-0.3f, -3.3f}, 40);  // down off the shirt, still gliding
  EXPECT_FALSE(plate()->overWrinkle());
  EXPECT_TRUE(quiet());
  releaseFinger();
}

// Covers the release in the middle of a glide, where the plate is hidden while still touching a
// wrinkle and the stop must come from its onDisable.
TEST_F(Ironing, LettingGoOverAWrinkleHidesThePlateAndStopsTheBuzz) {
  enterLevel(true);
  pressIron();
  moveFinger({0.0f, 0.8f}, 40);
  ASSERT_TRUE(buzz());
  releaseFinger();
  EXPECT_FALSE(iron()->childCollider->activeSelf());
  EXPECT_TRUE(quiet()) << "hiding the plate is leaving the wrinkles";
  EXPECT_FALSE(plate()->overWrinkle());
  // A few more frames show that nothing starts the buzz again once the iron is back at rest.
  frames(10);
  EXPECT_TRUE(quiet());
  // Picked up again at rest (off the shirt): nothing buzzes until it glides over a wrinkle.
  pressIron();
  frames(3);
  EXPECT_TRUE(quiet());
  moveFinger({0.0f, 0.8f}, 40);
  EXPECT_TRUE(buzz());
  releaseFinger();
}

TEST_F(Ironing, TheSteamHissesWhileTheHeldIronMovesAndStopsWhenItHoldsStill) {
  enterLevel(true);
  pressIron();
  frames(3);
  EXPECT_FALSE(iron()->steamBg->isPlaying()) << "held, not yet moving";
  // Separates the two effects: the hiss depends on movement alone, while the buzz also needs a
  // wrinkle under the plate.
  moveFinger({1.0f, -2.0f}, 20);  // below the shirt: steam without the buzz
  EXPECT_TRUE(iron()->steamBg->isPlaying());
  EXPECT_TRUE(quiet());
  ASSERT_GT(framesUntilStill(ironObj()), 10);
  frames(2);
  EXPECT_FALSE(iron()->steamBg->isPlaying());
  releaseFinger();
  // The release moves the iron back in one jump; had the watch not been reset, that jump could
  // pass for a glide.
  frames(3);
  EXPECT_FALSE(iron()->steamBg->isPlaying()) << "the jump back to rest is no glide";
}

TEST_F(Ironing, EverySoundHonoursTheSoundSetting) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    enterLevel(true);
    // Has to follow enterLevel, which switches the sounds on. The setting is therefore read at the
    // moment each sound would play.
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    pressIron();
    moveFinger({0.0f, 0.8f}, 40);
    // The vibration does not follow the sound setting, so it is expected in both rounds.
    EXPECT_TRUE(plate()->isVibrating);
    releaseFinger();
    for (const char* clip : {"iron-pick", "iron-release", "iron-steam", "iron-wrinkle"})
      EXPECT_EQ(sounds().count(clip, mark), on ? 1 : 0) << clip;
  }
}

TEST_F(Ironing, ScenarioPlayShowsTheNextShirtWithItsWrinkles) {
  struct Visit { int design; const char* colour; };
  // The visits go 1, 2, then round to 0, so three entries cover every shirt and the wrap back to
  // the first.
  for (Visit v : {Visit{1, "tomato"}, {2, "green"}, {0, "teal"}}) {
    SCOPED_TRACE(v.colour);
    enterLevel(false);
    EXPECT_EQ(designs(designReport(v.design)), 1u);
    EXPECT_NE(lvl()->shirtRend->sprite->name.find(std::string("shirt_") + v.colour), std::string::npos);
    EXPECT_NE(lvl()->_scratchCard->sourceSprite()->name.find(std::string("wrinkles_") + v.colour), std::string::npos);
    // A new wrinkle picture must start with nothing erased, whatever was done to the one before.
    EXPECT_FLOAT_EQ(lvl()->_scratchCard->fraction(), 0.0f);
  }
  enterLevel(true);
  EXPECT_NE(lvl()->shirtRend->sprite->name.find("shirt_teal"), std::string::npos) << "the main sequence keeps its shirt";
}

TEST_F(Ironing, IroningOnAfterTheEndChangesNothing) {
  enterLevel(true);
  pressIron();
  moveFinger({0.0f, 0.8f}, 40);
  // Wins in the middle of a glide, with the finger still down and the buzz running, so the end
  // itself has to silence the plate.
  lvl()->OnCompleteRinse(0.92f);
  EXPECT_TRUE(quiet()) << "the buzz stops with the smooth shirt";
  // The same place is compared twice: after the finger moves on, because the iron can no longer be
  // dragged, and after the release, because it may no longer jump back.
  const Vec2 held = ironObj().position();
  moveFinger({1.0f, 0.0f}, 20);
  EXPECT_EQ(ironObj().position(), held);
  EXPECT_TRUE(quiet());
  EXPECT_FALSE(iron()->steamBg->isPlaying());
  releaseFinger();
  EXPECT_EQ(ironObj().position(), held);
  // A late full report must not complete the level a second time.
  lvl()->OnCompleteRinse(1.0f);
  EXPECT_EQ(LevelOutcome::completions, 1);
}
