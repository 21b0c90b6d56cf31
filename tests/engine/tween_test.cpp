// Tweens: exact moments, eases, loops, rotations, jumps, when start values are read, game speed,
// lifetimes, and each kind of value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/tween.h"

using namespace ef;

namespace {

// A target that offers colour, fill and volume as plain fields, so tests can set a start value and
// read back exactly what a tween wrote. Being both `HasColor` and `HasVolume`, it fits two `fade`
// overloads, which is why callers cast to the one they mean.
struct Tint : Component, HasColor, HasFill, HasVolume {
  Color c = Color::white();
  float fillv = 0, vol = 1;
  Color color() const override { return c; }
  void setColor(Color x) override { c = x; }
  float fillAmount() const override { return fillv; }
  void setFillAmount(float f) override { fillv = clamp01(f); }
  float volume() const override { return vol; }
  void setVolume(float v) override { vol = v; }
};

struct World {
  Engine e;
  World() { e.addSystem(std::make_unique<TweenSystem>()); }
  Object* obj(const char* name = "o") { return e.scene().create(name); }
  double now() { return e.clock().now(); }
  // Takes a point on the clock, not a length of time as `run` does. The last frame is cut to the
  // remaining time so the sample lands on `t`, and the 1e-9 margin keeps rounding error from
  // adding a tiny extra frame.
  void runTo(double t, double dt = 1.0 / 60) {
    while (e.clock().time() + 1e-9 < t) e.frame(std::min(dt, t - e.clock().time()));
  }
};

}  // namespace

TEST(Tween, EndsOnExactMomentsForAnyFrameSize) {
  // At 0.9 the second frame spans 0.9 to 1.8 and holds both ends, so the chained tween must start
  // at 1.25 and finish at 1.75 within the frame that created it.
  for (double dt : {1.0 / 144, 1.0 / 60, 1.0 / 30, 0.07, 0.25, 0.9}) {
    World w;
    Object* o = w.obj();
    std::vector<double> ends;
    // Captured inside the completion callback, to prove the end value is already written when
    // `onComplete` runs.
    Vec2 atFirstEnd{};
    tween::localMove(o, {4, 0}, 1.25f).onComplete([&] {
      ends.push_back(w.now());
      atFirstEnd = o->localPosition();
      // Chained from the completion: starts at 1.25 exactly, so leftover frame time flows on.
      tween::localMoveY(o, 2, 0.5f).onComplete([&] { ends.push_back(w.now()); });
    });
    w.e.run(3.0, dt);
    ASSERT_EQ(ends.size(), 2u) << dt;
    EXPECT_DOUBLE_EQ(ends[0], 1.25) << dt;
    EXPECT_DOUBLE_EQ(ends[1], 1.75) << dt;
    EXPECT_EQ(atFirstEnd, Vec2(4, 0)) << dt;
    EXPECT_EQ(o->localPosition(), Vec2(4, 2)) << dt;
    EXPECT_EQ(tween::activeCount(), 0) << dt;
  }
}

TEST(Tween, DefaultEaseIsOutQuad) {
  World w;
  Object* o = w.obj();
  Tween t = tween::localMoveX(o, 10, 1.0f);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(o->localPosition().x, 7.5f);  // 1 − (1 − 0.5)² = 0.75
  Object* p = w.obj("p");
  tween::localMoveX(p, 10, 1.0f).ease(Ease::Linear);
  // The second tween was created at 0.5, so this frame brings it a quarter of the way, to 2.5,
  // while the first one stands at 0.75 of its second and is still active.
  w.e.frame(0.25);
  EXPECT_FLOAT_EQ(p->localPosition().x, 2.5f);
  EXPECT_TRUE(t.isActive());
}

TEST(Tween, EasesPinBothEndsAndFollowTheirShapes) {
  // The cast relies on `easeNames` listing the names in the order of the enum. Inputs below 0 and
  // above 1 must give the end values exactly, even for eases that overshoot in between.
  for (size_t i = 0; i < easeNames().size(); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(easeValue(e, 0), 0.0f) << easeNames()[i];
    EXPECT_EQ(easeValue(e, 1), 1.0f) << easeNames()[i];
    EXPECT_EQ(easeValue(e, -0.5f), 0.0f) << easeNames()[i];
    EXPECT_EQ(easeValue(e, 1.5f), 1.0f) << easeNames()[i];
  }
  struct Case { Ease e; float t, v; };
  for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, {Ease::InQuad, 0.5f, 0.25f},
                 {Ease::OutQuad, 0.5f, 0.75f}, {Ease::InOutSine, 0.5f, 0.5f},
                 {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
                 {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutBounce, 0.5f, 0.765625f}}) {
    EXPECT_NEAR(easeValue(c.e, c.t), c.v, 1e-5f) << easeNames()[int(c.e)];
  }
  EXPECT_LT(easeValue(Ease::InBack, 0.2f), 0.0f);    // winds up backwards first
  EXPECT_GT(easeValue(Ease::OutBack, 0.8f), 1.0f);   // overshoots before settling
  EXPECT_GT(easeValue(Ease::OutElastic, 0.2f), 1.0f);
}

TEST(Tween, LoopsRestartYoyoAndIncrement) {
  struct Case { Loop type; int loops; double at; float x; };
  // 0 → 10 in 1 s, linear. Samples between and at the ends of loops.
  const Case cases[] = {
      {Loop::Restart, 3, 1.5, 5},      {Loop::Restart, 3, 5.0, 10},
      {Loop::Yoyo, 2, 1.25, 7.5},      {Loop::Yoyo, 2, 5.0, 0},   // even yoyo ends back home
      {Loop::Yoyo, 3, 5.0, 10},        {Loop::Incremental, 3, 1.5, 15},
      {Loop::Incremental, 3, 5.0, 30}, {Loop::Incremental, -1, 7.5, 75},
      {Loop::Yoyo, -1, 8.5, 5},        {Loop::Yoyo, -1, 9.25, 7.5},
  };
  // Position within a looped run comes from the number of finished passes plus the fraction of the
  // current one. Yoyo at 9.25 has nine passes behind it, so the tenth runs backwards and gives 10
  // − 2.5 = 7.5; Incremental at 7.5 has gained 70 and adds 5.
  for (const Case& c : cases) {
    World w;
    Object* o = w.obj();
    int steps = 0;
    bool done = false;
    Tween t = tween::localMoveX(o, 10, 1).ease(Ease::Linear).loops(c.loops, c.type)
                  .onStepComplete([&] { ++steps; })
                  .onComplete([&] { done = true; });
    w.runTo(c.at, 0.05);
    EXPECT_NEAR(o->localPosition().x, c.x, 1e-4f) << int(c.type) << " " << c.loops << " " << c.at;
    // Past the last loop the tween is finished. Its final pass reports through `onComplete`
    // instead of `onStepComplete`, so three loops give two steps.
    if (c.loops > 0 && c.at > c.loops) {
      EXPECT_TRUE(done);
      EXPECT_EQ(steps, c.loops - 1);
      EXPECT_FALSE(t.isActive());
    } else {
      // Still running: each pass end crossed so far gave one step, for example 7 at time 7.5.
      EXPECT_EQ(steps, static_cast<int>(std::floor(c.at)));
      EXPECT_TRUE(t.isActive());
    }
  }
}

TEST(Tween, RotationsTurnTheShortestWayUnlessAskedOtherwise) {
  World w;
  Object* a = w.obj("a");
  // From 350 to 10 the short way is +20, so the stored angle climbs through 360 to 370 and isn't
  // wrapped. That is why the test applies `wrapAngle` itself to get 10.
  a->setLocalRotation(350);
  tween::localRotate(a, 10, 1).ease(Ease::Linear);
  Object* b = w.obj("b");
  tween::localRotate(b, 720, 1).ease(Ease::Linear).rotateMode(RotateMode::Beyond360);
  Object* c = w.obj("c");
  c->setLocalRotation(30);
  tween::localRotate(c, -90, 1).ease(Ease::Linear).relative();
  Object* spin = w.obj("spin");
  // Each 0.5 s loop adds 270 to where the last one ended. After 3 s in total six loops are done,
  // giving 1620.
  tween::localRotate(spin, 270, 0.5f).ease(Ease::Linear).relative().loops(-1, Loop::Incremental);

  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(a->localRotation(), 360);  // +20° over 1 s, never through 180°
  EXPECT_FLOAT_EQ(b->localRotation(), 360);
  EXPECT_FLOAT_EQ(c->localRotation(), -15);
  EXPECT_FLOAT_EQ(spin->localRotation(), 270);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(a->localRotation(), 370);
  EXPECT_FLOAT_EQ(wrapAngle(a->localRotation()), 10);
  EXPECT_FLOAT_EQ(b->localRotation(), 720);
  EXPECT_FLOAT_EQ(c->localRotation(), -60);
  w.e.run(2.0, 0.1);
  EXPECT_NEAR(spin->localRotation(), 270 * 6, 1e-2);  // keeps turning, beyond 360
}

TEST(Tween, JumpPeaksHalfwayAndLandsOnTheEnd) {
  World w;
  Object* o = w.obj();
  o->setPosition({0, 1});
  tween::jump(o, {4, -1}, 2, 1, 1.0f).ease(Ease::Linear);
  w.e.frame(0.5);
  EXPECT_NEAR(o->position().x, 2, 1e-5);
  EXPECT_NEAR(o->position().y, 0 + 2, 1e-5);  // the straight line is at 0, plus the power
  w.e.frame(0.25);
  // At three quarters the straight line from 1 to −1 is at −0.5, and the hop's parabola is at 4 ×
  // 0.75 × 0.25 = 0.75 of its power of 2, so y is 1.0.
  EXPECT_NEAR(o->position().y, -0.5f + 2 * 0.75f, 1e-5);
  w.e.frame(0.5);
  EXPECT_EQ(o->position(), Vec2(4, -1));

  Object* two = w.obj("two");
  // Start and end are the same point, so only the hops move it. Two hops in 1 s last 0.5 s each,
  // which puts the first peak at 0.25 and the touchdown at 0.5.
  tween::jump(two, {0, 0}, 1, 2, 1.0f).ease(Ease::Linear);
  w.e.frame(0.25);
  EXPECT_NEAR(two->position().y, 1, 1e-5);  // top of the first hop
  w.e.frame(0.25);
  EXPECT_NEAR(two->position().y, 0, 1e-5);  // touches down between hops
}

TEST(Tween, StartValuesAreReadWhenTheDelayEnds) {
  World w;
  Object* o = w.obj();
  tween::localMoveX(o, 10, 1).ease(Ease::Linear).delay(0.5f);
  Object* r = w.obj("r");
  tween::localMoveX(r, 1, 1).ease(Ease::Linear).relative().delay(0.5f);
  w.e.frame(0.25);
  EXPECT_EQ(o->localPosition().x, 0);  // waiting: untouched
  o->setLocalPosition({6, 0});          // moved by someone else during the delay
  r->setLocalPosition({5, 0});
  // Ends exactly with the delay at 0.5. The next frame then covers half of the 1 s motion: 6 + 4 /
  // 2 = 8 for the absolute tween, and 5 + 0.5 for the relative one.
  w.e.frame(0.25);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(o->localPosition().x, 8);  // halfway from 6, not from 0
  EXPECT_FLOAT_EQ(r->localPosition().x, 5.5f);
}

TEST(Tween, GameSpeedZeroFreezesAndResumes) {
  World w;
  Object* o = w.obj();
  double end = -1;
  tween::localMoveX(o, 10, 1).ease(Ease::Linear).onComplete([&] { end = w.now(); });
  w.e.frame(0.5);
  w.e.clock().setTimeScale(0);
  // Two seconds of frames pass at scale 0 while game time stays at 0.5, so the tween must neither
  // move nor lose any of its remaining half second.
  w.e.run(2.0, 1.0 / 60);
  EXPECT_FLOAT_EQ(o->localPosition().x, 5);
  w.e.clock().setTimeScale(1);
  w.e.run(1.0, 0.3);
  EXPECT_DOUBLE_EQ(end, 1.0);  // game time, whatever the wall clock did
  EXPECT_EQ(o->localPosition().x, 10);
}

TEST(Tween, KeepsRunningOnInactiveObjects) {
  World w;
  Object* parent = w.obj("p");
  Object* o = w.e.scene().create("child", parent);
  bool done = false;
  tween::localMoveY(o, 3, 1).onComplete([&] { done = true; });
  // The child itself isn't switched off, only its parent. Tweens don't look at either state, so
  // the move completes and calls back as usual.
  parent->setActive(false);
  w.e.run(1.2, 0.1);
  EXPECT_TRUE(done);
  EXPECT_EQ(o->localPosition().y, 3);
}

TEST(Tween, DiesWithItsTargetWithoutTouchingIt) {
  World w;
  Object* o = w.obj();
  Object* comp = w.obj("c");
  Tint* tint = comp->addComponent<Tint>();
  bool completed = false, killed = false;
  Tween move = tween::localMoveX(o, 10, 1).onComplete([&] { completed = true; })
                   .onKill([&] { killed = true; });
  Tween fade = tween::fade(static_cast<HasColor*>(tint), 0, 1);
  // The getter and setter mention no object, so `target` is the one link that lets this generic
  // tween end together with `o`.
  Tween by = tween::to([] { return 0.0f; }, [](float) {}, 1, 1).target(o);
  w.e.frame(0.1);
  w.e.scene().destroy(o);
  tint->destroy();  // the component alone goes; its object stays
  w.e.frame(0.1);   // both freed at the end of this frame
  w.e.run(2.0, 0.1);
  // Losing the target counts as a kill, not as an end: `onKill` runs and `onComplete` doesn't.
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_FALSE(by.isActive());
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST(Tween, KillingFromCallbacksIsSafe) {
  World w;
  Object* o = w.obj();
  int updates = 0;
  // Declared before the assignment so the callback can capture the variable by reference; by the
  // time an update runs it holds the finished handle.
  Tween self;
  self = tween::localMoveX(o, 10, 1).onUpdate([&] {
    if (++updates == 3) self.kill();
  });
  Object* p = w.obj("p");
  int completes = 0;
  tween::localMoveX(p, 1, 0.2f).onComplete([&] {
    ++completes;
    // The completing tween still counts among the three. The other two come later in the same
    // pass, so the system must cope with its tweens being killed while it is stepping through
    // them.
    EXPECT_EQ(tween::killAll(p), 3);  // itself (ending anyway) and the other two, mid-pass
  });
  Tween second = tween::scale(p, 2, 1);
  Tween third = tween::localRotate(p, 90, 1);
  w.e.run(1.5, 0.1);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(second.isActive());
  EXPECT_FALSE(third.isActive());
  EXPECT_EQ(tween::activeCount(), 0);

  Tween withEnd = tween::localMoveX(o, 5, 1).ease(Ease::Linear);
  w.e.frame(0.1);
  withEnd.kill(true);  // completes first: lands on the end value
  EXPECT_EQ(o->localPosition().x, 5);
}

TEST(Tween, LaterTweenWinsOnTheSameProperty) {
  World w;
  Object* o = w.obj();
  tween::localMoveX(o, 10, 1).ease(Ease::Linear);
  tween::localMoveX(o, -10, 1).ease(Ease::Linear);
  // Both tweens write x every frame in the order they were created, so the later write stands: −5,
  // not 5. Neither cancels the other, hence the count of two.
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(o->localPosition().x, -5);
  EXPECT_EQ(tween::countOf(o), 2);
  // One axis each: both run side by side.
  Object* p = w.obj("p");
  tween::localMoveX(p, 2, 1).ease(Ease::Linear);
  tween::localMoveY(p, 4, 1).ease(Ease::Linear);
  w.e.frame(0.5);
  // Works because a single-axis tween writes only its own axis and keeps the current value of the
  // other.
  EXPECT_EQ(p->localPosition(), Vec2(1, 2));
}

TEST(Tween, PausedTweenAdvancesOnlyWhilePlaying) {
  // A crank-driven tween: created paused, played in the frames the crank turns.
  World w;
  Object* o = w.obj();
  Tween t = tween::localMoveY(o, -3.5f, 3.5f).ease(Ease::Linear);
  t.pause();
  o->setLocalPosition({0, 1});  // moved before it ever plays: that is where it starts from
  w.e.run(1.0, 0.1);
  EXPECT_EQ(o->localPosition().y, 1);
  EXPECT_FALSE(t.isPlaying());
  t.play();
  w.e.run(1.0, 0.1);
  t.pause();
  w.e.run(5.0, 0.1);
  EXPECT_NEAR(t.elapsed(), 1.0, 1e-6);
  // The distance runs from the y of 1 set while paused, not from 0 at creation. Time spent paused,
  // before or after the first play, adds nothing to `elapsed`.
  EXPECT_NEAR(o->localPosition().y, 1 - 4.5 / 3.5, 1e-5);  // one second of 4.5 units in 3.5 s
  t.play();
  // 2.5 s of play remain, so 2.6 s carries it just past the end.
  w.e.run(2.6, 0.1);
  EXPECT_FALSE(t.isActive());
  EXPECT_FLOAT_EQ(o->localPosition().y, -3.5f);
}

TEST(Tween, SpeedBasedDurationIsDistanceOverSpeed) {
  World w;
  Object* o = w.obj();
  o->setLocalPosition({1, 0});
  double end = -1;
  Tween t = tween::localMove(o, {4, 4}, 2.5f).speedBased().ease(Ease::Linear).delay(0.5f)
                .onComplete([&] { end = w.now(); });
  Object* r = w.obj("r");
  double rotEnd = -1;
  tween::localRotate(r, 90, 45).speedBased().onComplete([&] { rotEnd = w.now(); });
  // Goes past the 0.5 s delay before asking for the duration, because the distance is measured
  // when the motion starts. From (1, 0) to (4, 4) is 3 across and 4 up, so 5 units, and the move
  // ends at 0.5 + 2 = 2.5.
  w.e.run(0.6, 0.1);
  EXPECT_FLOAT_EQ(t.duration(), 2);  // 5 units at 2.5 per second, measured from (1, 0)
  w.e.run(3.0, 0.1);
  EXPECT_DOUBLE_EQ(end, 2.5);
  EXPECT_DOUBLE_EQ(rotEnd, 2.0);
}

TEST(Tween, RewindRestartAndCompleteKeepAnUnkilledTween) {
  World w;
  Object* o = w.obj();
  o->setLocalPosition({2, 0});
  int completes = 0;
  // Without this the tween would be gone after its first completion and the rewind, restart and
  // complete below would have no effect.
  Tween t = tween::localMoveX(o, 6, 1).ease(Ease::Linear).autoKill(false)
                .onComplete([&] { ++completes; });
  w.e.run(1.5, 0.1);
  EXPECT_TRUE(t.isActive());
  EXPECT_TRUE(t.isComplete());
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(completes, 1);
  o->setLocalPosition({9, 0});  // a finished tween leaves the property alone
  w.e.frame(0.1);
  EXPECT_EQ(o->localPosition().x, 9);

  t.rewind();
  // The object was moved to 9 after completion, yet rewinding goes back to 2, so the start isn't
  // read again.
  EXPECT_EQ(o->localPosition().x, 2);  // start values kept from the first run
  w.e.run(0.5, 0.1);
  EXPECT_EQ(o->localPosition().x, 2);  // rewound means paused
  t.restart();
  w.e.run(0.5, 0.1);
  EXPECT_NEAR(o->localPosition().x, 4, 1e-5);
  // Takes effect at once: the end value and the second completion are both checked with no frame
  // in between.
  t.complete();
  EXPECT_EQ(o->localPosition().x, 6);
  EXPECT_EQ(completes, 2);
  t.kill();
  EXPECT_FALSE(t.isActive());
}

TEST(Tween, ShakesEndAtRestStayInsideTheirStrengthAndRepeat) {
  auto run = [](uint64_t seed) {
    World w;
    // Seeded before the shakes are created, so every random number they draw depends on this seed
    // alone.
    w.e.random().seed(seed);
    Object* o = w.obj();
    o->setLocalPosition({1, 1});
    tween::shakePosition(o, 0.5f, {0.2f, 0.1f}, 10, 90, true);
    Object* r = w.obj("r");
    r->setLocalRotation(30);
    tween::shakeRotation(r, 0.5f, 10);
    std::vector<Vec2> trace;
    float maxDx = 0, maxDy = 0, maxDr = 0;
    // Forty frames make about 0.67 s, longer than the 0.5 s shakes, so the last samples are at
    // rest and the exact comparisons below hold.
    for (int i = 0; i < 40; ++i) {
      w.e.frame(1.0 / 60);
      trace.push_back(o->localPosition());
      maxDx = std::max(maxDx, std::fabs(o->localPosition().x - 1));
      maxDy = std::max(maxDy, std::fabs(o->localPosition().y - 1));
      maxDr = std::max(maxDr, std::fabs(r->localRotation() - 30));
    }
    EXPECT_EQ(o->localPosition(), Vec2(1, 1));
    EXPECT_EQ(r->localRotation(), 30);
    // The lower bounds prove that something shook; without them a shake that never moved would
    // pass the upper limits.
    EXPECT_GT(maxDx, 0.02f);
    EXPECT_LE(maxDx, 0.2f + 1e-5f);
    EXPECT_LE(maxDy, 0.1f + 1e-5f);
    EXPECT_GT(maxDr, 1.0f);
    EXPECT_LE(maxDr, 10.0f + 1e-4f);
    return trace;
  };
  EXPECT_EQ(run(7), run(7));  // the engine's seeded random: runs repeat
  EXPECT_NE(run(7), run(8));
}

TEST(Tween, ShakeRestartedEveryFrameDoesNotCreep) {
  World w;
  Object* o = w.obj();
  o->setLocalRotation(5);
  for (int i = 0; i < 30; ++i) {
    // Each new shake starts while the last still has the object off its rest angle. It must take
    // over the original 5 as its centre; using the shaken angle would let the centre wander a
    // little further every frame.
    tween::shakeRotation(o, 0.5f, 10);  // a drag handler restarting it each frame
    w.e.frame(1.0 / 60);
    EXPECT_LE(std::fabs(o->localRotation() - 5), 10.0f + 1e-4f) << i;
  }
  EXPECT_EQ(tween::countOf(o), 1);
  w.e.run(1.0);
  EXPECT_EQ(o->localRotation(), 5);
}

TEST(Tween, PathRunsThroughItsPointsAtConstantSpeed) {
  World w;
  Object* o = w.obj();
  std::vector<Vec2> pts = {{2, 0}, {2, 2}, {0, 2}};
  Tween t = tween::path(o, pts, 1.5f, 20).speedBased().orientToPath();
  // A tiny first frame makes the tween read its start and work out its duration, so duration times
  // speed gives the length of the curve.
  w.e.frame(0.001);
  float len = t.duration() * 1.5f;
  EXPECT_GT(len, 6.0f - 0.01f);   // at least the polyline's 6 units
  EXPECT_LT(len, 6.0f * 1.2f);
  Vec2 prev = o->position();
  std::vector<float> steps;
  bool nearCorner = false;
  // The handle turns inactive when the tween completes, which ends the loop without knowing the
  // curve's length.
  while (t.isActive()) {
    w.e.frame(0.05);
    steps.push_back(Vec2::distance(prev, o->position()));
    prev = o->position();
    // Samples are about 0.075 apart along the curve, so one of them must fall within 0.08 of a
    // point the curve passes through.
    if (Vec2::distance(o->position(), {2, 2}) < 0.08f) nearCorner = true;
  }
  EXPECT_TRUE(nearCorner);
  EXPECT_LT(Vec2::distance(o->position(), {0, 2}), 1e-4f);
  steps.pop_back();  // the last frame may be short
  for (float s : steps) EXPECT_NEAR(s, 1.5f * 0.05f, 0.012f);  // even speed along the curve
  // Facing left can come out as 180 or −180, so the sign is dropped before comparing.
  EXPECT_NEAR(std::fabs(wrapAngle(o->rotation())), 180, 10);  // heading left at the end
}

TEST(Tween, FadesColoursFillsAndVolumes) {
  World w;
  Object* o = w.obj();
  Tint* tint = o->addComponent<Tint>();
  tint->c = {0.2f, 0.4f, 0.6f, 1};
  tween::fade(o, 0, 1).ease(Ease::Linear);
  tween::fill(o, 1, 1).ease(Ease::Linear);
  tween::fade(static_cast<HasVolume*>(tint), 0.5f, 1).ease(Ease::Linear);
  w.e.frame(0.5);
  EXPECT_EQ(tint->c.r, 0.2f);  // alpha only
  EXPECT_FLOAT_EQ(tint->c.a, 0.5f);
  EXPECT_FLOAT_EQ(tint->fillv, 0.5f);
  EXPECT_FLOAT_EQ(tint->vol, 0.75f);
  w.e.frame(0.5);
  EXPECT_EQ(tint->fillv, 1.0f);
  // Alpha was left at 0 by the finished fade, so halfway to the new colour red is 0.2 + 0.4 = 0.6
  // and alpha is 0.5.
  tween::color(o, Color{1, 0, 0, 1}, 1).ease(Ease::Linear);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(tint->c.r, 0.6f);
  EXPECT_FLOAT_EQ(tint->c.a, 0.5f);
  EXPECT_FALSE(tween::fade(w.obj("bare"), 0, 1).isActive());  // nothing to fade: empty handle
}

TEST(Tween, AnchoredWorldAndGenericValues) {
  World w;
  Object* canvas = w.e.scene().createRect("canvas", nullptr, {1080, 1920});
  Object* panel = w.e.scene().createRect("panel", canvas, {200, 100});
  panel->setAnchoredPosition({0, 0});
  // A quarter of the 2 s has passed at the check, so the panel has gone a quarter of −1080, which
  // is −270.
  tween::anchorMoveX(panel, -1080, 2).relative().ease(Ease::Linear);
  Object* parent = w.obj("parent");
  parent->setLocalPosition({10, 0});
  Object* child = w.e.scene().create("child", parent);
  tween::move(child, {12, 4}, 1).ease(Ease::Linear);
  float f = 1;
  Vec2 v{};
  tween::to([&] { return f; }, [&](float x) { f = x; }, 3, 1).ease(Ease::Linear);
  tween::to([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{2, -2}, 1).ease(Ease::Linear);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -270);
  // The world start is (10, 0), inherited from the parent, and the target is a world point too, so
  // halfway is (11, 2). The local position is the same point less the parent's 10.
  EXPECT_EQ(child->position(), Vec2(11, 2));
  EXPECT_EQ(child->localPosition(), Vec2(1, 2));
  EXPECT_FLOAT_EQ(f, 2);
  EXPECT_EQ(v, Vec2(1, -1));
}

TEST(Tween, DelayedCallsAndSceneLoads) {
  World w;
  std::vector<double> calls;
  w.e.registerScene("next", [](Scene& s) { s.create("fresh"); });
  Object* keeper = w.obj("keeper");
  keeper->setPersistent(true);
  tween::delayedCall(0.35, [&] { calls.push_back(w.now()); });
  // Pushes −1 so that a call surviving the scene load would show up as an extra entry.
  tween::delayedCall(2.0f, [&] { calls.push_back(-1); });  // targetless: the load ends it
  tween::delayedCall(2.0f, [&] { calls.push_back(w.now()); }).target(keeper);
  tween::localMoveX(keeper, 3, 3);
  w.e.run(1.0, 0.25);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_DOUBLE_EQ(calls[0], 0.35);
  EXPECT_TRUE(w.e.loadSceneNow("next"));
  // Carries on from 1.0, since the load doesn't reset the clock. The call bound to `keeper`
  // therefore still fires at 2.0, and its 3 s move ends at 3.0, inside this run.
  w.e.run(3.0, 0.25);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_DOUBLE_EQ(calls[1], 2.0);
  EXPECT_EQ(keeper->localPosition().x, 3);  // a persistent object's tween carries on
}
