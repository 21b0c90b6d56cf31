// Dirty plate: the end at the first report of 95 % (exactly 0.95 included), the sponge's flick and
// the ending after it, once; foam, sound and vibration that stop when the sponge holds still or
// leaves the plate and start again when it moves on; the release; the sound setting; the plates
// of scenario play.
#include "tool_level_fixture.h"

#include <string>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "levels/Level7/Level7.h"
#include "levels/Level7/Level7SpungTool.h"

using namespace everyfix;
using everyfix::testing::ToolLevelFixture;
using ef::Vec2;

namespace {

// Plays the level with sounds switched on first. The accessors look the level up on each call
// instead of keeping a pointer, so they stay valid when a restart builds a new one.
struct Plate : ToolLevelFixture {
  void enterLevel(bool simple) {
    ef::Prefs::setInt(keys::kSounds, 0);  // on
    ASSERT_NE(play("Level7", simple), nullptr);
    frames(2);
  }
  Level7* lvl() { return dynamic_cast<Level7*>(level()); }
  Level7SpungTool* sponge() { return lvl()->_spungTool; }
  ef::Object& spongeObj() { return sponge()->object(); }
  void pressSponge() { pressAt(spongeObj().position()); }
  /// The sponge follows the finger without offset (pressed on its centre).
  void scrubTo(Vec2 world, int n) { moveFinger(world, n); }
  bool scrubbing() {
    return sponge()->isVibrating && sponge()->par->isEmitting() && sponge()->spungSound->isPlaying() && buzzing();
  }
  // Not the plain opposite of scrubbing(): all four signs must be off, so a scrub that stopped
  // only halfway fails both checks.
  bool silent() {
    return !sponge()->isVibrating && !sponge()->par->isEmitting() && !sponge()->spungSound->isPlaying() && !buzzing();
  }
};

}  // namespace

// Calls OnCompleteRinse() directly instead of scrubbing, so the limit can be tested at exact
// values, then samples the flick at 0.45, 1.0, 1.9 and 2.05 s after the win.
TEST_F(Plate, NinetyFivePercentCleansThePlateThenTheSpongeIsFlickedAwayAndTheLevelEndsOnce) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "simple" : "scenario");
    enterLevel(simple);
    // Kept only to compare with the manager after the flick: a different one shows that scenario
    // play has restarted.
    LevelManager* before = lm();
    const Vec2 start = spongeObj().position();
    lvl()->OnCompleteRinse(0.94f);
    EXPECT_FALSE(lvl()->isSpungCompleted);
    lvl()->OnCompleteRinse(0.95f);
    ASSERT_TRUE(lvl()->isSpungCompleted) << "exactly 0.95 is clean";
    EXPECT_FLOAT_EQ(lvl()->_scratchCard->fraction(), 1.0f);
    EXPECT_FALSE(sponge()->is_dragable);
    EXPECT_FALSE(sponge()->is_allowed_to_return);
    // One more report after the win must not start a second flick; the completion count below
    // would show it.
    lvl()->OnCompleteRinse(1.0f);

    seconds(0.45);
    EXPECT_EQ(spongeObj().position(), start) << "half a second's pause first";
    seconds(0.55);  // 1.0 s: the tilt has ended
    EXPECT_NEAR(spongeObj().rotation(), 30, 0.5f);
    EXPECT_NEAR(spongeObj().position().x, start.x - 2, 0.05f);
    EXPECT_EQ(LevelOutcome::completions, 0) << "the level ends when the sponge is gone";
    seconds(0.9);
    EXPECT_TRUE(spongeObj().activeSelf()) << "still flying";
    seconds(0.15);
    // Only the simple run can still inspect the flicked sponge; in scenario play the restart
    // replaces the level.
    if (simple) {
      EXPECT_FALSE(spongeObj().activeSelf());
      EXPECT_NEAR(spongeObj().rotation(), -30, 0.5f);
      EXPECT_NEAR(spongeObj().position().x, lvl()->flickAwayX, 0.05f);
      EXPECT_TRUE(lm()->levelCompleteCalled);
    } else {
      frames(2);
      EXPECT_NE(lm(), before) << "scenario play restarts at once";
    }
    EXPECT_EQ(LevelOutcome::completions, 1);
    // Clears the count so that the second round can expect exactly 1 again.
    LevelOutcome::reset();
  }
}

TEST_F(Plate, HoldingTheSpongeStillStopsFoamSoundAndBuzzWithinTwoFramesAndMovingStartsThemAgain) {
  enterLevel(true);
  solidPicture(*lvl()->_scratchCard, 720, 730);
  pressSponge();
  scrubTo({-0.6f, 0.8f}, 30);
  ASSERT_TRUE(sponge()->onPlate());
  ASSERT_TRUE(scrubbing());
  // The baseline for the check further down: moving on must add exactly one vibration start, not
  // one for each frame of movement.
  const int warnings = VibrationLog::count(VibrationType::warning);
  // The drag is smoothed, so the sponge glides on after the finger stops. Silence is only due once
  // the sponge itself is still, plus two frames.
  ASSERT_GT(framesUntilStill(spongeObj()), 10) << "the drag's tail outlasts the finger";
  frames(2);
  EXPECT_TRUE(silent());
  EXPECT_TRUE(sponge()->onPlate());
  seconds(1.0);
  EXPECT_TRUE(silent()) << "resting on the plate starts nothing";
  EXPECT_TRUE(erasedAt(*lvl()->_scratchCard, spongeObj().position())) << "scrubbed under the sponge";

  scrubTo({0.4f, 0.8f}, 10);
  EXPECT_TRUE(scrubbing()) << "moving on starts it all again";
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), warnings + 1);

  // The sponge keeps moving here, so the silence must come from losing contact with the plate and
  // not from holding still.
  scrubTo({0.4f, -3.0f}, 30);  // off the plate, still held and moving
  EXPECT_FALSE(sponge()->onPlate());
  EXPECT_TRUE(silent());
  releaseFinger();
}

TEST_F(Plate, ReleasingStopsTheScrubAndTheJumpBackIsNoScrub) {
  enterLevel(true);
  const Vec2 rest = spongeObj().position();
  pressSponge();
  scrubTo({0.0f, 0.6f}, 30);
  ASSERT_TRUE(scrubbing());
  // Taken in the middle of a scrub. If the jump back to rest set off even a brief new scrub, the
  // count would have grown by the last line, although the effects might be silent again.
  const int warnings = VibrationLog::count(VibrationType::warning);
  releaseFinger();
  EXPECT_LT((spongeObj().position() - rest).length(), 1e-4f);
  EXPECT_TRUE(silent());
  EXPECT_FALSE(lvl()->_scratchCard->inputEnabled());
  frames(10);
  EXPECT_TRUE(silent());
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), warnings);
}

TEST_F(Plate, TheScrubbingSoundHonoursTheSoundSetting) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    enterLevel(true);
    // Has to follow enterLevel(), which switches sounds on; set earlier, the off case would be
    // overwritten. The stored value is inverted: 0 is on and 1 is off.
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    pressSponge();
    scrubTo({0.0f, 0.6f}, 30);
    // Holds in both rounds: the setting mutes the sound, while the scrub itself still starts.
    EXPECT_TRUE(sponge()->isVibrating);
    EXPECT_EQ(sounds().count("plate-scrub", mark), on ? 1 : 0);
    releaseFinger();
  }
}

TEST_F(Plate, ScenarioPlayShowsTheNextPlateAndItsDirtAndTheSpongeScrubsThatDirt) {
  // Each scenario visit moves one design on. The first shows 1, because 0 is the template's own
  // plate, and the third wraps round to 0.
  for (int design : {1, 2, 0}) {
    SCOPED_TRACE(design);
    enterLevel(false);
    EXPECT_EQ(designs(designReport(design)), 1u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lvl()->allPlates[static_cast<size_t>(i)]->activeSelf(), i == design);
      EXPECT_EQ(lvl()->allDirtLayers[static_cast<size_t>(i)]->activeSelf(), i == design);
    }
    ef::EraseMask* dirt = lvl()->allDirtLayers[static_cast<size_t>(design)]->getComponent<ef::EraseMask>();
    EXPECT_EQ(lvl()->_scratchCard, dirt);
    EXPECT_EQ(lvl()->_script, dirt);
    EXPECT_EQ(sponge()->_scratchCard.get(), dirt);
    // Fills the mask instead of calling OnCompleteRinse(), so the win can only come through the
    // listener, which proves it is attached to this design's mask.
    dirt->fillInstantly();
    EXPECT_TRUE(lvl()->isSpungCompleted) << "the level hears the dirt in use";
  }
  enterLevel(true);
  EXPECT_TRUE(lvl()->allPlates[0]->activeSelf()) << "the main sequence keeps the template's plate";
  EXPECT_FALSE(lvl()->allPlates[1]->activeSelf());
}

TEST_F(Plate, ScrubbingOnDuringTheFlickChangesNothing) {
  enterLevel(true);
  pressSponge();
  scrubTo({0.0f, 0.6f}, 20);
  // The win arrives while the finger still holds a scrubbing sponge, so the effects must be
  // stopped by the win and not by a release.
  lvl()->OnCompleteRinse(0.97f);
  EXPECT_TRUE(silent());
  scrubTo({1.0f, 0.0f}, 20);
  EXPECT_TRUE(silent()) << "the flying sponge makes no scrub";
  releaseFinger();
  // Long enough for the whole flick, which takes about 2 s.
  seconds(2.5);
  EXPECT_FALSE(spongeObj().activeSelf());
  EXPECT_EQ(LevelOutcome::completions, 1);
  // A refusal here shows that the level already counts as cleared.
  EXPECT_FALSE(lvl()->markCleared());
}
