// The hairy leg, played through its real template with a real finger: the razor following the
// finger on its own canvas whatever canvas comes first in the scene, the one-in-two chance per
// pass and a shaved hair never counting twice, the 74th hair bringing down the rest and ending the
// run once, the sound setting, and the legs of scenario play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/screen.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level13/Level13.h"
#include "levels/Level13/Level13Razor.h"
#include "levels/Level13/Level13RazorTrigger.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct Leg : everyfix::testing::InterfaceLevelFixture {
  void enter(bool simple) {
    ASSERT_NE(enterLevel<Level13>("Level13", simple), nullptr);
    frames(1);
  }
  Level13* lvl() { return dynamic_cast<Level13*>(level()); }
  Level13Razor& razor() { return *lvl()->razor->getComponent<Level13Razor>(); }
  Level13RazorTrigger& blade() { return *lvl()->object().find("Razor/Blade")->getComponent<Level13RazorTrigger>(); }
  ef::BoxCollider& hairBox(int i) { return *blade().hairs.at(i)->getComponent<ef::BoxCollider>(); }
  int hairCount() { return static_cast<int>(blade().hairs.size()); }
  int onTheLeg() {
    int n = 0;
    for (int i = 0; i < hairCount(); ++i) n += hairBox(i).enabled();
    return n;
  }
  /// Passes the blade over hair `i` until it comes off; returns the passes it took (0: never).
  int shave(int i) {
    for (int pass = 1; pass <= 64; ++pass) {
      blade().onTriggerEnter(hairBox(i));
      if (!hairBox(i).enabled()) return pass;
    }
    return 0;
  }
  /// The razor's place on screen, image points.
  Vec2 razorOnScreen() { return pointOf(razor().object()); }
  int shaveSounds(uint64_t mark) { return sounds().count("hair-shave-1", mark) + sounds().count("hair-shave-2", mark); }
  /// Up and down the shin twice, left half then right half, holding the razor by its middle.
  void strokes() {
    fingerDown(razorOnScreen());
    for (Vec2 p : {Vec2{330, 1660}, {330, 720}, {330, 1660}, {500, 1660}, {500, 720}, {500, 1660}}) fingerTo(p, 0.6);
    fingerUp();
  }
};

}  // namespace

TEST_F(Leg, TheRazorFollowsTheFingerOnItsOwnCanvasWhateverCanvasComesFirst) {
  enter(true);
  ef::Canvas* own = ef::Canvas::rootOf(razor().object());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(razor().canvas, own);
  ef::Canvas* first = nullptr;
  for (ef::Object* root : engine->scene().roots())
    if (auto* c = root->getComponent<ef::Canvas>(); c && !first) first = c;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, own) << "the scene's first canvas is another one";
  // Drawn once at the screen's own scale, once on a world canvas twice as large: the blade stays
  // under the finger either way.
  const struct { const char* canvas; float scale; Vec2 travel; } cases[] = {
      {"screen", 1, {-240, 300}},
      {"screen", 1, {37.5f, -12}},
      {"twice as large", 2, {-240, 300}},
      {"twice as large", 2, {100, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.canvas << " " << c.travel.x << "," << c.travel.y);
    if (c.scale != 1) {
      own->renderMode = ef::CanvasMode::World;
      own->object().setLocalScale({c.scale / ef::kPixelsPerUnit, c.scale / ef::kPixelsPerUnit});
    }
    EXPECT_NEAR(razor().scaleFactor(), c.scale, 1e-4f);
    const Vec2 start = razorOnScreen();
    fingerDown(start);
    fingerTo(start + c.travel, 0.3);
    EXPECT_NEAR(razorOnScreen().x, start.x + c.travel.x, 0.05f);
    EXPECT_NEAR(razorOnScreen().y, start.y + c.travel.y, 0.05f);
    fingerUp();
    frames(2);
    EXPECT_NEAR(razorOnScreen().x, start.x + c.travel.x, 0.05f) << "let go, it stays";
    EXPECT_NEAR(razorOnScreen().y, start.y + c.travel.y, 0.05f);
  }
}

TEST_F(Leg, EachPassTakesAHairHalfTheTimeAndAShavedHairNeverCountsTwice) {
  enter(true);
  ASSERT_GT(hairCount(), Level13RazorTrigger::kHairsToClear);
  const int hairs = hairCount();
  // One pass over every hair: about half come off (117 tries at one in two: 35..82 is beyond four
  // standard deviations either way).
  for (int i = 0; i < hairs; ++i) blade().onTriggerEnter(hairBox(i));
  const int first = blade().numberOfRemovedHairs;
  EXPECT_GT(first, 35);
  EXPECT_LT(first, 82);
  EXPECT_EQ(onTheLeg(), hairs - first);
  // The blade meets the shaved ones again, as they fall through it: nothing more counts.
  for (int i = 0; i < hairs; ++i)
    if (!hairBox(i).enabled()) blade().onTriggerEnter(hairBox(i));
  EXPECT_EQ(blade().numberOfRemovedHairs, first);
  // A hair that stayed comes off at a later pass.
  int missed = 0;
  while (missed < hairs && !hairBox(missed).enabled()) ++missed;
  ASSERT_LT(missed, hairs);
  EXPECT_GT(shave(missed), 0);
  EXPECT_EQ(blade().numberOfRemovedHairs, first + 1);
  // A shaved hair drops below the screen within 2 s.
  seconds(2.1);
  const float y = blade().hairs[missed]->position().y;
  EXPECT_GE(y, -12.0f);
  EXPECT_LE(y, -10.0f);
}

TEST_F(Leg, The74thHairBringsDownEveryHairLeftAndTheRunEndsOnce) {
  enter(true);
  const int hairs = hairCount();
  for (int i = 0; i < Level13RazorTrigger::kHairsToClear - 1; ++i) ASSERT_GT(shave(i), 0);
  EXPECT_EQ(blade().numberOfRemovedHairs, 73);
  EXPECT_EQ(onTheLeg(), hairs - 73) << "73 hairs are not enough";
  EXPECT_FALSE(lvl()->isLevelCleared);
  EXPECT_TRUE(razor().is_dragable);

  ASSERT_GT(shave(Level13RazorTrigger::kHairsToClear - 1), 0);
  EXPECT_EQ(blade().numberOfRemovedHairs, 74);
  EXPECT_EQ(onTheLeg(), 0) << "every hair left falls with the 74th";
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_FALSE(razor().is_dragable);
  seconds(2.1);
  for (ef::Object* hair : blade().hairs) EXPECT_LE(hair->position().y, -10.0f) << hair->name();

  // The player keeps at it: the razor no longer takes the finger, nothing ends twice.
  const Vec2 stopped = razorOnScreen();
  fingerDown(stopped);
  fingerTo(stopped + Vec2{-300, 200}, 0.3);
  fingerUp();
  EXPECT_NEAR((razorOnScreen() - stopped).length(), 0, 0.05f);
  blade().HairsRemoved();
  lvl()->LevelCleared();
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Leg, ShavingByHandIsHeardOnceAHairAndNotAtAllWithSoundsOff) {
  for (const bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
    ef::Prefs::setInt("sounds", soundsOn ? 0 : 1);
    enter(true);
    const uint64_t mark = sounds().mark();
    strokes();
    EXPECT_GE(blade().numberOfRemovedHairs, 40) << "the strokes went over the shin";
    EXPECT_EQ(shaveSounds(mark), soundsOn ? blade().numberOfRemovedHairs : 0);
  }
}

TEST_F(Leg, ScenarioPlayShowsTheNextLegEachVisitAndRestartsOneAndAHalfSecondsAfterTheWin) {
  enter(true);
  EXPECT_EQ(lvl()->design(), -1) << "the main sequence keeps the template's leg";
  EXPECT_EQ(lvl()->legRend->sprite, lvl()->allLegs[0]);
  EXPECT_EQ(designs(designReport(1)), 0u);

  enter(false);
  for (const int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    ASSERT_NE(lvl(), nullptr);
    EXPECT_EQ(lvl()->design(), expected);
    EXPECT_EQ(lvl()->legRend->sprite, lvl()->allLegs[expected]);
    EXPECT_EQ(designs(designReport(expected)), 1u);
    EXPECT_EQ(blade().numberOfRemovedHairs, 0);
    blade().HairsRemoved();
    EXPECT_TRUE(restartsBetween(1.45, 0.15));
    frames(1);
  }
  EXPECT_EQ(LevelOutcome::completions, 3);
}
