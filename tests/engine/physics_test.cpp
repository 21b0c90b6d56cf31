// Physics bodies, shapes, queries and joints: geometry, syncing objects and bodies, simulation.
#include <limits>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/physics/decompose.h"

using namespace ef;

namespace {

// --- polygon decomposition ------------------------------------------------------------------------

struct PolyCase {
  const char* name;
  std::vector<Vec2> outline;
  size_t minPieces;  // at least this many convex pieces are needed
};

// Each outline is cut and the result judged by its properties, not by exact pieces: 3 to 8
// corners, convex, counter-clockwise, and areas that add up. The way of cutting may change as long
// as these hold.
TEST(PolygonDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
  std::vector<Vec2> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({std::cos(i * kPi / 6), std::sin(i * kPi / 6)});
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(i * kPi / 5), r * std::sin(i * kPi / 5)});
  }
  const std::vector<PolyCase> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"clockwise L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2},
      {"U with notch", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3},
      {"12-gon", twelve, 2},
      {"star", star, 5},
      {"repeated and collinear points", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = geom::decomposeConvex(c.outline, 8);
    ASSERT_GE(pieces.size(), c.minPieces);
    float total = 0;
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GE(p.size(), 3u);
      for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // With a, b and d three corners in a row, the cross product of the two edges is positive
        // for a left turn: edges (1, 0) and (0, 1) of the unit square give 1. The small negative
        // bound lets collinear corners and rounding pass.
        EXPECT_GE(Vec2::cross(b - a, d - b), -1e-6f) << "piece not convex or not counter-clockwise";
      }
      total += geom::signedArea2(p);
    }
    // The clockwise L has a negative signed area while its pieces count positive, hence the
    // absolute value. Both sides use the same measure, so a gap between pieces shows as a smaller
    // sum and an overlap as a larger one.
    EXPECT_NEAR(total, std::fabs(geom::signedArea2(c.outline)), 1e-4f) << "pieces must tile the outline";
  }
  EXPECT_TRUE(geom::decomposeConvex({{0, 0}, {1, 1}, {2, 2}}).empty()) << "a line has no area";
}

// --- world fixture --------------------------------------------------------------------------------

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine has to stay the first member: members are initialised in declaration order, and the
  // two below call it.
  Engine engine;
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.scene();

  // Each frame is given one fixed step of time, so n counts physics steps. The tests below reckon
  // with 0.02 s a step, so that 50 steps make one second.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);
  }
  // There is no Rigidbody here, and that is what makes the box static; a test that adds one, as
  // for the paddle, turns it into a body that can move.
  Object* staticBox(const char* name, Vec2 pos, Vec2 size) {
    Object* o = scene.create(name);
    o->setPosition(pos);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  Object* ball(const char* name, Vec2 pos, float r) {
    Object* o = scene.create(name);
    o->setPosition(pos);
    o->addComponent<CircleCollider>()->setRadius(r);
    o->addComponent<Rigidbody>();
    return o;
  }
  // Keeps the order of the query's result, so a comparison with a list of names checks the order
  // as well as the members.
  static std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    return out;
  }
};

// Sets named float / Vec2 / bool fields, as the scene loader does.
struct SetFields : FieldVisitor {
  using FieldVisitor::field;
  // Each list pairs a field name with the value to write. A field named in no list keeps the value
  // the component gave it, and of two entries with one name the later wins.
  std::vector<std::pair<std::string, Vec2>> vecs;
  std::vector<std::pair<std::string, bool>> bools;
  std::vector<std::pair<std::string, int>> enums;
  void field(const char* n, bool& v) override {
    for (auto& [k, x] : bools) if (k == n) v = x;
  }
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, std::string&) override {}
  void field(const char* n, Vec2& v) override {
    for (auto& [k, x] : vecs) if (k == n) v = x;
  }
  void field(const char*, Color&) override {}
  void field(const char*, Object*&) override {}
  void componentField(const char*, const ComponentSlot&) override {}
  void listField(const char*, const ListSlot&) override {}
  void custom(const char*, const CustomSlot&) override {}
  void enumField(const char* n, int& v, const std::vector<const char*>&) override {
    for (auto& [k, x] : enums) if (k == n) v = x;
  }
};

TEST_F(PhysicsTest, SceneFileFieldsSetBeforeEnableShapeTheBody) {
  scene.beginBatch();
  Object* o = scene.create("cup");
  SetFields box;
  box.vecs = {{"size", {2, 2}}, {"offset", {1, 0}}};
  box.bools = {{"isTrigger", true}};
  Component* c = ComponentRegistry::instance().create("BoxCollider", *o);
  ASSERT_NE(c, nullptr);
  c->fields(box);
  SetFields body;
  body.enums = {{"bodyType", static_cast<int>(BodyType::Kinematic)}};
  Component* rb = ComponentRegistry::instance().create("Rigidbody", *o);
  ASSERT_NE(rb, nullptr);
  rb->fields(body);
  scene.endBatch();
  using V = std::vector<std::string>;
  // Size 2 × 2 with offset (1, 0) spans x 0 to 2 and y -1 to 1. Without the offset it would span x
  // -1 to 1, so this point would miss and the next one would hit. The Only filter shows that
  // isTrigger arrived too.
  EXPECT_EQ(names(phys->overlapPoint({1.9f, 0.9f}, {kAllLayers, TriggerFilter::Only})), (V{"cup"}));
  EXPECT_TRUE(phys->overlapPoint({-0.1f, 0}).empty());
  step(10);
  EXPECT_EQ(o->position(), (Vec2{})) << "kinematic: gravity does not move it";
  EXPECT_EQ(static_cast<Collider*>(c)->attachedRigidbody(), rb);
}

TEST_F(PhysicsTest, DroppedBallComesToRestOnAnEdgeChain) {
  Object* ground = scene.create("ground");
  // The chain is flat at y 0 from x -1 to 1 and climbs to y 1 on both sides, so a ball of radius
  // 0.25 comes to rest with its centre at y 0.25.
  ground->addComponent<EdgeCollider>()->setPoints({{-3, 1}, {-1, 0}, {1, 0}, {3, 1}});
  Object* b = ball("ball", {0.3f, 3}, 0.25f);
  auto* rb = b->getComponent<Rigidbody>();
  step(400);
  EXPECT_NEAR(b->position().y, 0.25f, 0.02f) << "rests on the flat middle";
  EXPECT_GT(b->position().x, -1.05f);
  EXPECT_LT(b->position().x, 1.05f);
  EXPECT_LT(rb->velocity().length(), 0.01f);
  EXPECT_FALSE(rb->isAwake());
}

TEST_F(PhysicsTest, ConcavePolygonPointQueryIsEmptyInsideItsNotch) {
  Object* u = scene.create("u");
  u->setPosition({10, 0});
  u->setLocalScale({2, 2});  // local units scale into world units
  // The gap between the arms is x 1 to 2 and y 1 to 3 in local units. A shape made from the convex
  // hull would fill it and report the first two probes as hits.
  u->addComponent<PolygonCollider>()->setPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  const struct { Vec2 local; bool inside; } probes[] = {
      {{1.5f, 2.0f}, false},  // the notch
      {{1.5f, 2.9f}, false},  // the notch, near its mouth
      {{0.5f, 2.5f}, true},   // left arm
      {{2.5f, 2.5f}, true},   // right arm
      {{1.5f, 0.5f}, true},   // base under the notch
      {{3.5f, 0.5f}, false},  // outside
  };
  for (auto& p : probes) {
    Vec2 world = u->transformPoint(p.local);
    // One hit, not one per convex piece: the outline cannot be a single convex shape, yet the
    // collider must be listed once.
    EXPECT_EQ(phys->overlapPoint(world).size(), p.inside ? 1u : 0u) << p.local.x << "," << p.local.y;
  }
}

TEST_F(PhysicsTest, QueriesFilterByLayerMaskAndTriggersInCreationOrder) {
  phys->layers().setName(8, "popcorn");
  Object* kernel = staticBox("kernel", {0, 0}, {1, 1});
  kernel->setLayer(8);
  Object* zone = staticBox("zone", {0, 0}, {2, 2});
  zone->getComponent<Collider>()->setTrigger(true);
  // Along x the kernel covers -0.5 to 0.5, the zone -1 to 1 and the plate -0.3 to 0.7. The queries
  // below take their positions from these edges.
  staticBox("plate", {0.2f, 0}, {1, 1});
  const uint32_t popcorn = layerMask({"popcorn"});
  EXPECT_EQ(popcorn, 1u << 8);
  EXPECT_EQ(layerMask({"nope"}), 0u);
  using V = std::vector<std::string>;
  EXPECT_EQ(names(phys->collidersAtPoint({0.1f, 0})), (V{"kernel", "zone", "plate"}));
  EXPECT_EQ(names(phys->overlapPoint({0.1f, 0}, {popcorn})), (V{"kernel"}));
  EXPECT_EQ(names(phys->overlapPoint({0.1f, 0}, {~popcorn, TriggerFilter::Exclude})), (V{"plate"}));
  EXPECT_EQ(names(phys->overlapPoint({0.1f, 0}, {kAllLayers, TriggerFilter::Only})), (V{"zone"}));
  // The circle begins at 0.8 on both axes, past the corners of the kernel and the plate but inside
  // the zone's, which lies at (1, 1).
  EXPECT_EQ(names(phys->overlapCircle({0.9f, 0.9f}, 0.1f)), (V{"zone"}));
  // A width of 0.6 around 0.95 starts at x 0.65: short of the kernel's edge at 0.5, over the
  // plate's at 0.7.
  EXPECT_EQ(names(phys->overlapBox({0.95f, 0}, {0.6f, 0.2f}, 0, {kAllLayers, TriggerFilter::Exclude})), (V{"plate"}));
  // Lying, the box reaches back over the kernel; turned upright it is too narrow to.
  EXPECT_EQ(names(phys->overlapBox({0.75f, 0}, {0.6f, 0.2f}, 0, {kAllLayers, TriggerFilter::Exclude})),
            (V{"kernel", "plate"}));
  EXPECT_EQ(names(phys->overlapBox({0.75f, 0}, {0.6f, 0.2f}, 90, {kAllLayers, TriggerFilter::Exclude})), (V{"plate"}));
  EXPECT_TRUE(phys->overlapCircle({5, 5}, 0.5f).empty());
}

TEST_F(PhysicsTest, RaycastFindsNearestAndAllHits) {
  // Created farthest first, so hits in creation order would fail: rays must sort by distance.
  staticBox("far", {4, 0}, {1, 1});
  staticBox("near", {2, 0}, {1, 1});
  Object* glass = staticBox("glass", {3, 0}, {0.2f, 1});
  glass->getComponent<Collider>()->setTrigger(true);
  auto hit = phys->raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "near");
  EXPECT_NEAR(hit->distance, 1.5f, 0.02f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  auto all = phys->raycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].collider->object().name(), "glass");
  EXPECT_EQ(all[2].collider->object().name(), "far");
  EXPECT_EQ(phys->raycastAll({0, 0}, {1, 0}, 10, {kAllLayers, TriggerFilter::Exclude}).size(), 2u);
  EXPECT_FALSE(phys->raycast({0, 0}, {1, 0}, 1.0f)) << "stops at its distance";
  EXPECT_FALSE(phys->raycast({0, 0}, {0, 0}, 10)) << "no direction, no ray";
}

TEST_F(PhysicsTest, TargetJointDragsBodyTowardsTarget) {
  Object* b = ball("ball", {0, 0}, 0.3f);
  b->getComponent<Rigidbody>()->setGravityScale(0);
  auto* joint = b->addComponent<TargetJoint>();
  joint->setMaxForce(200);
  joint->setTarget({3, 1});
  step(100);
  EXPECT_NEAR(b->position().x, 3, 0.05f);
  EXPECT_NEAR(b->position().y, 1, 0.05f);
  // A weak joint cannot hold a body against gravity.
  b->getComponent<Rigidbody>()->setGravityScale(1);
  joint->setMaxForce(2);  // less than the 9.81 N of weight
  step(50);
  // On the ball's 1 kg at least 7.81 N remain downwards, which in one second makes a drop of about
  // 3.9 units from y 1.
  EXPECT_LT(b->position().y, 0.0f);
}

TEST_F(PhysicsTest, BodyTypeSwitchAtRunTimeKeepsThePose) {
  Object* pen = ball("pen", {1, 2}, 0.2f);
  auto* rb = pen->getComponent<Rigidbody>();
  rb->setBodyType(BodyType::Kinematic);
  pen->setRotation(30);
  step(10);
  EXPECT_EQ(pen->position(), (Vec2{1, 2})) << "kinematic bodies do not fall";
  rb->setBodyType(BodyType::Dynamic);
  // Read from the body straight after the switch, with no step between, so the pose must already
  // be in place.
  EXPECT_NEAR(rb->position().x, 1, 1e-5f);
  EXPECT_NEAR(rb->position().y, 2, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f) << "the mass survives the switch";
  step(10);
  EXPECT_LT(pen->position().y, 1.9f) << "dynamic again: it falls from where it was";
  rb->setBodyType(BodyType::Static);
  Vec2 at = pen->position();
  step(5);
  EXPECT_EQ(pen->position(), at);
}

TEST_F(PhysicsTest, MovingASleepingBodyByItsTransformWakesIt) {
  // The floor's top is at y 0, so the ball of radius 0.2 starts out touching it and only has to
  // fall asleep.
  staticBox("floor", {0, -0.1f}, {4, 0.2f});
  Object* b = ball("nut", {0, 0.2f}, 0.2f);
  auto* rb = b->getComponent<Rigidbody>();
  step(150);
  ASSERT_FALSE(rb->isAwake());
  b->setPosition({1, 2});
  // One step must be enough to carry the new transform to the body and wake it; a body left asleep
  // would hang in the air at y 2.
  step();
  EXPECT_TRUE(rb->isAwake());
  step(10);
  EXPECT_LT(b->position().y, 1.9f) << "it falls from where it was put";
  EXPECT_NEAR(b->position().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, MovePositionCarriesMomentumAndStopsThere) {
  Object* paddle = staticBox("paddle", {0, 0}, {0.2f, 1});
  auto* rb = paddle->addComponent<Rigidbody>();
  rb->setBodyType(BodyType::Kinematic);
  Object* b = ball("ball", {0.5f, 0}, 0.2f);
  b->getComponent<Rigidbody>()->setGravityScale(0);
  for (int i = 1; i <= 5; ++i) {
    // The faces start 0.2 apart, from the paddle's at 0.1 to the ball's at 0.3, so two moves close
    // the gap and the later ones strike.
    rb->movePosition({0.1f * i, 0});  // 5 units/s towards the ball
    step();
    EXPECT_NEAR(paddle->position().x, 0.1f * i, 1e-4f);
  }
  EXPECT_EQ(rb->velocity(), (Vec2{})) << "the move's velocity lasts one step";
  step(5);
  EXPECT_NEAR(paddle->position().x, 0.5f, 1e-4f);
  EXPECT_GT(b->getComponent<Rigidbody>()->velocity().x, 3.0f) << "the ball was struck, not shoved";
}

TEST_F(PhysicsTest, MovedParentMovesTheBodyAndTheBodyWritesBackUnderAnyParent) {
  Object* shelf = scene.create("shelf");
  shelf->setPosition({5, 5});
  shelf->setRotation(90);
  shelf->setLocalScale({2, 2});
  Object* pot = ball("pot", {5, 6}, 0.25f);
  // Reparenting keeps the world position here: the pot stays at (5, 6), one unit above the shelf,
  // which under the quarter turn and scale 2 is local (0.5, 0).
  pot->setParent(shelf);
  auto* rb = pot->getComponent<Rigidbody>();
  rb->setGravityScale(0);
  step();
  shelf->setPosition({0, 0});  // the whole shelf jumps: its child body goes with it
  step();
  EXPECT_NEAR(rb->position().x, 0, 1e-4f);
  EXPECT_NEAR(rb->position().y, 1, 1e-4f);
  rb->setVelocity({1, 0});
  step(50);  // one second at 1 unit/s, written back through the rotated, scaled parent
  EXPECT_NEAR(pot->position().x, 1, 1e-3f);
  EXPECT_NEAR(pot->position().y, 1, 1e-3f);
  // World (1, 1) turned back by 90° is (1, -1), and halved by the scale (0.5, -0.5).
  EXPECT_NEAR(pot->localPosition().y, -0.5f, 1e-3f);
}

TEST_F(PhysicsTest, InterfaceBoxFollowsItsRectangleInWorldUnits) {
  Object* canvas = scene.createRect("canvas", nullptr, {1080, 1920});
  canvas->setLocalScale({1 / kReferencePixelsPerUnit, 1 / kReferencePixelsPerUnit});
  Object* button = scene.createRect("button", canvas, {384, 192});  // 2 × 1 world units
  button->setPivot({0, 0});  // rectangle from its origin up and right
  // A size of zero makes the box take its object's rectangle, here 384 × 192 pixels at 192 to the
  // unit.
  button->addComponent<BoxCollider>()->setSize({0, 0});
  EXPECT_EQ(phys->collidersAtPoint({1.9f, 0.9f}).size(), 1u);
  EXPECT_EQ(phys->collidersAtPoint({-0.1f, 0.5f}).size(), 0u);
  EXPECT_EQ(phys->collidersAtPoint({2.1f, 0.5f}).size(), 0u);
  // 768 pixels are 4 units. No step runs before the query, so the new size must show without one.
  button->setSizeDelta({768, 192});
  EXPECT_EQ(phys->collidersAtPoint({3.9f, 0.5f}).size(), 1u) << "resizing the rectangle resizes the box";
}

TEST_F(PhysicsTest, FrozenAxesAndRotationHoldAgainstForces) {
  Object* b = ball("ring", {0, 0}, 0.3f);
  auto* rb = b->getComponent<Rigidbody>();
  // The flags are x and y: only y is held, so gravity must have no effect while the push along x
  // still works.
  rb->setFreezePosition(false, true);
  rb->setFreezeRotation(true);
  rb->addForce({2, 0}, ForceMode::Impulse);
  rb->addTorque(5, ForceMode::Impulse);
  step(25);
  EXPECT_NEAR(b->position().y, 0, 1e-5f) << "gravity acts along a frozen axis";
  EXPECT_NEAR(b->position().x, 1.0f, 0.02f);  // 2 N·s on 1 kg for half a second
  EXPECT_NEAR(b->rotation(), 0, 1e-4f);
}

TEST_F(PhysicsTest, MassIsTheBodysUnlessTakenFromTheShapes) {
  Object* big = ball("big", {0, 0}, 1.0f);
  auto* rb = big->getComponent<Rigidbody>();
  step();
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_NEAR(rb->inertia(), 0.5f, 1e-4f);  // a disc: m r² / 2
  rb->setMass(4);
  EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
  rb->setUseAutoMass(true);
  big->getComponent<Collider>()->setDensity(2);
  step();
  // Auto mass replaces the 4 set above: density 2 on an area of π gives about 6.28.
  EXPECT_NEAR(rb->mass(), 2 * kPi, 1e-3f);  // density × area
}

TEST_F(PhysicsTest, RevoluteJointSwingsWithinItsLimits) {
  Object* cradle = scene.create("cradle");
  cradle->setPosition({1, 0});
  cradle->addComponent<BoxCollider>()->setSize({1.0f, 0.2f});
  cradle->addComponent<Rigidbody>();
  auto* hinge = cradle->addComponent<RevoluteJoint>();
  hinge->setAnchor({-1, 0});  // pinned to the world at (0, 0)
  hinge->setLimits(true, -30, 30);
  float lowest = 0;
  for (int i = 0; i < 100; ++i) {
    step();
    // The minimum is kept over the whole swing, since the cradle may have bounced back from the
    // limit by the last step.
    lowest = std::min(lowest, hinge->jointAngle());
  }
  EXPECT_TRUE(hinge->active());
  // The weight hangs to the right of the pivot, so it turns clockwise, which is the negative
  // direction.
  EXPECT_NEAR(lowest, -30, 2.0f) << "falls until the lower limit";
  EXPECT_NEAR(Vec2::distance(cradle->position(), {0, 0}), 1, 0.01f) << "stays on its pivot";
}

TEST_F(PhysicsTest, DebugOutlineCoversEveryShape) {
  staticBox("box", {0, 0}, {1, 1});
  ball("ball", {3, 0}, 0.5f);
  Object* edge = scene.create("edge");
  edge->addComponent<EdgeCollider>()->setPoints({{0, -2}, {1, -2}, {2, -1}});
  auto segs = phys->debugSegments();
  EXPECT_EQ(segs.size(), 4u + 16u + 2u);
  auto has = [&](Vec2 a, Vec2 b) {
    return std::any_of(segs.begin(), segs.end(), [&](const DebugSegment& s) {
      return Vec2::distance(s.a, a) < 1e-4f && Vec2::distance(s.b, b) < 1e-4f;
    });
  };
  EXPECT_TRUE(has({0, -2}, {1, -2}));
  EXPECT_TRUE(has({1, -2}, {2, -1}));
  EXPECT_TRUE(has({0.5f, -0.5f}, {0.5f, 0.5f})) << "the box's right side, in world space";
}

TEST_F(PhysicsTest, DegenerateShapesAreSkippedWithoutTrouble) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it has to be taken off again before the test
  // returns.
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  Object* flat = staticBox("flat", {0, 0}, {1, 0});
  scene.create("dot")->addComponent<CircleCollider>()->setRadius(0);
  scene.create("line")->addComponent<PolygonCollider>()->setPoints({{0, 0}, {1, 1}, {2, 2}});
  scene.create("short")->addComponent<EdgeCollider>()->setPoints({{0, 0}, {0, 0}});
  Object* popIn = staticBox("popIn", {0, 0}, {1, 1});
  popIn->setLocalScale({0, 0});  // about to be scaled up by a tween: quiet
  step(2);
  EXPECT_TRUE(phys->collidersAtPoint({0, 0}).empty());
  EXPECT_EQ(lines.size(), 3u) << "one line per collider with a shape too small to build";
  popIn->setLocalScale({0.5f, 0.5f});
  flat->setLocalScale({2, 2});  // rebuilt, still flat
  step(2);
  Engine::setLogSink(nullptr);
  // The failed shapes lie at the origin too, so one that had been built after all could appear in
  // this list.
  EXPECT_EQ(names(phys->collidersAtPoint({0, 0})), std::vector<std::string>{"popIn"});
  EXPECT_EQ(lines.size(), 3u) << "said once per collider";
}

// A broken file or a runaway tween can put a body where no number reaches (infinity, not a
// number, a parent scaled past the float range). The world must carry on with the other bodies.
TEST_F(PhysicsTest, PosesNoNumberReachesLeaveTheWorldWorking) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  Object* floor = staticBox("floor", {0, -3}, {20, 1});
  Object* good = ball("good", {0, 0}, 0.5f);
  Object* far = ball("far", {inf, 0}, 0.5f);
  Object* lost = ball("lost", {nan, nan}, 0.5f);
  lost->setLocalRotation(nan);
  Object* giant = scene.create("giant");
  giant->setLocalScale({1e30f, 1e30f});
  Object* child = ball("child", {0, 0}, 0.5f);
  // Passing false keeps the local values, so the child takes on the parent's scale: 1e30 times
  // 1e30 is past the largest float, about 3.4e38, and the world position becomes infinite.
  child->setParent(giant, false);
  child->setLocalPosition({1e30f, 1e30f});
  Object* wall = staticBox("wall", {-inf, 0}, {1, 1});
  // These steps meet the bad poses as the bodies are first set up; the changes below then hit
  // bodies that already exist.
  step(3);
  far->setPosition({0, nan});      // moved there after the body exists
  wall->setPosition({nan, inf});
  child->getComponent<Rigidbody>()->setVelocity({inf, nan});
  step(120);
  ASSERT_NE(floor, nullptr);
  // The floor's top is at -2.5, and the ball's radius of 0.5 puts its centre at -2.
  EXPECT_NEAR(good->position().y, -2.0f, 0.1f) << "the sound ball still falls onto the floor";
}

}  // namespace
