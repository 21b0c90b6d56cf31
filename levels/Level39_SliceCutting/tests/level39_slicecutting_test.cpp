// Vegetable chopping, played by hand through its template: which chops cut (a finger past the
// board, one held there, chopping below the reset height, lifting, letting go), the knife's way
// back and its drawing order, a cut slice's slide, sound and knock, the clear once the last slice
// has landed and nothing after it, and the vegetable of each visit in scenario play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/camera.h"
#include "level_fixture.h"
#include "levels/Level39_SliceCutting/Level39_Knife.h"
#include "levels/Level39_SliceCutting/Level39_Slice.h"
#include "levels/Level39_SliceCutting/Level39_SliceCutting.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// A finger path step that lets go and takes the knife again at its rest.
const float kLetGo = std::nanf("");

struct Chopping : everyfix::testing::LevelFixture {
  void enterLevel(bool simple) {
    ASSERT_NE(play<Level39_SliceCutting>("Level39_SliceCutting", simple ? Arrangement::simple : Arrangement::scenario),
              nullptr);
    frames(2);
  }
  Level39_SliceCutting* lvl() { return dynamic_cast<Level39_SliceCutting*>(level()); }
  Level39_Knife& knife() { return *lvl()->_Knife; }
  Level39_Slice& slice(int i) { return *lvl()->allSlices.at(i); }
  float board() { return knife().TargetPoint->position().y; }
  float resetHeight() { return knife().ResetPoint->position().y; }
  static int order(ef::Component& c) { return c.object().getComponent<ef::Canvas>()->sortingOrder; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  int cut() {
    int n = 0;
    for (Level39_Slice* s : lvl()->allSlices) n += s->isOk;
    return n;
  }
  /// Takes the knife at its middle and moves the finger to each height in turn (0.1 s a step).
  void chop(const std::vector<float>& heights) {
    press(knife(), knife().object().position());
    for (float y : heights) {
      if (std::isnan(y)) {
        release(knife());
        press(knife(), knife().object().position());
        continue;
      }
      dragTo(knife(), {pointer.x + 0.4f, y}, 0.1);  // a finger drifting sideways too
    }
  }
  void chopOnce() {
    chop({board() - 1});
    release(knife());
  }
};

}  // namespace

TEST_F(Chopping, EachChopThatReachesTheBoardCutsOneSliceUntilTheKnifeIsLiftedOrLetGo) {
  struct Case {
    const char* name;
    std::vector<float> path;  // heights relative to the board; kLetGo lets go and takes it again
    int cut;
  };
  const Case cases[] = {
      {"down onto the board", {0}, 1},
      {"a finger pulled past the board", {-1.5f}, 1},
      {"a hair above the board", {0.01f}, 0},
      {"held on the board", {0, -0.3f, 0, -2}, 1},
      {"chopping below the reset height", {0, 0.5f, 0, 0.9f, -1}, 1},
      {"lifted to the reset height between", {0, 999, -1}, 2},
      {"let go on the board, taken again", {0, kLetGo, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enterLevel(true);
    const float x = knife().object().position().x;
    const float lift = resetHeight() - board();
    std::vector<float> heights;
    for (float h : c.path) heights.push_back(std::isnan(h) ? h : board() + (h == 999 ? lift : h));
    chop(heights);
    EXPECT_EQ(cut(), c.cut);
    EXPECT_EQ(lvl()->cuttingOrder, c.cut);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slice(i).isOk, i < c.cut) << "cut in order, slice " << i;
    EXPECT_FLOAT_EQ(knife().object().position().x, x) << "the knife never moves sideways";
    release(knife());
  }
}

TEST_F(Chopping, LetGoAnywhereTheKnifeJumpsBackUpArmed) {
  enterLevel(true);
  const Vec2 rest = knife().startPos;
  for (float below : {0.0f, 0.8f, 2.5f}) {
    SCOPED_TRACE(below);
    chop({board() + below});
    release(knife());
    EXPECT_NEAR((knife().object().position() - rest).length(), 0, 1e-5f);
    EXPECT_TRUE(knife().armed) << "isNext";
    EXPECT_FALSE(knife().isDrag);
  }
}

TEST_F(Chopping, TheKnifeIsDrawnJustBehindTheSliceItCutsNextAndCutSlicesAboveItAll) {
  enterLevel(true);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    press(knife(), knife().object().position());
    EXPECT_EQ(order(knife()), order(slice(k)) - 1);
    for (int j = k + 1; j < 6; ++j) EXPECT_GE(order(knife()), order(slice(j))) << "in front of slice " << j;
    dragTo(knife(), {pointer.x, board() - 1}, 0.1);
    EXPECT_EQ(order(slice(k)), k + lvl()->cutSortingOrder);
    EXPECT_GT(order(slice(k)), order(knife()));
    if (k + 1 < 6) {
      dragTo(knife(), {pointer.x, resetHeight()}, 0.1);  // lifted: it moves behind the next one
      EXPECT_EQ(order(knife()), order(slice(k + 1)) - 1);
    }
    release(knife());
    EXPECT_LT(order(slice(k)), 5) << "under the flow's thumbs-up";
  }
}

TEST_F(Chopping, ACutSliceSlidesToTheLandingRowWithACutPictureAChopAndAKnock) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  const int knocks = VibrationLog::count(VibrationType::rigid);
  const float lo = lvl()->target1->position().x, hi = lvl()->target2->position().x;
  for (int k = 0; k < 3; ++k) chopOnce();
  EXPECT_EQ(sounds().count("chop", mark), 3);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 3);
  seconds(1.1);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Vec2 at = slice(k).object().position();
    EXPECT_NEAR(at.y, lvl()->target1->position().y, 1e-4f);
    EXPECT_GE(at.x, std::min(lo, hi) - 1e-4f);
    EXPECT_LE(at.x, std::max(lo, hi) + 1e-4f);
    EXPECT_EQ(slice(k).myImage->sprite, lvl()->dropSprite[0]) << "the cucumber's cut picture";
  }

  ef::Prefs::setInt(keys::kSounds, 1);
  const uint64_t quiet = sounds().mark();
  chopOnce();
  EXPECT_EQ(cut(), 4);
  EXPECT_EQ(sounds().count("chop", quiet), 0) << "the sound setting holds";
}

TEST_F(Chopping, TheLevelClearsOnceWhenTheLastSliceHasLandedAndTheKnifeRestsAfterwards) {
  enterLevel(true);
  for (int k = 0; k < 6; ++k) chopOnce();
  ASSERT_EQ(cut(), 6);
  seconds(0.85);  // the last slide takes a second from its chop
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_EQ(LevelOutcome::completions, 0);
  seconds(0.3);
  EXPECT_TRUE(lvl()->isWin);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);

  // Chopping on after the win: no press is taken, nothing sounds, nothing ends again.
  const uint64_t mark = sounds().mark();
  const Vec2 rest = knife().object().position();
  chop({board() - 1});
  EXPECT_FALSE(knife().isDrag);
  EXPECT_EQ(knife().object().position(), rest);
  release(knife());
  lvl()->CheckCondition();
  seconds(1.5);
  EXPECT_EQ(sounds().count("chop", mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Chopping, ScenarioPlayShowsTheNextVegetableAndRestartsAfterTheClear) {
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  EXPECT_EQ(lvl()->design(), 1);
  EXPECT_EQ(slice(0).myImage->sprite, lvl()->topSprite[1]) << "the carrot's end";
  for (int i = 1; i < 6; ++i) EXPECT_EQ(slice(i).myImage->sprite, lvl()->fullSprite[1]) << "slice " << i;
  EXPECT_EQ(lvl()->dropSprite1, lvl()->dropSprite[1]);
  EXPECT_EQ(lvl()->dropSprite2, lvl()->dropSprite[1]);
  for (int k = 0; k < 6; ++k) chopOnce();
  seconds(1.0);
  ASSERT_EQ(LevelOutcome::completions, 1);
  ASSERT_TRUE(restartsBetween(0.8, 0.3));
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_EQ(designs(designReport(2)), 1u);
  EXPECT_EQ(slice(0).myImage->sprite, lvl()->topSprite[2]) << "the eggplant's end";
  EXPECT_EQ(lvl()->cuttingOrder, 0);
}
