// The lawn and its mower, through the real template: the mower's heading only turning while the
// gap is longer than a pixel (a still finger never spins it), what a moving and a still mower
// run, tufts cut once each with their sound and buzz, the 260th tuft throwing the rest and ending
// the run once however the player keeps at it, the drive back before a scenario restart, and the
// sound setting.
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level16/Level16.h"
#include "levels/Level16/Level16HarvestDrag.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

constexpr float kDegPerRad = 57.29578f;

struct Lawn : LevelFixture {
  Lawn() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    play("Level16", simple);
    ASSERT_NE(lvl(), nullptr);
    ASSERT_NE(mower(), nullptr);
  }
  Level16* lvl() { return dynamic_cast<Level16*>(level()); }
  Level16HarvestDrag* mower() { return lvl()->HarvestMachine->getComponent<Level16HarvestDrag>(); }
  Vec2 pos() { return mower()->object().position(); }
  float heading() { return mower()->object().rotation(); }
  /// Takes the mower at its middle.
  void take() { press(*mower(), pos()); }
  bool animating(const char* part) {
    return lvl()->object().find(std::string("HarvestMachine/") + part)->getComponent<ef::Animator>()->enabled();
  }
  int standing() {
    int n = 0;
    for (ef::Object* b : lvl()->grassLeaves) n += b->getComponent<ef::BoxCollider>()->enabled();
    return n;
  }
  /// Drives the mower from where it is up the lawn along the left edge.
  void mowLeftStrip() {
    take();
    dragTo(*mower(), {-2.1f, -3.3f}, 0.5);
    dragTo(*mower(), {-2.1f, 1.2f}, 1.5);
    hold(*mower(), 0.6);
    release(*mower());
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace

TEST_F(Lawn, TheMowerFacesTheFingerOnlyWhileTheGapIsLongerThanAPixel) {
  enterLevel(true);
  struct Case {
    Vec2 gap;  // world units from the mower's middle to the finger
    bool turns;
  };
  for (const Case c : {Case{{0, 0}, false}, {{1e-6f, -1e-6f}, false}, {{-0.003f, 0.002f}, false},
                       {{0.0f, 0.01f}, true}, {{-0.4f, -0.3f}, true}, {{0.0f, -2.0f}, true}}) {
    SCOPED_TRACE(::testing::Message() << c.gap.x << "," << c.gap.y);
    mower()->object().setRotation(30);
    take();
    pointer = pos() + c.gap;
    mower()->onPointerDrag(at(pointer));
    const float expected = c.turns ? std::atan2(c.gap.y, c.gap.x) * kDegPerRad : 30.0f;
    EXPECT_NEAR(std::remainder(heading() - expected, 360.0f), 0, 1e-3f);
    release(*mower());
  }
}

TEST_F(Lawn, AStillFingerLetsTheMowerCatchUpAndStandStillFacingTheWayItCame) {
  enterLevel(true);
  take();
  dragTo(*mower(), pos() + Vec2{0.6f, 0.8f}, 0.3);
  EXPECT_TRUE(mower()->moving());
  EXPECT_TRUE(animating("Tyres"));
  EXPECT_TRUE(animating("Fan"));
  EXPECT_TRUE(mower()->machineSound->isPlaying());
  const float came = std::atan2(0.8f, 0.6f) * kDegPerRad;
  // Held still for 3 s: the gap shrinks to rounding noise; the heading must not follow it.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 3 * 64; ++i) {
    hold(*mower(), 1.0 / 64);
    if (i > 64) lowest = std::min(lowest, heading()), highest = std::max(highest, heading());
  }
  EXPECT_NEAR(heading(), came, 0.5f);
  EXPECT_FLOAT_EQ(lowest, highest) << "no turning on a still finger";
  EXPECT_FALSE(mower()->moving());
  EXPECT_FALSE(animating("Tyres"));
  EXPECT_FALSE(animating("Fan"));
  EXPECT_FALSE(mower()->machineSound->isPlaying());
  // Let go, it stays where it stopped.
  const Vec2 stopped = pos();
  release(*mower());
  seconds(0.2);
  EXPECT_NEAR(pos().x, stopped.x, 1e-4f);
  EXPECT_NEAR(pos().y, stopped.y, 1e-4f);
}

TEST_F(Lawn, EveryTuftTheCutterMeetsIsCutOnceThrownHeardAndFelt) {
  enterLevel(true);
  VibrationLog::clear();
  const uint64_t mark = sounds().mark();
  mowLeftStrip();
  const int cut = lvl()->counter;
  EXPECT_GT(cut, 20);
  EXPECT_LT(cut, Level16::kBladesToWin);
  EXPECT_EQ(standing(), static_cast<int>(lvl()->grassLeaves.size()) - cut);
  EXPECT_EQ(sounds().count("snip-1", mark) + sounds().count("snip-2", mark), cut);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), cut);
  // Over the same strip again: nothing left there to cut.
  take();
  dragTo(*mower(), {-2.1f, -3.3f}, 1.5);
  release(*mower());
  EXPECT_EQ(lvl()->counter, cut);
  // Thrown tufts land below the screen within 3 s and are put away.
  seconds(3.1);
  int shown = 0;
  for (ef::Object* b : lvl()->grassLeaves) shown += b->activeSelf();
  EXPECT_EQ(shown, standing());
}

TEST_F(Lawn, The260thTuftThrowsTheRestAndTheRunEndsOnce) {
  enterLevel(true);
  for (int i = 0; i < Level16::kBladesToWin - 1; ++i) lvl()->GrassLeaveCutted();
  EXPECT_FALSE(lvl()->won());
  EXPECT_EQ(standing(), static_cast<int>(lvl()->grassLeaves.size()));
  take();
  dragTo(*mower(), {-2.1f, -3.3f}, 0.6);  // into the lawn's first tufts, holding on
  ASSERT_TRUE(lvl()->won());
  EXPECT_EQ(standing(), 0) << "every tuft left flies off at once";
  EXPECT_FALSE(mower()->is_dragable);
  EXPECT_FALSE(mower()->isPointerDown);
  EXPECT_TRUE(lvl()->isLevelCleared);
  // The player keeps at it: the finger drags on, presses again, more tufts would count.
  const Vec2 stopped = pos();
  dragTo(*mower(), {1, 1}, 0.5);
  release(*mower());
  take();
  dragTo(*mower(), {2, -2}, 0.5);
  release(*mower());
  lvl()->GrassLeaveCutted();
  lvl()->levelCleared();
  EXPECT_NEAR((pos() - stopped).length(), 0, 1e-4f) << "the mower no longer takes the finger";
  seconds(4);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Lawn, ScenarioPlayDrivesTheMowerBackForASecondBeforeTheLawnGrowsBack) {
  enterLevel(false);
  const Vec2 start = mower()->startPos;
  mowLeftStrip();
  for (int i = lvl()->counter; i < Level16::kBladesToWin; ++i) lvl()->GrassLeaveCutted();
  ASSERT_TRUE(lvl()->won());
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(designs(designReport(1)), 1u);
  const Vec2 left = pos();
  seconds(0.95);
  EXPECT_NEAR((pos() - left).length(), 0, 1e-4f) << "a second's pause first";
  seconds(0.55);
  EXPECT_GT((pos() - left).length(), 0.1f) << "on its way back";
  EXPECT_GT((pos() - start).length(), 0.01f);
  EXPECT_EQ(lvl()->counter, Level16::kBladesToWin) << "not restarted before the mower is back";
  seconds(0.6);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->counter, 0) << "the lawn has grown back";
  EXPECT_NEAR((pos() - start).length(), 0, 1e-3f);
  EXPECT_NEAR(heading(), 0, 1e-3f);
}

TEST_F(Lawn, WithSoundsOffTheMowerAndItsCutsAreSilent) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  mowLeftStrip();
  EXPECT_GT(lvl()->counter, 20);
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level16"), std::string::npos) << r.clip << " at " << r.source;
}
