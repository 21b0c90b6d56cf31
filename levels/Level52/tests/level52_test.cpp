// The corn cob, played through the real template: the leaves that bend one way only and count
// when they tear off (with the finger still on them too), the covered kernels locked until both
// are off, a kernel's break threshold drawn once a grab, a falling kernel that cannot be counted
// twice, the sixty-third kernel's ending, once, and the sound setting.
#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level52/Level52.h"
#include "levels/Level52/Level52Corn.h"
#include "levels/Level52/Level52Leaf.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct Cob : LevelFixture {
  Cob() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  Level52* cob() { return dynamic_cast<Level52*>(level()); }
  Level52Leaf& leaf(int n) { return *find("**/Room/Leaf" + std::to_string(n))->getComponent<Level52Leaf>(); }
  Level52Corn& kernel(int row, int col) {
    return *find("**/Kernels/K" + std::to_string(row) + std::to_string(col))->getComponent<Level52Corn>();
  }
  bool touchable(Level52Corn& k) { return k.gameObject()->getComponent<ef::Collider>()->enabled(); }
  /// Takes a leaf and holds the finger at world x `fingerX` for `secs` (no release).
  void bend(Level52Leaf& l, float fingerX, double secs) {
    press(l, l.gameObject()->position() + Vec2{0, 1.5f});
    pointer = {fingerX, -1};
    hold(l, secs);
  }
  /// Takes a kernel, pulls it `dist` straight down in one step and holds it there `secs`.
  void pull(Level52Corn& k, float dist, double secs) {
    const Vec2 at = k.gameObject()->position();
    press(k, at);
    pointer = at + Vec2{0, -dist};
    hold(k, secs);
  }
  void pluck(Level52Corn& k) {
    pull(k, 0.4f, 2.0 / 64);
    release(k);
  }
  void pluckRows(int from, int to) {
    for (int r = from; r < to; ++r)
      for (int c = 0; c < 7; ++c) pluck(kernel(r, c));
  }
  void tearBothLeaves() {
    for (auto [n, x] : {std::pair{1, -2.5f}, {2, 2.5f}}) {
      bend(leaf(n), x, 1);
      release(leaf(n));
    }
  }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, 0); }
};

// A torn leaf flies off and is gone half a second later; a finger still on it may then never
// deliver a release. Counting at the release left the covered kernels locked for good.
TEST_F(Cob, LeavesTornOffWithTheFingerStillDownStillFreeTheCoveredKernels) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
  Level52& l = *cob();
  ASSERT_EQ(l.blockedCorn.size(), 42u);
  for (Level52Corn* k : l.blockedCorn) ASSERT_FALSE(touchable(*k));
  bend(leaf(1), -2.5f, 1);
  EXPECT_TRUE(leaf(1).removed());
  EXPECT_EQ(l.leafCounter, 1);
  bend(leaf(2), 2.5f, 1);
  seconds(0.6);
  EXPECT_FALSE(find("**/Room/Leaf1")->activeSelf()) << "gone with the finger still on it";
  EXPECT_FALSE(find("**/Room/Leaf2")->activeSelf());
  EXPECT_EQ(l.leafCounter, 2);
  EXPECT_TRUE(l.unlocked());
  for (Level52Corn* k : l.blockedCorn) EXPECT_TRUE(touchable(*k));
}

TEST_F(Cob, EachLeafBendsOneWayOnlyAndABendLetGoEarlySpringsBackUncounted) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
  Level52& l = *cob();
  struct Case {
    int leaf;
    float fingerX;
    double secs;
    float low, high;  // where it may be when let go, degrees
  };
  // The wrong side holds each at rest; the right side for a moment bends it part way.
  for (const Case c : {Case{1, 2.0f, 1, 0, 0}, Case{2, -2.0f, 1, 0, 0}, Case{1, -1.0f, 0.25, 5, 20},
                       Case{2, 1.0f, 0.25, -20, -5}}) {
    SCOPED_TRACE(c.leaf);
    Level52Leaf& lf = leaf(c.leaf);
    bend(lf, c.fingerX, c.secs);
    const float a = lf.gameObject()->localRotation();
    EXPECT_GE(a, c.low);
    EXPECT_LE(a, c.high);
    release(lf);
    EXPECT_FLOAT_EQ(lf.gameObject()->localRotation(), lf.initialPoss);
    EXPECT_FALSE(lf.removed());
  }
  EXPECT_EQ(l.leafCounter, 0);
  // Leaf 1 tears at its limit in degrees, leaf 2 at its quaternion limit (-40 degrees).
  bend(leaf(1), -1.5f, 2);
  EXPECT_TRUE(leaf(1).removed());
  EXPECT_NEAR(leaf(1).gameObject()->localRotation(), leaf(1).MaxXBound, 1.5f);
  release(leaf(1));
  // Touching the other leaf now is no second tear: the covered kernels stay locked.
  press(leaf(2), leaf(2).gameObject()->position());
  release(leaf(2));
  EXPECT_EQ(l.leafCounter, 1);
  EXPECT_FALSE(touchable(*l.blockedCorn.front()));
  bend(leaf(2), 1.5f, 2);
  EXPECT_TRUE(leaf(2).removed());
  EXPECT_NEAR(leaf(2).gameObject()->localRotation(), -40, 1.5f);
  release(leaf(2));
  EXPECT_EQ(l.leafCounter, 2);
}

// One grab, one threshold between 0.1 and 0.21: a pull short of 0.1 never comes loose, one past
// 0.21 always does, and one in between is decided at its first step, not by a fresh draw each
// frame it is held.
TEST_F(Cob, AKernelsBreakThresholdIsDrawnOnceAGrab) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
  struct Case {
    float dist;
    int minLoose, maxLoose;
  };
  for (const Case c : {Case{0.08f, 0, 0}, Case{0.155f, 1, 20}, Case{0.25f, 21, 21}}) {
    SCOPED_TRACE(c.dist);
    int loose = 0;
    for (int col = 0; col < 7; ++col)
      for (int row = 0; row < 3; ++row) {
        Level52Corn& k = kernel(row, col);
        const Vec2 spot = k.gameObject()->position();
        press(k, spot);
        const float threshold = k.breakThreshold();
        EXPECT_GE(threshold, k.minBreak);
        EXPECT_LE(threshold, k.maxBreak);
        pointer = spot + Vec2{0, -c.dist};
        k.onPointerDrag(at(pointer));
        const bool first = k.isDragging;
        hold(k, 0.5);
        EXPECT_EQ(k.isDragging, first) << "decided at the first step";
        EXPECT_EQ(k.breakThreshold(), threshold);
        if (!k.isDragging) {
          EXPECT_EQ(k.gameObject()->position(), k.initialPoss) << "snapped back";
        }
        loose += k.isDragging;
        // Let go without counting: a loose kernel would count, so only the tight ones are let go.
        if (!k.isDragging) release(k);
      }
    EXPECT_GE(loose, c.minLoose);
    EXPECT_LE(loose, c.maxLoose);
  }
}

TEST_F(Cob, AFallingKernelCannotBeCaughtAndCountedAgain) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
  Level52& l = *cob();
  Level52Corn& k = kernel(0, 3);
  pluck(k);
  EXPECT_EQ(l.cornSeedCounter, 1);
  EXPECT_TRUE(k.plucked());
  EXPECT_FALSE(touchable(k));
  seconds(0.3);
  ASSERT_TRUE(k.gameObject()->activeSelf()) << "still falling";
  pluck(k);
  seconds(2);
  EXPECT_EQ(l.cornSeedCounter, 1);
  EXPECT_FALSE(k.gameObject()->activeSelf()) << "gone at the bowl";
}

TEST_F(Cob, TheSixtyThirdKernelClearsAtItsReleaseOnce) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
  Level52& l = *cob();
  pluckRows(0, 3);
  tearBothLeaves();
  pluckRows(3, 8);
  for (int c = 0; c < 6; ++c) pluck(kernel(8, c));
  EXPECT_EQ(l.cornSeedCounter, 62);
  EXPECT_FALSE(l.ended());
  Level52Corn& last = kernel(8, 6);
  pull(last, 0.4f, 2.0 / 64);
  EXPECT_FALSE(l.ended()) << "loose, still held";
  VibrationLog::clear();
  last.onPointerUp(at(pointer));
  frames(1);
  EXPECT_TRUE(l.isLevelCleared);
  EXPECT_TRUE(last.gameObject()->activeSelf()) << "before it has finished falling";
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  pluck(last);
  EXPECT_EQ(l.cornSeedCounter, 63) << "the falling kernel cannot be taken again";
  // The completion leaves the level (and `l` with it): nothing of it is read after this.
  seconds(4);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Cob, ScenarioPlayRestartsWithAFullCobASecondAfterTheLastKernel) {
  ASSERT_NE(play<Level52>("Level52", Arrangement::scenario), nullptr);
  pacingFlag(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  pluckRows(0, 3);
  tearBothLeaves();
  pluckRows(3, 9);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(restartsBetween(cob()->resetDelay - 0.1, 0.2));
  ASSERT_NE(cob(), nullptr);
  EXPECT_EQ(cob()->cornSeedCounter, 0);
  EXPECT_TRUE(find("**/Room/Leaf1")->activeSelf());
}

TEST_F(Cob, WithSoundsOffNothingPopsRipsOrRustles) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn);
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    ASSERT_NE(play<Level52>("Level52", Arrangement::simple), nullptr);
    engine->system<ef::AudioSystem>()->playLog().clear();
    VibrationLog::clear();
    pluck(kernel(0, 0));
    tearBothLeaves();
    const int pops = plays("kernel-pop-1") + plays("kernel-pop-2") + plays("kernel-pop-3");
    const int rips = plays("leaf-rip-1") + plays("leaf-rip-2");
    EXPECT_EQ(pops, soundsOn ? 1 : 0);
    EXPECT_EQ(rips, soundsOn ? 2 : 0);
    EXPECT_EQ(plays("leaf-rustle"), soundsOn ? 2 : 0);
    EXPECT_EQ(plays("kernel-creak"), soundsOn ? 1 : 0);
    EXPECT_EQ(VibrationLog::count(VibrationType::rigid), soundsOn ? 3 : 0) << "a pop and two rips";
  }
}

}  // namespace
