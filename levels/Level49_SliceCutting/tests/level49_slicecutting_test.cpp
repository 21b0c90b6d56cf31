// Vegetable slicing, played by hand through its template: which strokes cut (a finger pulled past
// a slice's foot, one just above it, sawing inside a stroke, lifting to the top, letting go), the
// stroke moving on to the next slice's ends, the buzz and the sawing while held, the cut pictures
// and rest spots, the clear once the last slice is at rest, and the vegetable of each visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/camera.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level49_SliceCutting/Level49_Knife.h"
#include "levels/Level49_SliceCutting/Level49_Slice.h"
#include "levels/Level49_SliceCutting/Level49_SliceCutting.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// Finger heights of a path, from the current slice's stroke: its foot, its top, or let go there
// and taken again at the knife.
enum class At { Foot, Top, LetGo };
struct Step {
  At at;
  float by = 0;  ///< world units above (+) or below (−) that height
};

struct Slicing : everyfix::testing::LevelFixture {
  void enterLevel(bool simple) {
    ASSERT_NE(play<Level49_SliceCutting>("Level49_SliceCutting", simple ? Arrangement::simple : Arrangement::scenario),
              nullptr);
    frames(2);
  }
  Level49_SliceCutting* lvl() { return dynamic_cast<Level49_SliceCutting*>(level()); }
  Level49_Knife& knife() { return *lvl()->_Knife; }
  Level49_Slice& slice(int i) { return *lvl()->allSlices.at(i); }
  /// The foot and the top of slice i's stroke (the knife's centre), world y.
  float foot(int i) { return knife().allTargets.at(i)->position().y; }
  float top(int i) { return knife().allStartPos.at(i)->position().y; }
  int cut() {
    int n = 0;
    for (Level49_Slice* s : lvl()->allSlices) n += s->isOk;
    return n;
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  bool buzzing() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
  float sawVolume() { return lvl()->cuttingAudio->volume(); }

  void take() { press(knife(), knife().object().position()); }
  /// The slice whose stroke the knife is on (its top is the rearm mark).
  int stroke() {
    const auto& tops = knife().allStartPos;
    return static_cast<int>(std::find(tops.begin(), tops.end(), knife().ResetPoint) - tops.begin());
  }
  /// Moves the finger (0.1 s a step) to each height in turn, measured on the stroke the knife is
  /// on at that moment.
  void saw(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      const int i = stroke();
      if (s.at == At::LetGo) {
        release(knife());
        take();
        continue;
      }
      const float y = (s.at == At::Foot ? foot(i) : top(i)) + s.by;
      dragTo(knife(), {pointer.x - 0.3f, y}, 0.1);  // a finger drifting sideways too
    }
  }
  void sliceOnce() {
    take();
    saw({{At::Foot, -1}});
    release(knife());
  }
};

}  // namespace

TEST_F(Slicing, EachStrokeThatReachesTheSlicesFootCutsItOnceUntilTheKnifeIsLiftedOrLetGo) {
  const struct { const char* name; std::vector<Step> path; int cut; } cases[] = {
      {"down to the slice's foot", {{At::Foot}}, 1},
      {"a finger pulled well past the foot", {{At::Foot, -2}}, 1},
      {"a hair above the foot", {{At::Foot, 0.01f}}, 0},
      {"held at the foot", {{At::Foot}, {At::Foot, -0.4f}, {At::Foot}}, 1},
      {"sawing inside the stroke, short of the top", {{At::Foot}, {At::Top, -0.05f}, {At::Foot, -1}}, 1},
      {"lifted to the top: the next slice's stroke", {{At::Foot}, {At::Top, 3}, {At::Foot, -1}}, 2},
      {"lifted each time, without letting go", {{At::Foot}, {At::Top, 3}, {At::Foot}, {At::Top}, {At::Foot, -1}}, 3},
      {"let go at the foot, taken again", {{At::Foot}, {At::LetGo}, {At::Foot, -1}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enterLevel(true);
    const float x = knife().object().position().x;
    take();
    saw(c.path);
    EXPECT_EQ(cut(), c.cut);
    EXPECT_EQ(lvl()->cuttingOrder, c.cut);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slice(i).isOk, i < c.cut) << "cut in order, slice " << i;
    EXPECT_FLOAT_EQ(knife().object().position().x, x) << "the knife never moves sideways";
    release(knife());
  }
}

TEST_F(Slicing, TheStrokeMovesOnToTheNextSlicesEndsAndALetGoKnifeGoesToTheCurrentTop) {
  enterLevel(true);
  EXPECT_NEAR(knife().object().position().y, top(0), 1e-5f) << "it starts on the first slice's top";
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(knife().TargetPoint, knife().allTargets[k]);
    EXPECT_EQ(knife().ResetPoint, knife().allStartPos[k]);
    EXPECT_FLOAT_EQ(knife().startPos.y, top(k));
    EXPECT_FLOAT_EQ(knife().startPos.x, knife().actualStartPosX.x);
    take();
    EXPECT_EQ(knife().object().getComponent<ef::Canvas>()->sortingOrder, slice(k).drawOrder() - 1);
    saw({{At::Foot, -1}});
    EXPECT_NEAR(knife().object().position().y, foot(k), 1e-4f) << "held at this slice's foot";
    if (k < 5) {
      saw({{At::Top, 5}});  // lifted: the next stroke, whose top is the highest it now goes
      EXPECT_NEAR(knife().object().position().y, top(k + 1), 1e-4f);
      EXPECT_EQ(knife().TargetPoint, knife().allTargets[k + 1]);
      saw({{At::Foot, 0.5f}});  // half way down, then let go
    }
    release(knife());
    EXPECT_NEAR(knife().object().position().y, top(std::min(k + 1, 5)), 1e-4f) << "back on the current top";
    EXPECT_TRUE(knife().armed) << "isNext";
  }
  EXPECT_EQ(cut(), 6);
}

TEST_F(Slicing, HeldItBuzzesAndSawsUntilTheCutOrTheRelease) {
  enterLevel(true);
  EXPECT_TRUE(lvl()->cuttingAudio->isPlaying()) << "the sawing loops from the start";
  EXPECT_EQ(sawVolume(), 0);
  const int knocks = VibrationLog::count(VibrationType::rigid);
  take();
  EXPECT_TRUE(buzzing());
  EXPECT_EQ(sawVolume(), 1);
  saw({{At::Foot, 0.3f}});
  EXPECT_TRUE(buzzing());
  saw({{At::Foot, -0.2f}});  // the cut
  EXPECT_FALSE(buzzing());
  EXPECT_EQ(sawVolume(), 0);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 2) << "the buzz, then the cut's knock";
  release(knife());
  take();
  saw({{At::Foot, 0.5f}});
  release(knife());  // let go before the next cut
  EXPECT_FALSE(buzzing());
  EXPECT_EQ(sawVolume(), 0);
}

TEST_F(Slicing, ACutSliceShowsOneOfTheTwoCutPicturesAndFliesToItsOwnSpot) {
  enterLevel(true);
  const ef::SpriteHandle other = lvl()->dropSprite[2];
  lvl()->dropSprite2 = other;  // two different cut pictures, to see which each slice takes
  const uint64_t mark = sounds().mark();
  for (int k = 0; k < 6; ++k) sliceOnce();
  EXPECT_EQ(sounds().count("slice-cut", mark), 6);
  seconds(0.6);
  int others = 0;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const ef::SpriteHandle shown = slice(k).myImage->sprite;
    EXPECT_TRUE(shown == lvl()->dropSprite1 || shown == other);
    others += shown == other;
    EXPECT_NEAR((slice(k).object().position() - lvl()->target[k]->position()).length(), 0, 1e-4f);
    EXPECT_EQ(slice(k).drawOrder(), k + lvl()->cutSortingOrder);
    EXPECT_LT(slice(k).drawOrder(), 5) << "under the flow's thumbs-up";
  }
  EXPECT_GT(others, 0);
  EXPECT_LT(others, 6) << "either picture, at random";
}

TEST_F(Slicing, TheLevelClearsOnceWhenTheLastSliceIsAtRestAndTakesNoStrokeAfterwards) {
  enterLevel(true);
  for (int k = 0; k < 6; ++k) sliceOnce();
  ASSERT_EQ(cut(), 6);
  take();  // every slice is cut: no press
  EXPECT_FALSE(knife().isDrag);
  EXPECT_FALSE(buzzing());
  release(knife());
  seconds(0.3);  // the last flight takes half a second from its cut
  EXPECT_FALSE(lvl()->isWin);
  seconds(0.25);
  EXPECT_TRUE(lvl()->isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  const uint64_t mark = sounds().mark();
  take();
  saw({{At::Foot, -1}});
  release(knife());
  lvl()->CheckCondition();
  seconds(1.0);
  EXPECT_EQ(sounds().count("slice-cut", mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Slicing, WithSoundsOffNeitherTheSawNorTheCutIsHeard) {
  ef::Prefs::setInt(keys::kSounds, 1);
  const uint64_t mark = sounds().mark();
  enterLevel(true);
  take();
  saw({{At::Foot, -1}});
  EXPECT_EQ(cut(), 1);
  EXPECT_FALSE(lvl()->cuttingAudio->isPlaying());
  EXPECT_EQ(sounds().count("slice-cut", mark) + sounds().count("sawing", mark), 0);
  release(knife());
}

TEST_F(Slicing, ScenarioPlayShowsTheNextVegetableAndRestartsAfterTheClear) {
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  EXPECT_EQ(lvl()->design(), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slice(i).myImage->sprite, lvl()->fullSprite[1]) << "slice " << i;
  EXPECT_EQ(lvl()->dropSprite1, lvl()->dropSprite[1]);
  EXPECT_EQ(lvl()->dropSprite2, lvl()->dropSprite[1]) << "both cut pictures are the design's";
  for (int k = 0; k < 6; ++k) sliceOnce();
  for (int f = 0; f < 64 && LevelOutcome::completions == 0; ++f) frames(1);
  ASSERT_EQ(LevelOutcome::completions, 1);
  ASSERT_TRUE(restartsBetween(0.9, 0.2));
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_EQ(slice(0).myImage->sprite, lvl()->fullSprite[2]);
  EXPECT_EQ(lvl()->cuttingOrder, 0);
}
