// The drag family: placement and the two smoothings, one-axis drags and bands (bounds in either
// order, world or local, clamped or frozen), dead zones, angle drags, physics drags by velocity
// and by target joint, interface drags, and variants chosen from a scene file's fields.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/drag.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scene_file.h"
#include "engine/screen.h"

using namespace ef;

namespace {

// A pointer event at a world point, with the screen point the default camera would give it.
PointerEvent at(Vec2 world) {
  // The world origin falls on the centre of the reference screen: (0, 0) becomes (kRefWidth / 2,
  // kRefHeight / 2). Both points must describe the same spot, since some drags measure in world
  // units and others in reference pixels.
  Vec2 screen{world.x * kPixelsPerUnit + kRefWidth / 2.0f, world.y * kPixelsPerUnit + kRefHeight / 2.0f};
  return PointerEvent{screen, world, {}, nullptr};
}

// Checks each axis by itself, so the tolerance bounds the error in x and in y, not the distance
// between the points.
void expectNear(Vec2 a, Vec2 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// The tests call the pointer handlers directly, so one onPointerDrag call stands for one frame of
// a held finger, whether or not the finger moved. The engine is declared before the scene
// reference because members are initialised in that order.
struct DragFamily : ::testing::Test {
  Engine engine;
  Scene& scene = engine.scene();
  Draggable* make(Vec2 at = {}) {
    Object* o = scene.create("piece");
    o->setPosition(at);
    return o->addComponent<Draggable>();
  }
};

// Adds a physics system to the base fixture's engine, which already exists when this member is
// initialised. Velocity and joint drags only take effect in a physics step, so these tests
// alternate a drag call with steps(1).
struct PhysicsDrag : DragFamily {
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);  // one physics step a frame
  }
  // Builds a piece with a box collider and a body, ready to be dragged at full speed. Returning is
  // turned off so that a release leaves the body where physics has it, and the tests can watch it
  // fall or stay.
  Draggable* bodyDrag(Vec2 pos, float gravity, DragPhysics how) {
    Draggable* d = make(pos);
    d->object().addComponent<BoxCollider>()->setSize({0.4f, 0.4f});
    d->object().addComponent<Rigidbody>()->setGravityScale(gravity);
    d->physics = how;
    d->DragSpeed = 1;
    d->is_allowed_to_return = false;
    steps(1);  // the body is in the world
    return d;
  }
};

}  // namespace

TEST_F(DragFamily, PlacementLandsOnTheTargetAndTheSmoothingsDifferForAStillFinger) {
  struct Case {
    const char* name;
    float speed;
    DragSmoothing smoothing;
    float afterMove;   // fraction of the way covered by the one frame in which the finger moved
    float afterStill;  // ... after five more frames with the finger still
  };
  // At speed 0.5 a per-frame drag halves the remaining gap on each call: one move and five still
  // calls leave 0.5^6 = 1/64. Per move, the still calls add nothing, so the piece stays half way.
  const Case cases[] = {
      {"placement", 1, DragSmoothing::PerFrame, 1, 1},
      {"a speed above 1 is placement", 3, DragSmoothing::PerFrame, 1, 1},
      {"a negative speed never moves", -1, DragSmoothing::PerFrame, 0, 0},
      {"per frame: a still finger is still closed in on", 0.5f, DragSmoothing::PerFrame, 0.5f, 1 - 1.0f / 64},
      {"per move: a still finger is never reached", 0.5f, DragSmoothing::PerMove, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draggable* d = make({0, 0});
    d->DragSpeed = c.speed;
    d->smoothing = c.smoothing;
    d->offsetToBeAdded = {0, 1};
    int downs = 0, moves = 0, ups = 0;
    d->ActionDownEvent.subscribe([&] { ++downs; });
    d->ActionMoveEvent.subscribe([&] { ++moves; });
    d->ActionUpEvent.subscribe([&] { ++ups; });
    d->onPointerDown(at({0.5f, 0}));  // grip 0.5 right of the piece
    const Vec2 target{2, 1};           // (2.5, 0) + offset (−0.5, 0) + offsetToBeAdded (0, 1)
    d->onPointerDrag(at({2.5f, 0}));
    expectNear(d->object().position(), target * c.afterMove);
    for (int i = 0; i < 5; ++i) d->onPointerDrag(at({2.5f, 0}));
    expectNear(d->object().position(), target * c.afterStill);
    // Only placement reaches the target, and there the match must be exact; expectNear alone would
    // let a small rounding error through.
    if (c.afterStill == 1) {
      EXPECT_EQ(d->object().position(), target) << "exactly on it";
    }
    d->onPointerUp(at({2.5f, 0}));
    // is_allowed_to_return keeps its default here, so the release takes the piece back to where
    // the press found it, in the unmoved case too.
    EXPECT_EQ(d->object().position(), (Vec2{0, 0})) << "returned";
    EXPECT_EQ(downs, 1);
    // One call with a moving finger plus five with a still one: the move event is raised on each,
    // even when a negative speed keeps the piece in place.
    EXPECT_EQ(moves, 6);
    EXPECT_EQ(ups, 1);
    scene.destroyImmediate(&d->object());
  }
}

TEST_F(DragFamily, ARefusedPressMovesNothingAndRaisesNothing) {
  Draggable* d = make({0, 0});
  d->is_dragable = false;
  int events = 0;
  for (Event<>* e : {&d->ActionDownEvent, &d->ActionMoveEvent, &d->ActionUpEvent}) e->subscribe([&] { ++events; });
  d->onPointerDown(at({0, 0}));
  d->is_dragable = true;  // made draggable while the refused press is still down
  d->onPointerDrag(at({1, 1}));
  // Moves the piece away from where it was pressed; otherwise a wrong return to (0, 0) on release
  // could not be told from no return.
  d->object().setPosition({3, 3});
  d->onPointerUp(at({1, 1}));
  EXPECT_EQ(d->object().position(), (Vec2{3, 3})) << "neither dragged nor returned";
  EXPECT_FALSE(d->isDragging());
  EXPECT_EQ(events, 0);
}

TEST_F(DragFamily, OneAxisDragsAndBandsWhoseBoundsMayComeInEitherOrder) {
  // Under this parent world x = 1 + 2 × local x, which is what the local-bounds cases rely on.
  Object* parent = scene.create("parent");
  parent->setPosition({1, 0});
  parent->setLocalScale({2, 2});
  Object* lowMark = scene.create("low");
  Object* highMark = scene.create("high");
  lowMark->setPosition({-1, -1});
  highMark->setPosition({1, 1});
  struct Case {
    const char* name;
    DragAxis axis;
    bool clampX, clampY;
    Vec2 min, max;
    DragSpace space;
    DragBand band;
    bool byObjects;
    Vec2 pointer, expected;  // the piece starts at (0, 0) with no grip offset
  };
  // Clamp brings an axis to the nearest bound, while Freeze leaves it where it was: with y banded
  // to −1..1, a pointer at y 3 keeps the piece at y 0, yet x still follows to 2. The edge counts
  // as outside for Freeze, so a pointer at y exactly 1 does not move y either.
  const Case cases[] = {
      {"x only keeps y", DragAxis::XOnly, false, false, {}, {}, DragSpace::World, DragBand::Clamp, false, {2, 3}, {2, 0}},
      {"y only keeps x", DragAxis::YOnly, false, false, {}, {}, DragSpace::World, DragBand::Clamp, false, {2, 3}, {0, 3}},
      {"band in order", DragAxis::Both, true, true, {-1, -1}, {1, 1}, DragSpace::World, DragBand::Clamp, false, {2, -3}, {1, -1}},
      {"max below min is the same band", DragAxis::Both, true, true, {1, 1}, {-1, -1}, DragSpace::World, DragBand::Clamp, false, {2, -3}, {1, -1}},
      {"one axis banded", DragAxis::Both, false, true, {5, -1}, {-5, 0.5f}, DragSpace::World, DragBand::Clamp, false, {7, 3}, {7, 0.5f}},
      {"inside the band it follows", DragAxis::Both, true, true, {1, 1}, {-1, -1}, DragSpace::World, DragBand::Clamp, false, {0.5f, -0.25f}, {0.5f, -0.25f}},
      {"marker objects, swapped", DragAxis::Both, true, false, {}, {}, DragSpace::World, DragBand::Clamp, true, {-4, 2}, {-1, 2}},
      // Local bounds 0..1 under a parent at x 1 scaled 2: world x 1..3.
      {"local bounds", DragAxis::Both, true, false, {1, 0}, {0, 0}, DragSpace::Local, DragBand::Clamp, false, {5, 0}, {3, 0}},
      {"local bounds, below", DragAxis::Both, true, false, {1, 0}, {0, 0}, DragSpace::Local, DragBand::Clamp, false, {-5, 0}, {1, 0}},
      {"freeze outside", DragAxis::Both, false, true, {0, -1}, {0, 1}, DragSpace::World, DragBand::Freeze, false, {2, 3}, {2, 0}},
      {"freeze on the edge", DragAxis::Both, false, true, {0, -1}, {0, 1}, DragSpace::World, DragBand::Freeze, false, {2, 1}, {2, 0}},
      {"freeze inside moves", DragAxis::Both, false, true, {0, 1}, {0, -1}, DragSpace::World, DragBand::Freeze, false, {2, 0.75f}, {2, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draggable* d = make();
    if (c.space == DragSpace::Local) {
      // Parent first, then the world position: placed at world x 0 under this parent, the piece
      // gets local x (0 − 1) / 2 = −0.5.
      d->object().setParent(parent, false);
      d->object().setPosition({0, 0});  // local x −0.5: outside the band, the first frame brings it in
    }
    d->DragSpeed = 1;
    d->axis = c.axis;
    d->clampX = c.clampX;
    d->clampY = c.clampY;
    d->clampMin = c.min;
    d->clampMax = c.max;
    d->clampSpace = c.space;
    d->band = c.band;
    if (c.byObjects) {
      // The markers are handed over the wrong way round on purpose: the minimum is at x 1 and the
      // maximum at x −1. A pointer at x −4 must still stop at −1, and y is free because clampY is
      // off.
      d->clampMinObject = highMark;
      d->clampMaxObject = lowMark;
    }
    // Pressing on the piece's own position makes the grip offset zero, so the expected values can
    // be read straight from the pointer and the bounds.
    d->onPointerDown(at(d->object().position()));
    d->onPointerDrag(at(c.pointer));
    expectNear(d->object().position(), c.expected);
    d->onPointerUp(at(c.pointer));
    scene.destroyImmediate(&d->object());
  }
}

TEST_F(DragFamily, ADeadZoneHoldsThePieceUntilThePointerHasTravelledFromThePress) {
  // Latched, the zone counts as left for the rest of the press once it has been passed; unlatched,
  // it is judged again on each drag call.
  for (bool latch : {true, false}) {
    SCOPED_TRACE(latch ? "latched" : "unlatched");
    Draggable* d = make({1, 1});
    d->DragSpeed = 1;
    d->deadZone = 0.1f;
    d->deadZoneLatch = latch;
    d->onPointerDown(at({1.5f, 1}));  // measured from the press point, not from the piece
    EXPECT_FALSE(d->pastDeadZone());
    d->onPointerDrag(at({1.58f, 1}));
    EXPECT_EQ(d->object().position(), (Vec2{1, 1})) << "0.08 travelled: held";
    // 0.12 from the press point passes the 0.1 zone. The piece then takes the whole travel, to y
    // 1.12, not just the 0.02 beyond the zone.
    d->onPointerDrag(at({1.5f, 1.12f}));
    expectNear(d->object().position(), {1, 1.12f});
    EXPECT_TRUE(d->pastDeadZone());
    d->onPointerDrag(at({1.55f, 1}));  // back within 0.1 of the press
    if (latch) {
      expectNear(d->object().position(), {1.05f, 1});
      EXPECT_TRUE(d->pastDeadZone());
    } else {
      EXPECT_EQ(d->object().position(), (Vec2{1, 1})) << "put back exactly where the press found it";
      EXPECT_FALSE(d->pastDeadZone());
    }
    d->onPointerUp(at({1.55f, 1}));
    scene.destroyImmediate(&d->object());
  }
}

TEST_F(DragFamily, AngleDragsTurnByTravelByRateAndAroundAPivotWithoutJumps) {
  // Finger travel, in world units and in reference pixels, clamped with its bounds swapped.
  struct Case {
    const char* name;
    DragAngleUnit unit;
    float perUnit;
    bool clamp;
    float pointerX, expected;
  };
  // Expected angles are the starting 10 degrees plus finger x travel times degrees per unit. 1.5
  // units × 30 gives +45; half a unit to the left is 96 reference pixels, so × 0.25 gives −24. The
  // clamped cases would reach 130 and −110 and are held at 40 and −20.
  const Case cases[] = {
      {"world units", DragAngleUnit::WorldUnit, 30, false, 1.5f, 10 + 45},
      {"reference pixels", DragAngleUnit::ReferencePixel, 0.25f, false, -0.5f, 10 - 24},
      {"clamped high", DragAngleUnit::WorldUnit, 30, true, 4, 40},
      {"clamped low", DragAngleUnit::WorldUnit, 30, true, -4, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draggable* d = make({0.3f, 0.2f});
    d->object().setLocalRotation(10);
    d->angle = DragAngle::FingerTravel;
    d->angleUnit = c.unit;
    d->degreesPerUnit = c.perUnit;
    d->clampAngle = c.clamp;
    d->angleMin = 40;
    d->angleMax = -20;
    d->onPointerDown(at({0, 0}));
    // The y travel of 3 must have no effect: only x enters the angle.
    d->onPointerDrag(at({c.pointerX, 3}));
    EXPECT_NEAR(d->object().localRotation(), c.expected, 1e-3f);
    EXPECT_EQ(d->object().position(), (Vec2{0.3f, 0.2f})) << "an angle drag only turns";
    d->onPointerUp(at({c.pointerX, 3}));
    scene.destroyImmediate(&d->object());
  }

  // Rate: degrees per world unit of finger x per second, counted from rateOriginX.
  Draggable* rate = make();
  rate->angle = DragAngle::FingerRate;
  rate->degreesPerUnit = -6;
  rate->rateOriginX = -1;
  rate->onPointerDown(at({1, 0}));
  // The finger never moves; the turn comes from its distance to rateOriginX and the time that
  // passes. Sixty frames of 1/60 s at (1 − (−1)) × −6 degrees a second add up to −12. The frame
  // runs first so that each drag call has its own time slice.
  for (int i = 0; i < 60; ++i) {
    engine.frame(1.0 / 60);
    rate->onPointerDrag(at({1, 0}));  // 2 units right of the origin: −12 degrees a second
  }
  EXPECT_NEAR(rate->object().localRotation(), -12, 1e-2f);

  // Around a pivot: no jump at the press, whole turns counted through ±180.
  Object* pivot = scene.create("pivot");
  pivot->setPosition({2, 2});
  Draggable* crank = make({2.5f, 2});
  crank->object().setLocalRotation(15);
  crank->angle = DragAngle::AroundPivot;
  crank->anglePivot = pivot;
  // A point on the unit circle around the pivot at (2, 2), at the given angle in degrees.
  auto around = [](float deg) { return Vec2{2 + std::cos(deg * kDegToRad), 2 + std::sin(deg * kDegToRad)}; };
  // Pressed at 90 degrees while the piece itself stands at 15: the turn counts from the press
  // angle, so the two need not agree.
  crank->onPointerDown(at(around(90)));
  crank->onPointerDrag(at(around(90)));
  EXPECT_NEAR(crank->object().localRotation(), 15, 1e-4f) << "the press angle is kept: no jump";
  // Goes from 95 to 495 degrees in steps of 5, a total of 405 from the press at 90. Steps must
  // stay well under 180 degrees, because pointer positions alone cannot tell a larger turn from a
  // shorter one the other way.
  for (int deg = 95; deg <= 90 + 360 + 45; deg += 5) crank->onPointerDrag(at(around(static_cast<float>(deg))));
  EXPECT_NEAR(crank->object().localRotation(), 15 + 360 + 45, 1e-2f);
  EXPECT_NEAR(crank->turnedSincePress(), 405, 1e-2f);
  // About 0.011 from the pivot, in a direction of roughly 63 degrees. Taken at face value it would
  // turn the piece, though the finger has hardly chosen a direction there.
  crank->onPointerDrag(at({2.005f, 2.01f}));  // on the pivot itself: noise, ignored
  EXPECT_NEAR(crank->object().localRotation(), 15 + 405, 1e-2f);
  crank->clampAngle = true;
  crank->angleMin = 100;
  crank->angleMax = -100;
  // 135 degrees is the same spot as the 495 reached above, so the turn is still 405 and the
  // unclamped angle 420. Whole turns are kept and then clamped, which gives 100.
  crank->onPointerDrag(at(around(90 + 45)));
  EXPECT_NEAR(crank->object().localRotation(), 100, 1e-3f);
}

TEST_F(DragFamily, AnInterfaceDragFollowsThePointersTravelInReferencePixels) {
  Object* canvas = scene.create("canvas");
  canvas->makeRect();
  Draggable* d = make();
  d->object().setParent(canvas, false);
  d->object().makeRect();
  d->object().setAnchoredPosition({100, 200});
  d->mode = DragMode::Interface;
  d->offsetToBeAdded = {0, 10};
  EXPECT_TRUE(d->handlesPointer());
  // The world point is left at zero throughout, so the piece can only be following the screen
  // point. Travel (50, −20) plus the added (0, 10) takes (100, 200) to (150, 190).
  PointerEvent e{{500, 500}, {}, {}, nullptr};
  d->onPointerDown(e);
  for (int i = 0; i < 3; ++i) {
    e.screenPosition = {550, 480};  // held there: offsetToBeAdded is added once, not every frame
    d->onPointerDrag(e);
  }
  EXPECT_EQ(d->object().anchoredPosition(), (Vec2{150, 190}));
  d->onPointerUp(e);
  EXPECT_EQ(d->object().anchoredPosition(), (Vec2{100, 200}));
}

TEST_F(PhysicsDrag, AHeldBodyIsWeightlessAndStillAndGetsItsOwnGravityBack) {
  Draggable* d = bodyDrag({0, 0}, 2, DragPhysics::Velocity);
  Rigidbody* rb = d->draggedBody();
  ASSERT_NE(rb, nullptr);
  // The body is already falling when gripped, so the drag has to get rid of this speed as well as
  // the gravity.
  rb->setVelocity({0, -3});
  d->onPointerDown(at(rb->position()));  // gripped at its centre
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  d->onPointerDrag(at({1, 1}));
  steps(1);
  expectNear(rb->position(), {1, 1}, 1e-4f);
  EXPECT_EQ(rb->velocity(), (Vec2{})) << "no momentum from being carried";
  // The hold must set gravity back to 0 after this write, and must not take 5 for the body's own
  // value: the saved scale stays 2, and that is what the release restores.
  rb->setGravityScale(5);  // something else writes the gravity meanwhile
  for (int i = 0; i < 25; ++i) {
    d->onPointerDrag(at({1, 1}));  // finger still: no sinking
    steps(1);
  }
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  expectNear(rb->position(), {1, 1}, 1e-4f);
  EXPECT_FLOAT_EQ(d->savedGravityScale(), 2);

  d->onPointerUp(at({1, 1}));
  EXPECT_FLOAT_EQ(rb->gravityScale(), 2) << "the gravity it had, not 1";
  steps(10);
  EXPECT_LT(rb->position().y, 0.9f) << "falls once let go";
}

TEST_F(PhysicsDrag, AVelocityDragIsStoppedBySolidsAndAReleaseDropsTheWaitingMove) {
  Object* wall = scene.create("wall");
  wall->setPosition({1.5f, 0});
  wall->addComponent<BoxCollider>()->setSize({0.2f, 4});
  Draggable* d = bodyDrag({0, 0}, 1, DragPhysics::Velocity);
  Rigidbody* rb = d->draggedBody();
  d->onPointerDown(at(rb->position()));
  for (int i = 0; i < 20; ++i) {
    d->onPointerDrag(at({3, 0}));  // beyond the wall
    steps(1);
  }
  // The wall's near face is at 1.5 − 0.1 = 1.4 and the body reaches 0.2 from its centre, so
  // contact puts the centre at 1.2; 0.05 is allowed for the solver. The check below makes sure the
  // body did get to the wall.
  EXPECT_LT(rb->position().x, 1.5f - 0.1f - 0.2f + 0.05f) << "stopped at the wall, not put through it";
  EXPECT_GT(rb->position().x, 1.0f);

  // The last drag frame's move is still waiting when the finger lifts: it must not happen.
  d->onPointerDrag(at({0, 1.5f}));
  d->onPointerUp(at({0, 1.5f}));
  const Vec2 letGo = rb->position();
  steps(1);
  EXPECT_NEAR(rb->position().x, letGo.x, 1e-3f);
  // Only an upper limit, since gravity is back after the release and may already have pulled the
  // body down a little.
  EXPECT_LT(rb->position().y, letGo.y + 1e-4f);
}

TEST_F(PhysicsDrag, ATransformDragPutsAKinematicBodyOnTheTargetInTheFrameTheFingerMoves) {
  Draggable* d = bodyDrag({0, 0}, 0.25f, DragPhysics::Transform);
  Rigidbody* rb = d->draggedBody();
  rb->setBodyType(BodyType::Kinematic);
  // A speed left over from before the press would carry the kinematic body off the target during
  // the three steps below, so the drag has to clear it.
  rb->setVelocity({1, 0});
  d->onPointerDown(at(rb->position()));
  d->onPointerDrag(at({2, 1}));
  // The object moves inside the drag call itself; the steps that follow show that the body agrees
  // and does not pull it back.
  EXPECT_EQ(d->object().position(), (Vec2{2, 1})) << "no step needed";
  steps(3);
  expectNear(rb->position(), {2, 1}, 1e-5f);
  EXPECT_EQ(rb->velocity(), (Vec2{}));
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  d->onPointerUp(at({2, 1}));
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.25f);
}

TEST_F(PhysicsDrag, ATargetJointPullsNoHarderThanItsMaxForceAndLetsGoOnRelease) {
  float covered[2];
  const float forces[2] = {1, 2000};
  for (int i = 0; i < 2; ++i) {
    // The first body is not destroyed, so the second starts 4 units to the right, clear of it. The
    // runs otherwise differ only in the force limit.
    Draggable* d = bodyDrag({static_cast<float>(4 * i), 0}, 1, DragPhysics::TargetJoint);
    d->jointMaxForce = forces[i];
    Rigidbody* rb = d->draggedBody();
    const Vec2 from = rb->position();
    d->onPointerDown(at(from));
    for (int s = 0; s < 20; ++s) {
      d->onPointerDrag(at(from + Vec2{0, 2}));
      steps(1);
    }
    ASSERT_NE(d->targetJoint, nullptr);
    EXPECT_TRUE(d->targetJoint->active());
    EXPECT_FLOAT_EQ(d->targetJoint->maxForce(), forces[i]);
    covered[i] = rb->position().y - from.y;
    d->onPointerUp(at(from + Vec2{0, 2}));
    steps(1);
    // The joint component remains on the object after the release and is only switched off, so the
    // pointer to it can still be read here.
    EXPECT_FALSE(d->targetJoint->active()) << "no pull once let go";
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
  }
  // 1 N on 1 kg, restarted from rest every step: 20 × ½·a·dt² is under a hundredth of a unit.
  EXPECT_LT(covered[0], 0.02f);
  // Of the 2 units asked for, the strong joint must cover more than half in the same 20 steps, so
  // the small distance above comes from the force limit and not from too little time.
  EXPECT_GT(covered[1], 1.0f);
}

TEST_F(PhysicsDrag, VariantsAreChosenFromTheSceneFile) {
  // Enum fields are given by name and markers by object path; Zip's markers appear later in the
  // list than the component that refers to them. Its minimum is the upper marker and its maximum
  // the lower one, so the either-order rule is checked through the file too. The ball sets both a
  // joint force of 50 and a drag force of 80, to show which one wins.
  const char* text = R"({"objects": [
    {"name": "Zip", "position": [0, 0], "components": [{"type": "Draggable", "fields": {
      "DragSpeed": 1, "axis": "YOnly", "clampY": true, "clampMinObject": "Zip/Top", "clampMaxObject": "Zip/Bottom",
      "is_allowed_to_return": false}}]},
    {"parent": "Zip", "name": "Top", "position": [0, 2]},
    {"parent": "Zip", "name": "Bottom", "position": [0, -1]},
    {"name": "Crate", "position": [3, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [0.5, 0.5]}},
      {"type": "Rigidbody", "fields": {"gravityScale": 0.5}},
      {"type": "Draggable", "fields": {"physics": "Velocity", "DragSpeed": 1, "is_allowed_to_return": false}}]},
    {"name": "Knob", "position": [-3, 0], "components": [{"type": "Draggable", "fields": {
      "angle": "AroundPivot", "clampAngle": true, "angleMin": 0, "angleMax": 90}}]},
    {"name": "Ball", "position": [6, 0], "components": [
      {"type": "CircleCollider", "fields": {"radius": 0.2}}, {"type": "Rigidbody"},
      {"type": "TargetJoint", "fields": {"maxForce": 50}},
      {"type": "Draggable", "fields": {"physics": "TargetJoint", "jointMaxForce": 80}}]}
  ]})";
  auto roots = loadScene(scene, SceneFile::parse(text, "drag.json"), ".");
  // Top and Bottom are children of Zip and do not count. The roots keep the order of the text: Zip
  // 0, Crate 1, Knob 2, Ball 3.
  ASSERT_EQ(roots.size(), 4u);
  steps(10);
  auto* ball = roots[3]->getComponent<Draggable>();
  EXPECT_FALSE(roots[3]->getComponent<TargetJoint>()->active()) << "the scene's joint waits for a press";
  EXPECT_LT(roots[3]->position().y, -0.1f) << "so the ball falls freely";
  ball->onPointerDown(at(roots[3]->position()));
  steps(1);
  EXPECT_EQ(ball->targetJoint, roots[3]->getComponent<TargetJoint>()) << "the scene's joint, not a second one";
  EXPECT_TRUE(ball->targetJoint->active());
  // The drag's own limit replaces the 50 that the joint was given in the file.
  EXPECT_FLOAT_EQ(ball->targetJoint->maxForce(), 80);
  auto* zip = roots[0]->getComponent<Draggable>();
  zip->onPointerDown(at({0, 0}));
  zip->onPointerDrag(at({5, -7}));
  EXPECT_EQ(roots[0]->position(), (Vec2{0, -1})) << "y only, held at the lower marker";

  auto* crate = roots[1]->getComponent<Draggable>();
  // The crate has been falling since the load, so it is pressed where its body is now, not at the
  // (3, 0) of the file. That keeps the grip offset zero and makes (3, 1) the exact target.
  crate->onPointerDown(at(crate->draggedBody()->position()));
  crate->onPointerDrag(at({3, 1}));
  steps(1);
  expectNear(roots[1]->position(), {3, 1}, 1e-4f);
  crate->onPointerUp(at({3, 1}));
  EXPECT_FLOAT_EQ(crate->draggedBody()->gravityScale(), 0.5f);

  auto* knob = roots[2]->getComponent<Draggable>();
  // No pivot is named in the file, so the knob turns around its own position (−3, 0). The press is
  // at 0 degrees, the next point at 90 and the last at about 179.4, just short of the half turn
  // where the direction would become ambiguous.
  knob->onPointerDown(at({-2, 0}));
  knob->onPointerDrag(at({-3, 1}));  // a quarter turn
  knob->onPointerDrag(at({-4, 0.01f}));  // half a turn: held at 90
  EXPECT_NEAR(roots[2]->localRotation(), 90, 1e-3f);
}
