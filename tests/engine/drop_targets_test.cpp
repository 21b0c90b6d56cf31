// Drop targets fed by real trigger events: a tool slid over overlapping spots keeps the ones it is
// still over, a spot switched off or destroyed under it is gone at once, the newest accepted spot
// wins, and stay events add without reordering.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/drop_targets.h"
#include "engine/engine.h"
#include "engine/physics.h"

using namespace ef;
using Accept = DropTargets::Accept;

namespace {

/// Forwards the tool's trigger events into its drop targets, the way a dragged thing does.
struct Tool : Component {
  DropTargets targets;
  bool byStay = false;
  void onTriggerEnter(Collider& c) override {
    if (!byStay) targets.enter(c);
  }
  void onTriggerStay(Collider& c) override {
    if (byStay) targets.stay(c);
  }
  void onTriggerExit(Collider& c) override { targets.exit(c); }
};

class DropTargetsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.scene();
  Object* toolObj = nullptr;
  Tool* tool = nullptr;

  DropTargetsTest() {
    toolObj = box("tool", {-5, 0}, {0.5f, 0.5f});
    tool = toolObj->addComponent<Tool>();
  }
  Object* box(const char* name, Vec2 pos, Vec2 size) {
    Object* o = scene.create(name);
    o->setPosition(pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(true);
    return o;
  }
  void moveTo(float x) {
    toolObj->setPosition({x, 0});
    engine.frame(Clock::kFixedDeltaTime);
  }
  std::string newest() {
    Object* o = tool->targets.newestObject();
    return o ? o->name() : "-";
  }
};

TEST_F(DropTargetsTest, SlidingAcrossOverlappingSpotsKeepsEverySpotStillUnderTheTool) {
  // Spots A (x -1..0.2) and B (x -0.2..1) overlap in the middle.
  box("A", {-0.4f, 0}, {1.2f, 1});
  box("B", {0.4f, 0}, {1.2f, 1});
  const struct { float x; const char* newest; int count; } path[] = {
      {-3.0f, "-", 0},
      {-0.9f, "A", 1},  // onto A
      {0.0f, "B", 2},   // onto B as well: the newest
      {0.9f, "B", 1},   // off A: B is kept (one slot cleared by any exit would lose it here)
      {0.0f, "A", 2},   // back over A: A is newest again
      {-0.9f, "A", 1},  // off B: A is kept
      {-3.0f, "-", 0},
  };
  for (const auto& step : path) {
    moveTo(step.x);
    SCOPED_TRACE(step.x);
    EXPECT_EQ(newest(), step.newest);
    EXPECT_EQ(tool->targets.count(), step.count);
  }
}

TEST_F(DropTargetsTest, ASpotSwitchedOffOrDestroyedUnderTheToolIsGoneAtOnce) {
  Object* a = box("A", {0, 0}, {1, 1});
  Object* b = box("B", {0.2f, 0}, {1, 1});
  moveTo(0);
  ASSERT_EQ(tool->targets.count(), 2);
  // Off: the exit comes at once, before any further step.
  b->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(newest(), "A");
  EXPECT_EQ(tool->targets.count(), 1);
  // On again while the tool is still there: back after the next step.
  b->getComponent<BoxCollider>()->setEnabled(true);
  moveTo(0);
  EXPECT_EQ(newest(), "B");
  scene.destroy(a);
  scene.destroy(b);
  engine.frame(Clock::kFixedDeltaTime);
  EXPECT_EQ(newest(), "-");
  EXPECT_EQ(tool->targets.count(), 0);
}

TEST_F(DropTargetsTest, TheNewestAcceptedSpotWinsOverNewerOnesThatRefuse) {
  box("good", {-0.5f, 0}, {1.2f, 1});
  box("wrong", {0.5f, 0}, {1.2f, 1});
  moveTo(-0.8f);  // over "good" only
  moveTo(0);      // then "wrong" as well
  ASSERT_EQ(newest(), "wrong");
  auto named = [](const char* n) { return [n](Collider& c) { return c.object().name() == n; }; };
  Collider* good = tool->targets.newest(named("good"));
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->object().name(), "good");
  EXPECT_EQ(tool->targets.newest(named("elsewhere")), nullptr);
}

TEST_F(DropTargetsTest, StayAddsAMissingSpotWithoutReordering) {
  tool->byStay = true;
  box("A", {-0.5f, 0}, {1.2f, 1});
  moveTo(-0.8f);
  moveTo(-0.8f);  // the first stay comes a step after the entry
  ASSERT_EQ(newest(), "A");
  box("B", {0.5f, 0}, {1.2f, 1});
  moveTo(0);
  moveTo(0);
  EXPECT_EQ(newest(), "B");
  for (int i = 0; i < 3; ++i) moveTo(0);  // every step stays in both: no change of order
  EXPECT_EQ(newest(), "B");
  EXPECT_EQ(tool->targets.count(), 2);
}

TEST_F(DropTargetsTest, ARefreshCountsWhereTheToolIsNowWithoutWaitingForAStep) {
  box("A", {0, 0}, {1, 1});
  box("B", {3, 0}, {1, 1});
  moveTo(0);
  ASSERT_EQ(newest(), "A");
  Accept any = [](Collider&) { return true; };
  Accept onlyB = [](Collider& c) { return c.object().name() == "B"; };
  // Each row: the tool is put there with no frame (no step, no trigger events), then refreshed.
  const struct { float x; const Accept* which; const char* newest; int count; } path[] = {
      {3.0f, &any, "B", 1},    // onto B: found; A, left behind, forgotten
      {1.8f, &any, "-", 0},    // between the two
      {0.2f, &onlyB, "-", 0},  // back over A, but the filter takes only B
      {0.2f, &any, "A", 1},
  };
  for (const auto& p : path) {
    toolObj->setPosition({p.x, 0});
    tool->targets.refresh(*toolObj->getComponent<BoxCollider>(), *p.which);
    SCOPED_TRACE(p.x);
    EXPECT_EQ(newest(), p.newest);
    EXPECT_EQ(tool->targets.count(), p.count);
  }
}

}  // namespace
