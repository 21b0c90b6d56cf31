// Paint stripping (a level without a class of its own): a plain Level on the root and the
// ending beside it; the end at the first report of 95 %, once, in both arrangements; the boards
// of scenario play; the paint burnt under the flame's tip and only while the torch is held; the
// sizzle that stops once the torch holds still or leaves the board; the sound setting.
#include "tool_level_fixture.h"

#include <string>

#include "core/level_registry.h"
#include "core/pref_keys.h"
#include "engine/store.h"
#include "levels/FireTool/Level4FireTool.h"
#include "levels/FireTool/Level4FireToolEnd.h"

using namespace everyfix;
using everyfix::testing::ToolLevelFixture;
using ef::Vec2;

namespace {

// The helpers find the ending, the torch and the paint through the current level on each call, so
// they need enterLevel() first and reach the new objects after a restart. A failed ASSERT inside
// enterLevel() leaves only that helper, not the test that called it.
struct Torch : ToolLevelFixture {
  void enterLevel(bool simple) {
    ef::Prefs::setInt(keys::kSounds, 0);  // on
    ASSERT_NE(play("FireTool", simple), nullptr);
    frames(2);
  }
  Level4FireToolEnd* end() { return level()->object().getComponent<Level4FireToolEnd>(); }
  Level4FireTool* torch() { return end()->fireTool; }
  ef::EraseMask& paint() { return *end()->_scratchCard; }
  // Measured afresh on each call from the torch's origin to its tip. With an offset of (0, 1) and
  // a target of (0, 1), aimFlame() sends the finger to (0, -0.6): the torch then settles at (0, 0)
  // and its tip on the target.
  Vec2 tipOffset() { return torch()->burnPoint->position() - torch()->object().position(); }
  void pressTorch() { pressAt(torch()->object().position() + Vec2{0, -0.6f}); }
  /// Moves the finger so the flame's tip heads for `world` (the press was 0.6 below the torch).
  void aimFlame(Vec2 world, int n) { moveFinger(world - tipOffset() - Vec2{0, 0.6f}, n); }
};

}  // namespace

TEST_F(Torch, TheRootCarriesAPlainLevelAndTheListsNameTheFolder) {
  const LevelInfo* info = LevelRegistry::instance().find("FireTool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->folder, "levels/FireTool");
  enterLevel(true);
  // The exact type name matters: a class derived from Level would also be found by
  // getComponent<Level>(), but would not be the plain one.
  EXPECT_STREQ(level()->typeName(), "Level");
  EXPECT_EQ(level()->object().name(), "FireTool");
  ASSERT_NE(end(), nullptr);
  ASSERT_NE(torch(), nullptr);
}

// Progress is fed straight into OnCompleteBurn(), so the threshold is tested without having to
// burn an exact share of the paint.
TEST_F(Torch, TheFirstReportAtNinetyFivePercentEndsTheLevelOnceInBothArrangements) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "simple" : "scenario");
    enterLevel(simple);
    // Kept only to compare addresses later; it is not followed once the restart may have destroyed
    // the manager.
    LevelManager* before = lm();
    struct Report { float progress; bool done; };
    // 0.94 returns early, while 0.95 passes because the check is a strict less-than. The 0.99 and
    // 1.0 reports then stop at the latch, as does the one that fillInstantly() sends from inside
    // the winning call.
    for (Report r : {Report{0.3f, false}, {0.94f, false}, {0.95f, true}, {0.99f, true}, {1.0f, true}}) {
      end()->OnCompleteBurn(r.progress);
      EXPECT_EQ(end()->isBurnCompleted, r.done) << r.progress;
    }
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(level()->isLevelCleared);
    EXPECT_FLOAT_EQ(paint().fraction(), 1.0f) << "the rest of the paint goes at once";
    EXPECT_FALSE(torch()->is_dragable);
    EXPECT_FALSE(torch()->is_allowed_to_return);
    if (simple) {
      EXPECT_TRUE(lm()->levelCompleteCalled) << "the completion sequence runs";
    } else {
      EXPECT_FALSE(lm()->levelCompleteCalled) << "scenario play restarts instead";
      // 1.4 s is still short of the 1.5 s resetDelay; the next 0.2 s brings the total to 1.6 s and
      // past it.
      seconds(1.4);
      EXPECT_EQ(lm(), before);
      seconds(0.2);
      frames(2);
      EXPECT_NE(lm(), before) << "restarted 1.5 s after the bare board";
      ASSERT_NE(end(), nullptr);
      // end() now finds the ending of the rebuilt level, whose latch must be down again or that
      // board could not be won.
      EXPECT_FALSE(end()->isBurnCompleted);
    }
    // Without this the scenario pass would start from the simple pass's completion and count 2
    // instead of 1.
    LevelOutcome::reset();
  }
}

// The three visits get indices 1, 2 and 0, so the last one proves the wrap round the list. Wood
// and paint are checked together because ChangeBoard() uses one index for both lists.
TEST_F(Torch, ScenarioPlayShowsTheNextBoardOnEveryVisitAndTheMainSequenceKeepsItsOwn) {
  struct Visit { int design; const char* wood; const char* paint; };
  for (Visit v : {Visit{1, "wood_teak", "paint_tomato"}, {2, "wood_drift", "paint_plum"}, {0, "wood_pine", "paint_teal"}}) {
    SCOPED_TRACE(v.wood);
    enterLevel(false);
    EXPECT_EQ(designs(designReport(v.design)), 1u);
    EXPECT_NE(end()->wood->sprite->name.find(v.wood), std::string::npos);
    EXPECT_NE(paint().sourceSprite()->name.find(v.paint), std::string::npos);
  }
  // The design counter is saved under the level's name. Comparing it before and after a simple
  // visit shows that ChangeBoard() was skipped, not merely that the board looks the same.
  const int counter = ef::Prefs::getInt("FireTool", -1);
  enterLevel(true);
  EXPECT_NE(end()->wood->sprite->name.find("wood_pine"), std::string::npos);
  EXPECT_EQ(ef::Prefs::getInt("FireTool", -1), counter) << "the main sequence takes no design";
}

TEST_F(Torch, ThePaintBurnsUnderTheFlamesTipAndOnlyWhileTheTorchIsHeld) {
  enterLevel(true);
  solidPicture(paint(), 820, 740);
  // The mask follows the tip and not the finger, which is why the checks below look at both
  // places.
  ASSERT_EQ(paint().follow.get(), torch()->burnPoint);
  const Vec2 target{-0.8f, 1.5f};
  EXPECT_FALSE(paint().inputEnabled());
  pressTorch();
  EXPECT_TRUE(paint().inputEnabled());
  EXPECT_TRUE(torch()->flame->isEmitting()) << "lit by the press";
  aimFlame(target, 40);
  // The drag is smoothed, so the torch is still under way when the finger arrives; these frames
  // let the tip close in to within 0.05 of the target.
  frames(90);
  const Vec2 tip = torch()->burnPoint->position();
  EXPECT_LT((tip - target).length(), 0.05f);
  EXPECT_TRUE(erasedAt(paint(), tip));
  EXPECT_FALSE(erasedAt(paint(), finger + Vec2{0, 0.4f})) << "above the finger, far below the flame";
  releaseFinger();
  EXPECT_FALSE(paint().inputEnabled());
  EXPECT_FALSE(torch()->flame->isEmitting());
  // The baseline for the drag below: a finger pressed away from the torch must leave this share
  // exactly as it is.
  const float burnt = paint().fraction();
  // Without the torch, nothing burns: the same place dragged over by a pressed finger elsewhere.
  pressAt({-2.5f, -4.5f});
  moveFinger({0.5f, 0.0f}, 20);
  releaseFinger();
  EXPECT_FLOAT_EQ(paint().fraction(), burnt);
}

TEST_F(Torch, TheSizzleRunsWhileTheFlameMovesOverTheBoardAndStopsWithinTwoFramesOfStillness) {
  enterLevel(true);
  pressTorch();
  EXPECT_FALSE(torch()->sizzling()) << "lit, not yet moving";
  // Movement alone is not enough: the tip has no "collider" object under it here, so overBoard()
  // keeps the request off.
  aimFlame({-1.0f, -2.0f}, 20);  // moving below the board
  EXPECT_FALSE(torch()->sizzling());
  aimFlame({0.0f, 1.0f}, 20);
  ASSERT_TRUE(torch()->sizzling());
  EXPECT_TRUE(torch()->burnSound->isPlaying());
  // The finger has stopped but the torch glides on for more than ten frames. Counting the two
  // frames of grace from the finger's stop would fail, so they start once the torch itself is
  // still.
  ASSERT_GT(framesUntilStill(torch()->object()), 10) << "the drag's tail outlasts the finger";
  frames(2);
  EXPECT_FALSE(torch()->sizzling());
  EXPECT_FALSE(torch()->burnSound->isPlaying());
  EXPECT_TRUE(torch()->flame->isEmitting()) << "still lit while held";
  aimFlame({0.6f, 1.0f}, 8);
  EXPECT_TRUE(torch()->sizzling()) << "moving on starts it again";
  releaseFinger();
  EXPECT_FALSE(torch()->sizzling());
  // The torch may travel back to its rest place during these frames; with the drag over, update()
  // must not take that for burning.
  frames(5);
  EXPECT_FALSE(torch()->sizzling()) << "the jump back is no move";
}

TEST_F(Torch, EverySoundHonoursTheSoundSetting) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    enterLevel(true);
    // Set after enterLevel(), which itself switches the sounds on and would overwrite an earlier
    // value.
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    // Counts start from this mark, so sounds of the earlier pass do not add to this one.
    const uint64_t mark = sounds().mark();
    pressTorch();
    aimFlame({0.0f, 1.0f}, 20);
    // Expected in both passes, because setSizzle() stores the state before it asks for the sound
    // setting. Only the playback counts below differ.
    EXPECT_TRUE(torch()->sizzling());
    EXPECT_EQ(sounds().count("torch-ignite", mark), on ? 1 : 0);
    EXPECT_EQ(sounds().count("torch-sizzle", mark), on ? 1 : 0);
    releaseFinger();
  }
}

TEST_F(Torch, ActingOnAfterTheEndEndsNothingTwice) {
  enterLevel(true);
  pressTorch();
  aimFlame({0.0f, 1.0f}, 20);
  // The ending arrives while the torch is still held, so stopAll() has to silence it without
  // waiting for a release.
  end()->OnCompleteBurn(0.95f);
  EXPECT_FALSE(torch()->sizzling());
  EXPECT_FALSE(torch()->flame->isEmitting());
  // From here the torch must not move at all: is_dragable is off, so the finger no longer pulls
  // it, and is_allowed_to_return is off, so the release does not send it home.
  const Vec2 held = torch()->object().position();
  aimFlame({1.0f, 0.0f}, 20);
  EXPECT_EQ(torch()->object().position(), held);
  EXPECT_FALSE(torch()->sizzling());
  releaseFinger();
  EXPECT_EQ(torch()->object().position(), held);
  end()->OnCompleteBurn(1.0f);
  // The run was already cleared by the 0.95 report, so a further attempt is refused and the
  // completion count stays at 1.
  EXPECT_FALSE(level()->markCleared());
  EXPECT_EQ(LevelOutcome::completions, 1);
}
