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
  void runTo(double t, double dt = 1.0 / 60) {
    while (e.clock().time() + 1e-9 < t) e.frame(std::min(dt, t - e.clock().time()));
  }
};

}  // namespace

TEST(Tween, EndsOnExactMomentsForAnyFrameSize) {
  for (double dt : {1.0 / 144, 1.0 / 60, 1.0 / 30, 0.07, 0.25, 0.9}) {
    World w;
    Object* o = w.obj();
    std::vector<double> ends;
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
  w.e.frame(0.25);
  EXPECT_FLOAT_EQ(p->localPosition().x, 2.5f);
  EXPECT_TRUE(t.isActive());
}

TEST(Tween, EasesPinBothEndsAndFollowTheirShapes) {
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
    if (c.loops > 0 && c.at > c.loops) {
      EXPECT_TRUE(done);
      EXPECT_EQ(steps, c.loops - 1);
      EXPECT_FALSE(t.isActive());
    } else {
      EXPECT_EQ(steps, static_cast<int>(std::floor(c.at)));
      EXPECT_TRUE(t.isActive());
    }
  }
}

TEST(Tween, RotationsTurnTheShortestWayUnlessAskedOtherwise) {
  World w;
  Object* a = w.obj("a");
  a->setLocalRotation(350);
  tween::localRotate(a, 10, 1).ease(Ease::Linear);
  Object* b = w.obj("b");
  tween::localRotate(b, 720, 1).ease(Ease::Linear).rotateMode(RotateMode::Beyond360);
  Object* c = w.obj("c");
  c->setLocalRotation(30);
  tween::localRotate(c, -90, 1).ease(Ease::Linear).relative();
  Object* spin = w.obj("spin");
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
  EXPECT_NEAR(o->position().y, -0.5f + 2 * 0.75f, 1e-5);
  w.e.frame(0.5);
  EXPECT_EQ(o->position(), Vec2(4, -1));

  Object* two = w.obj("two");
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
  Tween by = tween::to([] { return 0.0f; }, [](float) {}, 1, 1).target(o);
  w.e.frame(0.1);
  w.e.scene().destroy(o);
  tint->destroy();  // the component alone goes; its object stays
  w.e.frame(0.1);   // both freed at the end of this frame
  w.e.run(2.0, 0.1);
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
  Tween self;
  self = tween::localMoveX(o, 10, 1).onUpdate([&] {
    if (++updates == 3) self.kill();
  });
  Object* p = w.obj("p");
  int completes = 0;
  tween::localMoveX(p, 1, 0.2f).onComplete([&] {
    ++completes;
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
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(o->localPosition().x, -5);
  EXPECT_EQ(tween::countOf(o), 2);
  // One axis each: both run side by side.
  Object* p = w.obj("p");
  tween::localMoveX(p, 2, 1).ease(Ease::Linear);
  tween::localMoveY(p, 4, 1).ease(Ease::Linear);
  w.e.frame(0.5);
  EXPECT_EQ(p->localPosition(), Vec2(1, 2));
}
