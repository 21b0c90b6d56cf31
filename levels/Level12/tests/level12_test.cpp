// The popcorn level, tapped with a real finger in the gameplay scene: a kernel pops once, falls on
// its own layer into the bowl and never pushes the kernels still waiting; falling corn passes a
// press on to the kernel beneath; the ending starts once however many pops come after the
// target; each scenario's set and target; the sounds and the shared layer table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "interface_level_fixture.h"
#include "random_taps.h"
#include "levels/Level12/Level12.h"
#include "levels/Level12/Level12PopCorn.h"

using namespace everyfix;
using ef::Vec2;
using Kernel = Level12PopCorn;

namespace {

struct Popcorn : everyfix::testing::InterfaceLevelFixture {
  Level12* enter(bool simple) {
    auto* l = enterLevel<Level12>("Level12", simple);
    if (!l) return nullptr;
    pacingFlag(false);
    frames(2);
    order = kernels();
    return l;
  }
  Level12* lvl() { return dynamic_cast<Level12*>(level()); }
  ef::Object* set() {
    for (ef::Object* s : {lvl()->popCorn_1, lvl()->popCorn_2, lvl()->popCorn_3})
      if (s->activeSelf()) return s;
    return nullptr;
  }
  std::vector<Kernel*> kernels(ef::Object* s = nullptr) {
    std::vector<Kernel*> out;
    for (ef::Object* o : (s ? s : set())->children()) out.push_back(o->getComponent<Kernel>());
    return out;
  }
  Kernel& kernel(const std::string& name) { return *set()->find(name)->getComponent<Kernel>(); }
  /// Taps the kernel where it lies now.
  void tapKernel(Kernel& k) { tapAt(pointOf(k.object())); }
  /// Taps kernels `from` .. `to` − 1 of the set on show, in the set's order on entering (a popped
  /// kernel moves to the end of its parent's children).
  void pop(int from, int to) {
    for (int i = from; i < to; ++i) tapKernel(*order.at(static_cast<size_t>(i)));
  }
  std::vector<Kernel*> order;
  ef::Animator* hand() { return lvl()->animObj->getComponent<ef::Animator>(); }
  ef::PhysicsSystem* physics() { return engine->system<ef::PhysicsSystem>(); }
};

}  // namespace

TEST_F(Popcorn, AKernelPopsOnceFallsOnThePopcornLayerAndBouncesUpToFullSize) {
  ASSERT_NE(enter(true), nullptr);
  Kernel& k = kernel("Kernel05");
  ef::Object* kernelPicture = k.object().child(0);
  ef::Object* popcorn = k.object().child(1);
  const Vec2 start = k.object().position();
  const float small = popcorn->localScale().x;
  ASSERT_LT(small, 0.5f);
  const int layer = physics()->layers().index("popcorn");
  ASSERT_EQ(layer, lvl()->popcornLayer);
  tapKernel(k);
  EXPECT_TRUE(k.hasReleased);
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(k.object().layer(), layer);
  EXPECT_FALSE(kernelPicture->activeSelf());
  EXPECT_EQ(k.object().siblingIndex(), k.object().parent()->childCount() - 1) << "drawn above the waiting kernels";
  EXPECT_FLOAT_EQ(k.object().getComponent<ef::Rigidbody>()->gravityScale(), 1.0f);
  EXPECT_FALSE(k.object().getComponent<ef::Image>()->raycastTarget());
  seconds(0.2);
  EXPECT_GT(popcorn->localScale().x, small);
  EXPECT_LT(popcorn->localScale().x, 1.0f);
  seconds(0.35);
  EXPECT_FLOAT_EQ(popcorn->localScale().x, 1.0f);
  EXPECT_LT(k.object().position().y, start.y) << "it falls";
  // Tapped again where it lies in the bowl: no second pop.
  seconds(1.5);
  tapKernel(k);
  tapKernel(k);
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_TRUE(k.hasReleased);
}

TEST_F(Popcorn, FallingCornLandsInTheBowlAndNeverPushesTheWaitingKernels) {
  ASSERT_NE(enter(true), nullptr);
  auto ks = kernels();
  std::vector<Vec2> rest;
  for (Kernel* k : ks) rest.push_back(k->object().position());
  // The top half of the set, so the corn falls past the kernels below it.
  const size_t half = ks.size() / 2;
  for (size_t i = 0; i < half; ++i) tapKernel(*ks[i]);
  seconds(3);
  for (size_t i = half; i < ks.size(); ++i) {
    SCOPED_TRACE(ks[i]->object().name());
    EXPECT_FALSE(ks[i]->hasReleased);
    EXPECT_NEAR((ks[i]->object().position() - rest[i]).length(), 0, 1e-4f);
  }
  const ef::Object* bowl = lvl()->object().find("BowlFront");
  const ef::Rect box{bowl->position().x - 2.2f, bowl->position().y - 1.4f, 4.4f, 3.2f};  // the bowl and what heaps on it
  for (size_t i = 0; i < half; ++i) {
    SCOPED_TRACE(ks[i]->object().name());
    EXPECT_TRUE(box.contains(ks[i]->object().position())) << ks[i]->object().position().x << "," << ks[i]->object().position().y;
    EXPECT_LT(ks[i]->object().getComponent<ef::Rigidbody>()->velocity().length(), 0.2f) << "at rest";
  }
}

TEST_F(Popcorn, APressOnFallingCornPopsTheKernelBeneath) {
  ASSERT_NE(enter(true), nullptr);
  // Two kernels one above the other: the upper one pops and falls over the lower one.
  auto ks = kernels();
  Kernel* upper = nullptr;
  Kernel* lower = nullptr;
  for (Kernel* a : ks)
    for (Kernel* b : ks) {
      const Vec2 d = a->object().position() - b->object().position();
      if (!upper && std::abs(d.x) < 0.15f && d.y > 0.4f && d.y < 0.8f) upper = a, lower = b;
    }
  ASSERT_NE(upper, nullptr) << "the big set has kernels one above another";
  tapKernel(*upper);
  // Wait until the falling corn covers the lower kernel, then press there.
  const Vec2 at = lower->object().position();
  for (int i = 0; i < 64 && !upper->object().getComponent<ef::CircleCollider>()->overlapPoint(at); ++i) frames(1);
  ASSERT_TRUE(upper->object().getComponent<ef::CircleCollider>()->overlapPoint(at));
  tapKernel(*lower);
  EXPECT_TRUE(lower->hasReleased);
  EXPECT_EQ(lvl()->counter, 2);
}

TEST_F(Popcorn, TheEndingStartsOnceHoweverManyKernelsPopAfterTheTarget) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "main sequence" : "scenario play");
    LevelOutcome::reset();
    ASSERT_NE(enter(simple), nullptr);
    ASSERT_EQ(lvl()->maxCounter, 16);
    pop(0, 15);
    EXPECT_FALSE(lvl()->endingStarted());
    EXPECT_FALSE(hand()->enabled());
    pop(15, 16);  // the 16th: the hand comes
    EXPECT_TRUE(hand()->enabled());
    seconds(1.0);
    const float handTime = hand()->normalizedTime();
    pop(16, 18);  // two more after the target
    EXPECT_EQ(lvl()->counter, 18);
    seconds(0.5);
    EXPECT_GT(hand()->normalizedTime(), handTime) << "the hand's clip is not started again";
    EXPECT_EQ(LevelOutcome::completions, 0) << "the solve comes 2 s after the 16th pop";
    if (simple) {
      seconds(0.6);
      EXPECT_EQ(LevelOutcome::completions, 1);
      EXPECT_FALSE(lvl()->isInvoking("levelCleared")) << "no second ending waits behind the first";
      seconds(1.2);  // when the 18th pop's ending would have come
      EXPECT_EQ(LevelOutcome::completions, 1);
    } else {
      // 2 s to the solve, 0.5 s to the restart: one restart, on the same set.
      EXPECT_TRUE(restartsBetween(0.3, 0.8));
      EXPECT_EQ(LevelOutcome::completions, 1);
      EXPECT_EQ(lvl()->counter, 0);
      const uint64_t fresh = lvl()->object().id();
      seconds(2);
      EXPECT_EQ(lvl()->object().id(), fresh) << "no second restart";
    }
  }
}

TEST_F(Popcorn, EachScenarioShowsItsSetAndNeedsItsCount) {
  const struct {
    int stored;
    const char* set;
    int target, kernels;
  } cases[] = {{0, "PopCorn1", 16, 18}, {1, "PopCorn2", 63, 66}, {2, "PopCorn3", 41, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ef::Prefs::setInt("Level12Scenario1", 1);
    ef::Prefs::setInt("Level12Scenario2", 1);
    ef::Prefs::setInt("Level12Scenario", c.stored);
    const size_t before = designs(designReport(c.stored));
    ASSERT_NE(enter(false), nullptr);
    EXPECT_EQ(designs(designReport(c.stored)), before + 1) << "the scenario is reported as the design, once";
    EXPECT_EQ(set()->name(), c.set);
    EXPECT_EQ(lvl()->curScenarioNumber, c.stored);
    EXPECT_EQ(lvl()->maxCounter, c.target);
    EXPECT_EQ(static_cast<int>(kernels().size()), c.kernels);
    EXPECT_GE(static_cast<int>(kernels().size()), c.target);
  }
  // The main sequence shows the scene's set whatever was chosen in scenario play.
  ASSERT_NE(enter(true), nullptr);
  EXPECT_EQ(set()->name(), "PopCorn1");
  EXPECT_EQ(lvl()->maxCounter, 16);
  EXPECT_FALSE(lvl()->rewBtnsGroup->activeSelf());
}

TEST_F(Popcorn, AScenarioShownAgainInPlaceKeepsItsSetAndTakesTheSecondTarget) {
  const struct { int scenario, target; } cases[] = {{0, 16}, {1, 40}, {2, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    ef::Prefs::setInt("Level12Scenario1", 1);
    ef::Prefs::setInt("Level12Scenario2", 1);
    ef::Prefs::setInt("Level12Scenario", c.scenario);
    ASSERT_NE(enter(false), nullptr);
    ef::Object* shown = set();
    const size_t before = designs(designReport(c.scenario));
    lvl()->ChangeGameScenario(c.scenario);
    EXPECT_EQ(set(), shown);
    EXPECT_EQ(lvl()->maxCounter, c.target);
    EXPECT_EQ(designs(designReport(c.scenario)), before + 1);
  }
}

TEST_F(Popcorn, PopsAndTheHandHonourTheSoundSetting) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    ASSERT_NE(enter(true), nullptr);
    const uint64_t mark = sounds().mark();
    pop(0, 16);
    seconds(2);
    EXPECT_EQ(sounds().count("pop-1", mark) + sounds().count("pop-2", mark) + sounds().count("pop-3", mark), on ? 16 : 0);
    EXPECT_EQ(sounds().count("hand-woosh", mark), on ? 2 : 0);
    EXPECT_EQ(sounds().count("eat", mark), on ? 1 : 0);
  }
}

TEST_F(Popcorn, TheSharedLayerTableIsPutBackWhenTheLevelGoes) {
  ef::LayerTable& layers = physics()->layers();
  const int popcorn = 12, kernel = 13;
  ASSERT_TRUE(layers.collides(popcorn, 0));
  ASSERT_TRUE(layers.collides(kernel, kernel));
  ASSERT_NE(enter(true), nullptr);
  EXPECT_EQ(layers.name(popcorn), "popcorn");
  EXPECT_FALSE(layers.collides(popcorn, 0));
  EXPECT_TRUE(layers.collides(popcorn, popcorn));
  EXPECT_FALSE(layers.collides(kernel, kernel));
  EXPECT_FALSE(layers.collides(kernel, popcorn));
  ASSERT_TRUE(engine->loadSceneNow("MainMenu"));
  frames(1);
  EXPECT_EQ(layers.name(popcorn), "");
  for (int l = 0; l < ef::LayerTable::kCount; ++l) {
    EXPECT_TRUE(layers.collides(popcorn, l)) << l;
    EXPECT_TRUE(layers.collides(kernel, l)) << l;
  }
}

TEST_F(Popcorn, FiveMinutesOfRandomTapsLeaveNoGrowingPileOfObjects) {
  // Popped corn, the hand's ending and the in-place restarts of scenario play leave nothing behind.
  ASSERT_NE(enter(false), nullptr);
  const everyfix::testing::ObjectCountRun run = everyfix::testing::tapAtRandom(*this, 300, 12);
  EXPECT_LE(run.laterFloor, run.earlierPeak) << run.describe();
}
