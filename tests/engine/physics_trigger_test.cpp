// Trigger and collision events: which pairs report, when, to whom, and what handlers may do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics.h"

using namespace ef;

namespace {

/// Writes "<object> <event> <other object>" lines into a shared log.
struct Listener : Component {
  // Not owned; left null, the listener stays silent.
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> onEnter;  // runs inside onTriggerEnter / onCollisionEnter
  // Below zero until the first collision, so a test can tell no hit from a slow one.
  float lastImpactSpeed = -1;
  Vec2 lastNormal;
  int lastContacts = -1;
  void note(const char* what, Collider& other) {
    // Names the object that carries the other collider, not the body it rides on, so a car's wheel
    // is logged as wheel.
    if (log) log->push_back(object().name() + " " + what + " " + other.object().name());
  }
  void onTriggerEnter(Collider& o) override {
    // The line is written first, because the handler may destroy either object.
    note("enter", o);
    if (onEnter) onEnter(o);
  }
  void onTriggerStay(Collider& o) override { note("stay", o); }
  void onTriggerExit(Collider& o) override { note("exit", o); }
  // The numbers are copied out here because the tests look at them after the step; the handler
  // comes last, since it may destroy an object taking part.
  void onCollisionEnter(const Collision& c) override {
    note("hit", *c.other);
    lastImpactSpeed = c.impactSpeed();
    lastNormal = c.normal;
    lastContacts = c.contactCount;
    if (onEnter) onEnter(*c.other);
  }
  void onCollisionStay(const Collision& c) override { note("touch", *c.other); }
  void onCollisionExit(const Collision& c) override { note("part", *c.other); }
};

int count(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (auto& l : log) n += l == line;
  return n;
}

class TriggerTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.scene();
  std::vector<std::string> log;

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);
  }
  // The box gets no Rigidbody and is static; a test that needs a moving one adds it. Each box also
  // gets a listener on the shared log.
  Object* box(const char* name, Vec2 pos, Vec2 size, bool trigger = false) {
    Object* o = scene.create(name);
    o->setPosition(pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    listen(o);
    return o;
  }
  Listener* listen(Object* o) {
    auto* l = o->addComponent<Listener>();
    l->log = &log;
    return l;
  }
};

// Neither object has a body: the tool is moved by its transform alone, and a trigger must still
// meet a static collider.
TEST_F(TriggerTest, TransformMovedTriggerReportsEnterStayExitOnceEachAgainstStatic) {
  box("wall", {0, 0}, {1, 1});
  Object* tool = box("tool", {-3, 0}, {0.5f, 0.5f}, true);
  // Slide across the wall in 0.25 steps: overlapping while |x| <= 0.75 (touching counts).
  int overlappingSteps = 0;
  for (float x = -3; x <= 3.001f; x += 0.25f) {
    tool->setPosition({x, 0});
    step();
    // Seven positions count, -0.75 to 0.75 in quarters, so one enter, six stays and one exit are
    // due for each side.
    overlappingSteps += std::fabs(x) <= 0.75f + 1e-4f;
  }
  EXPECT_EQ(count(log, "tool enter wall"), 1);
  EXPECT_EQ(count(log, "wall enter tool"), 1);
  EXPECT_EQ(count(log, "tool exit wall"), 1);
  EXPECT_EQ(count(log, "wall exit tool"), 1);
  // Stay on every step after the entering one, while still inside.
  EXPECT_EQ(count(log, "tool stay wall"), overlappingSteps - 1);
  EXPECT_EQ(count(log, "wall stay tool"), overlappingSteps - 1);
  EXPECT_LT(std::find(log.begin(), log.end(), "tool enter wall") - log.begin(),
            std::find(log.begin(), log.end(), "tool exit wall") - log.begin());
}

TEST_F(TriggerTest, TriggerOnInterfaceElementMeetsWorldColliderInWorldUnits) {
  // A canvas at reference scale: 192 reference pixels per world unit.
  Object* canvas = scene.createRect("canvas", nullptr, {1080, 1920});
  canvas->setLocalScale({1.0f / kReferencePixelsPerUnit, 1.0f / kReferencePixelsPerUnit});
  Object* slot = scene.createRect("slot", canvas, {192, 192});  // one world unit square
  auto* bc = slot->addComponent<BoxCollider>();
  bc->setSize({0, 0});  // follow the rectangle
  bc->setTrigger(true);
  listen(slot);
  // Spans x 1.9 to 2.1: the slot's right edge is at 1.5 first, then at 2.0, then at 1.75.
  box("target", {2.0f, 0}, {0.2f, 0.2f});
  slot->setAnchoredPosition({192 * 1.0f, 0});  // reaches x 0.5..1.5 world: not yet at 2
  step();
  EXPECT_TRUE(log.empty());
  slot->setAnchoredPosition({192 * 1.5f, 0});  // 1.0..2.0 world: touches the target's left half
  step();
  EXPECT_EQ(count(log, "slot enter target"), 1);
  slot->setSizeDelta({96, 96});  // shrinks to 1.25..1.75: the target is out
  step();
  EXPECT_EQ(count(log, "slot exit target"), 1);
}

struct ExitCase {
  const char* name;
  std::function<void(Object* obj)> leave;
  std::function<void(Object* obj)> comeBack;  // null: the object is gone for good
  bool leaverHearsExit;
};

// Runs each way out on a fresh scene. Leaving must raise the exit at once, while coming back waits
// for the next step, so the checks sit directly after each action.
TEST_F(TriggerTest, LeavingTheWorldRaisesExitAtOnceAndComingBackRaisesEnter) {
  const std::vector<ExitCase> cases = {
      {"disable collider", [](Object* o) { o->getComponent<Collider>()->setEnabled(false); },
       [](Object* o) { o->getComponent<Collider>()->setEnabled(true); }, true},
      {"deactivate object", [](Object* o) { o->setActive(false); }, [](Object* o) { o->setActive(true); }, true},
      {"stop simulating body", [](Object* o) { o->getComponent<Rigidbody>()->setSimulated(false); },
       [](Object* o) { o->getComponent<Rigidbody>()->setSimulated(true); }, true},
      {"destroy object", [](Object* o) { o->scene().destroy(o); }, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene.clearAll();
    // Cleared after the scene, so that whatever the old objects log as they go does not count for
    // the next case.
    log.clear();
    box("zone", {0, 0}, {2, 2}, true);
    Object* thing = box("thing", {0.5f, 0}, {0.5f, 0.5f});
    thing->addComponent<Rigidbody>()->setGravityScale(0);
    step();
    ASSERT_EQ(count(log, "zone enter thing"), 1);
    log.clear();
    c.leave(thing);
    if (!c.comeBack) engine.frame(0);  // destruction happens at the end of the frame
    EXPECT_EQ(count(log, "zone exit thing"), 1);
    EXPECT_EQ(count(log, "thing exit zone"), c.leaverHearsExit ? 1 : 0);
    // Further steps would show a pair that was reported gone but is still tracked, as a second
    // exit or a stay.
    step(3);
    EXPECT_EQ(count(log, "zone exit thing"), 1) << "exit raised twice";
    EXPECT_EQ(count(log, "zone stay thing"), 0);
    if (!c.comeBack) continue;
    log.clear();
    c.comeBack(thing);
    EXPECT_TRUE(log.empty()) << "enter waits for the next step";
    step();
    EXPECT_EQ(count(log, "zone enter thing"), 1);
    EXPECT_EQ(count(log, "thing enter zone"), 1);
  }
}

TEST_F(TriggerTest, SwitchingTriggerOnOverSomethingInsideRaisesEnter) {
  Object* sensor = box("sensor", {0, 0}, {1, 1});
  box("bottle", {0.2f, 0}, {0.3f, 0.3f});
  step(2);
  EXPECT_TRUE(log.empty()) << "two static solids never meet";
  // The pair has overlapped all along without events; the switch has to make it report as if the
  // bottle had just come in.
  sensor->getComponent<Collider>()->setTrigger(true);
  step();
  EXPECT_EQ(count(log, "sensor enter bottle"), 1);
  EXPECT_EQ(count(log, "bottle enter sensor"), 1);
  sensor->getComponent<Collider>()->setTrigger(false);
  step();
  EXPECT_EQ(count(log, "sensor exit bottle"), 1);
}

TEST_F(TriggerTest, HandlerMayDestroyOrDisableTheOtherInsideEnter) {
  struct Case {
    const char* name;
    std::function<void(Collider& other)> act;
    bool alsoDestroySelf;
    int exits;  // exits heard in total: destroying sides hear nothing
  };
  // The exit counts follow from who is left to hear: destroying the water leaves only the fire,
  // switching the water or its collider off leaves both, and destroying both leaves nobody.
  const std::vector<Case> cases = {
      {"destroy other", [](Collider& o) { o.scene().destroy(o.gameObject()); }, false, 1},
      {"deactivate other", [](Collider& o) { o.object().setActive(false); }, false, 2},
      {"disable other's collider", [](Collider& o) { o.setEnabled(false); }, false, 2},
      {"destroy both", [](Collider& o) { o.scene().destroy(o.gameObject()); }, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene.clearAll();
    log.clear();
    Object* fire = box("fire", {0, 0}, {1, 1}, true);
    fire->getComponent<Listener>()->onEnter = [&c, fire](Collider& o) {
      c.act(o);
      if (c.alsoDestroySelf) fire->scene().destroy(fire);
    };
    Object* water = scene.create("water");
    water->setPosition({0.3f, 0});
    water->addComponent<CircleCollider>()->setRadius(0.2f);
    water->addComponent<Rigidbody>()->setGravityScale(0);
    listen(water);
    step(3);
    EXPECT_EQ(count(log, "fire enter water"), 1);
    // The fire hears first and its handler acts before the water's turn. A destroyed water, known
    // here by exits being 1, gets no enter, while one that is only switched off still does.
    EXPECT_EQ(count(log, "water enter fire"), c.alsoDestroySelf || c.exits == 1 ? 0 : 1)
        << "a destroying object hears nothing more";
    EXPECT_EQ(count(log, "fire exit water") + count(log, "water exit fire"), c.exits);
    EXPECT_EQ(count(log, "fire stay water") + count(log, "water stay fire"), 0);
  }
}

TEST_F(TriggerTest, ChildCollidersReportToTheirBodysObjectAndInCreationOrder) {
  Object* car = scene.create("car");
  car->addComponent<Rigidbody>()->setGravityScale(0);
  listen(car);
  Object* wheel = scene.create("wheel", car);
  wheel->addComponent<CircleCollider>()->setRadius(0.3f);
  listen(wheel);
  box("b", {0.2f, 0}, {0.2f, 0.2f}, true);  // created before "a": b enters first
  box("a", {-0.2f, 0}, {0.2f, 0.2f}, true);
  step();
  // For each pair the collider's own object comes first, then the body's object, then the other
  // side, which is told of the wheel and not the car.
  std::vector<std::string> want = {"wheel enter b", "car enter b", "b enter wheel",
                                   "wheel enter a", "car enter a", "a enter wheel"};
  EXPECT_EQ(log, want);
}

TEST_F(TriggerTest, ReparentedColliderRidesItsNewBodyAndReportsToIt) {
  Object* hook = scene.create("hook");
  auto* rb = hook->addComponent<Rigidbody>();
  rb->setBodyType(BodyType::Kinematic);
  listen(hook);
  Object* fish = box("fish", {0.5f, 0}, {0.2f, 0.2f});
  box("bucket", {0.5f, 3}, {1, 1}, true);
  // The fish has no body above it yet, so this step sets it up as static before it changes hands.
  step();
  fish->setParent(hook);  // caught: from now on it moves with the hook
  rb->setVelocity({0, 3});
  // One second at 3 units/s lifts the fish to y 3, the middle of the bucket, with its offset of
  // 0.5 from the hook kept.
  step(50);
  EXPECT_NEAR(fish->position().y, 3, 0.01f);
  EXPECT_NEAR(fish->position().x, 0.5f, 1e-4f);
  EXPECT_EQ(fish->getComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_EQ(count(log, "fish enter bucket"), 1);
  EXPECT_EQ(count(log, "hook enter bucket"), 1) << "the body's object hears its child's events";
}

TEST_F(TriggerTest, ShapesOfOneObjectNeverMeetEachOther) {
  Object* tomato = box("tomato", {0, 0}, {1, 1});
  // The circle lies over the box of the same object, so this pair would report if it were not left
  // out.
  tomato->addComponent<CircleCollider>()->setTrigger(true);
  box("jar", {0.4f, 0}, {0.5f, 0.5f}, true);
  step();
  EXPECT_EQ(count(log, "tomato enter tomato"), 0);
  EXPECT_EQ(count(log, "jar enter tomato"), 2) << "one enter for each of the tomato's shapes";
}

TEST_F(TriggerTest, LayerMatrixKeepsLayersApart) {
  phys->layers().setName(8, "popcorn");
  phys->layers().setName(9, "bowl");
  phys->layers().setCollides(8, 9, false);
  box("bowl", {0, 0}, {1, 1}, true)->setLayer(9);
  Object* corn = box("corn", {0, 0}, {0.2f, 0.2f});
  corn->setLayer(8);
  step();
  EXPECT_TRUE(log.empty());
  // Nothing moves here; the change of layer alone must make the overlapping pair be looked at
  // again.
  corn->setLayer(0);
  step();
  EXPECT_EQ(count(log, "bowl enter corn"), 1);
}

TEST_F(TriggerTest, CollisionEnterReportsImpactSpeedThenStayAndExit) {
  box("table", {0, 0}, {4, 0.2f});
  Object* hammer = scene.create("hammer");
  // The hammer's underside is at 1.3 and the table's top at 0.1.
  hammer->setPosition({0, 1.325f});  // 1.2 units of free fall before the faces meet
  hammer->addComponent<BoxCollider>()->setSize({0.3f, 0.05f});
  hammer->addComponent<Rigidbody>();
  Listener* hl = listen(hammer);
  // The fall takes about 0.5 s or 25 steps; the cap of 50 ends the loop if no hit comes.
  for (int i = 0; i < 50 && count(log, "hammer hit table") == 0; ++i) step();
  ASSERT_EQ(count(log, "hammer hit table"), 1);
  EXPECT_EQ(count(log, "table hit hammer"), 1);
  float expected = std::sqrt(2 * 9.81f * 1.2f);  // ≈ 4.85 units/s
  // One step adds about 0.2 units/s, so the tolerance covers a hit noticed one step early or late.
  EXPECT_NEAR(hl->lastImpactSpeed, expected, 0.25f);
  EXPECT_NEAR(hl->lastNormal.y, -1, 1e-3f) << "normal points from the hammer to the table";
  EXPECT_GE(hl->lastContacts, 1);
  step(5);
  EXPECT_GE(count(log, "hammer touch table"), 4);
  // The hammer was lifted away by its transform, not by a bounce, and a single step has to be
  // enough to notice that the pair has parted.
  hammer->setPosition({0, 3});
  step();
  EXPECT_EQ(count(log, "hammer part table"), 1);
  EXPECT_EQ(count(log, "table part hammer"), 1);
}

TEST_F(TriggerTest, SleepingBodyInsideTriggerKeepsStaying) {
  // The floor's top is at -0.5, so the ball comes to rest at y -0.3, well inside the zone.
  box("floor", {0, -0.6f}, {4, 0.2f});
  box("zone", {0, 0}, {1, 1}, true);
  Object* ball = scene.create("ball");
  ball->addComponent<CircleCollider>()->setRadius(0.2f);
  auto* rb = ball->addComponent<Rigidbody>();
  listen(ball);
  step(200);
  ASSERT_FALSE(rb->isAwake()) << "the ball should have gone to sleep on the floor";
  log.clear();
  step(3);
  // Trigger stays go on at each step while the body sleeps, unlike the touch checked below.
  EXPECT_EQ(count(log, "zone stay ball"), 3);
  EXPECT_EQ(count(log, "ball touch floor"), 0) << "no collision stay while asleep";
}

}  // namespace
