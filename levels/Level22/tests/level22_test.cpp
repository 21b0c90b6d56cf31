// The missing brick, played by hand through its template: the free band and its edges, the push
// into the hole (a finger held just past the end brings it home in bounded time, from any grip),
// the flight back and what may not interrupt it, a release on the mouth, the ending once, the
// random wall in scenario play and the sound setting.
#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level22/Level22.h"
#include "levels/Level22/Level22BrickDrag.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using Brick = Level22BrickDrag;
using ef::Vec2;

namespace {

struct BrickLevel : everyfix::testing::LevelFixture {
  BrickLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  void enterLevel(bool simple) {
    ASSERT_NE(play<Level22>("Level22", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    seconds(0.4);  // the brick lands
    ASSERT_FALSE(brick().busy());
  }
  Level22* lvl() { return dynamic_cast<Level22*>(level()); }
  Brick& brick() { return *lvl()->object().find("Brick")->getComponent<Brick>(); }
  Vec2 pos() { return brick().object().position(); }
  static bool same(Vec2 a, Vec2 b) { return (a - b).length() < 1e-5f; }
  Vec2 marker(const std::string& path) { return lvl()->object().find(path)->position(); }
  float threshold() { return marker("Wall/BrickEnd").x - brick().finalSlack; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  /// Takes the brick at `grip` from its centre and carries it onto the mouth, still held.
  void bringIn(Vec2 grip = {}) {
    press(brick(), pos() + grip);
    dragTo(brick(), marker("Wall/BrickPos") + grip, 0.4);
    for (int i = 0; i < 64 && !brick().isInBrickHole; ++i) hold(brick(), 1.0 / 64);
    ASSERT_TRUE(brick().isInBrickHole);
  }
  /// Frames (1/64 s) of holding the finger at world x `x` (at the hole's height) until cleared.
  int framesToClear(float x, int limit) {
    pointer = {x, pos().y};
    for (int n = 1; n <= limit; ++n) {
      brick().onPointerDrag(at(pointer));
      frames(1);
      if (lvl()->isLevelCleared) return n;
    }
    return -1;
  }
};

}  // namespace

TEST_F(BrickLevel, InsideTheBandTheBrickSitsOnTheFingerBeyondItItSlidesAlongTheEdge) {
  enterLevel(true);
  const float lo = marker("minX").x, hi = marker("maxX").x;
  const Vec2 start = pos();
  press(brick(), start);
  const struct { Vec2 finger; float x; bool exactY; } cases[] = {
      {{-0.5f, -1.0f}, -0.5f, true},  // inside: exactly there
      {{2.2f, -0.4f}, hi, false},     // over the wall: held at the band's edge, y follows smoothly
      {{-2.7f, -0.2f}, lo, false},    // past the left edge
      {{hi, 0.0f}, hi, false},        // on the edge itself counts as outside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finger.x);
    const float y0 = pos().y;
    brick().onPointerDrag(at(c.finger));
    EXPECT_NEAR(pos().x, c.x, 1e-5f);
    EXPECT_NEAR(pos().y, c.exactY ? c.finger.y : y0 + (c.finger.y - y0) * 0.1f, 1e-5f);
  }
  EXPECT_FALSE(brick().isInBrickHole);
}

TEST_F(BrickLevel, AFingerHeldJustPastTheEndPushesTheBrickHomeInBoundedTime) {
  // Closing 0.5 % of the gap a frame alone, a target 0.01 past the end takes over 700 frames and
  // one exactly on it never arrives; the least step makes it linear near the end.
  const struct { float pastEnd; int within; } cases[] = {
      {0.01f, 170},   // about 0.37 units at 0.0025 a frame: 148 frames
      {0.5f, 140},
      {-0.02f, -1},   // a finger short of the end never gets it there...
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pastEnd);
    enterLevel(true);
    bringIn();
    const int n = framesToClear(threshold() + c.pastEnd, 400);
    if (c.within < 0) {
      EXPECT_EQ(n, -1);
      EXPECT_NEAR(pos().x, threshold() + c.pastEnd, 1e-4f) << "...and the brick stops at it, never past";
    } else {
      EXPECT_GT(n, 0);
      EXPECT_LE(n, c.within);
      EXPECT_TRUE(same(pos(), marker("Wall/BrickEnd")));
    }
    release(brick());
  }
}

TEST_F(BrickLevel, FromAnyGripTheEndIsWithinTheFingersReach) {
  // The push's target is the finger plus the grip of the press: held at the right end, the
  // finger must go furthest. The screen's right edge (x 2.81) is always far enough.
  for (float grip : {-0.6f, 0.0f, 0.6f}) {
    SCOPED_TRACE(grip);
    enterLevel(true);
    bringIn({grip, 0});
    EXPECT_GT(framesToClear(2.8f, 200), 0);
    release(brick());
  }
}

TEST_F(BrickLevel, InTheHolePullingLeftDoesNothingAndLettingGoLeavesItThere) {
  enterLevel(true);
  bringIn();
  const Vec2 mouth = marker("Wall/BrickStart");
  EXPECT_TRUE(same(pos(), mouth));
  EXPECT_FALSE(brick().is_allowed_to_return);
  // A first push frame with a wide gap closes 0.5 % of it.
  brick().onPointerDrag(at({mouth.x + 1.0f, mouth.y}));
  EXPECT_NEAR(pos().x, mouth.x + 0.005f, 1e-5f);
  EXPECT_TRUE(brick().par->isEmitting());
  const float x = pos().x;
  dragTo(brick(), {mouth.x - 1.0f, mouth.y}, 0.3);
  EXPECT_FLOAT_EQ(pos().x, x);
  EXPECT_FALSE(brick().par->isEmitting()) << "the dust stops when the push stops";
  EXPECT_FALSE(brick().brickDragSound->isPlaying());
  release(brick());
  seconds(0.5);
  EXPECT_FLOAT_EQ(pos().x, x);
  EXPECT_TRUE(brick().isInBrickHole);
}

TEST_F(BrickLevel, LetGoShortItFliesBackUntouchableAndDoesNotSnapInOnTheWay) {
  enterLevel(true);
  const Vec2 home = pos();
  // Let go just above the mouth, at the band's edge: the way back crosses the mouth.
  press(brick(), home);
  const Vec2 above = {marker("maxX").x, marker("Wall/BrickPos").y + 0.5f};
  dragTo(brick(), {-1.5f, above.y}, 0.3);  // up the far side, clear of the mouth
  dragTo(brick(), above, 0.3);
  hold(brick(), 0.2);
  ASSERT_FALSE(brick().isInBrickHole);
  const int knocks = VibrationLog::count(VibrationType::rigid);
  release(brick());
  EXPECT_TRUE(brick().busy());
  // A grab in flight is refused: it would keep a spot in mid-air as its home.
  press(brick(), pos());
  EXPECT_FALSE(brick().isDragging());
  release(brick());
  const double flight = (above - home).length() / brick().returnSpeed;
  seconds(flight + 0.05);
  EXPECT_FALSE(brick().busy());
  EXPECT_FALSE(brick().isInBrickHole);
  EXPECT_NEAR((pos() - home).length(), 0, 1e-3f);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 1) << "it lands with a knock";
}

TEST_F(BrickLevel, LetGoOnTheMouthBeforeAnyStepReportedItItGoesIn) {
  enterLevel(true);
  press(brick(), pos());
  brick().object().setPosition(marker("Wall/BrickPos") + Vec2{-0.5f, 0.1f});  // touching, this very frame
  brick().onPointerUp(at(pos()));
  EXPECT_TRUE(brick().isInBrickHole);
  EXPECT_TRUE(same(pos(), marker("Wall/BrickStart")));
  EXPECT_FALSE(brick().busy()) << "no flight back";
}

TEST_F(BrickLevel, FlushClearsOnceAndTheStillHeldBrickFallsSilent) {
  enterLevel(true);
  bringIn();
  ASSERT_GT(framesToClear(2.8f, 200), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(brick().is_dragable);
  EXPECT_FALSE(brick().brickDragSound->isPlaying());
  EXPECT_FALSE(brick().par->isEmitting());
  // Still held and still pushed: nothing moves, sounds or ends again.
  const uint64_t mark = sounds().mark();
  hold(brick(), 0.5);
  release(brick());
  press(brick(), pos());
  dragTo(brick(), {0, -2}, 0.3);
  release(brick());
  EXPECT_TRUE(same(pos(), marker("Wall/BrickEnd")));
  for (const char* clip : {"brick-scrape", "brick-pickup", "brick-fix"}) EXPECT_EQ(sounds().count(clip, mark), 0) << clip;
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(BrickLevel, ScenarioPlayPutsTheWallAtARandomHeightAndRestartsAfterTheClear) {
  enterLevel(false);
  const std::string design = designReport(1);
  EXPECT_EQ(designs(design), 1u);
  const float y = lvl()->wall->anchoredPosition().y;
  EXPECT_GE(y, -100);
  EXPECT_LE(y, 500);
  // The hole came along: the brick still goes in and home.
  bringIn();
  ASSERT_GT(framesToClear(2.8f, 200), 0);
  release(brick());
  ASSERT_TRUE(restartsBetween(0.9, 0.2));
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(designs(design), 2u);
  EXPECT_NE(lvl()->wall->anchoredPosition().y, y) << "a fresh height";
}

TEST_F(BrickLevel, WithSoundsOffTheBrickIsSilentButStillFelt) {
  ef::Prefs::setInt(keys::kSounds, 1);
  const uint64_t mark = sounds().mark();
  enterLevel(true);
  bringIn();
  ASSERT_GT(framesToClear(2.8f, 200), 0);
  for (const char* clip : {"brick-scrape", "brick-pickup", "brick-fix"}) EXPECT_EQ(sounds().count(clip, mark), 0) << clip;
  EXPECT_GE(VibrationLog::count(VibrationType::rigid), 1) << "the landing";
}
