// Tweens inside timed sequences, sequences of tweens, and the tween-animation component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"

using namespace ef;

namespace {

// Records labelled moments for the assertions. The coroutines below run on this component through
// `startSequence` and call `mark` as they resume, so the log holds both the order of events and
// the game time of each. The clock is read inside the callback and must show the event's own
// moment: with 0.4 s frames an event due at 3.0 falls between 2.8 and 3.2, yet 3.0 is expected.
struct Script : Component {
  std::vector<std::pair<std::string, double>> log;
  void mark(const std::string& what) { log.emplace_back(what, Engine::current().clock().now()); }
};

struct World {
  Engine e;
  // Tweens advance inside this system, so it is added before a test creates its first tween.
  World() { e.addSystem(std::make_unique<TweenSystem>()); }
  Object* obj(const char* name = "o") { return e.scene().create(name); }
  double now() { return e.clock().now(); }
};

Sequence waitThenSlide(Script* s, Object* o) {
  co_await wait(1.5);
  // The tween's handle is dropped, so it runs on independently of this coroutine. Both it and the
  // wait below begin at 1.5 and last 1.5 s, which puts their ends at 3.0 together.
  tween::localMoveX(o, 3, 1.5).onComplete([s] { s->mark("callback"); });
  co_await wait(1.5);
  s->mark("wait");
}

Sequence slideTwice(Script* s, Object* o) {
  co_await tween::localMoveX(o, 2, 0.7).ease(Ease::Linear).finished();
  s->mark("first");
  // Logged as text so the position at the moment of resuming is kept; `std::to_string` prints six
  // decimals, hence "2.000000" in the test. It shows the end value is written before the waiter
  // resumes.
  s->mark(std::to_string(o->localPosition().x));
  co_await tween::localMoveY(o, 1, 0.6).finished();
  s->mark("second");
  Tween gone;
  co_await gone.finished();  // an empty handle does not hold the script up
  s->mark("gone");
}

// Taking the handle by value copies it into the coroutine frame, so it stays valid while the
// script is suspended, whatever the caller does with its own.
Sequence waitForKilled(Script* s, Tween t) {
  co_await t.finished();
  s->mark("resumed");
}

}  // namespace

TEST(TweenInSequence, TweenAfterAWaitEndsWithIt) {
  // The coarse steps matter most: with 1.0 s frames the first wait ends halfway through the second
  // frame, and the tween must start at 1.5 rather than at a frame edge to finish at 3.0.
  for (double dt : {1.0 / 144, 1.0 / 60, 1.0 / 30, 0.1, 0.4, 1.0}) {
    World w;
    Object* o = w.obj();
    auto* s = o->addComponent<Script>();
    s->startSequence(waitThenSlide(s, o));
    w.e.run(4.0, dt);
    ASSERT_EQ(s->log.size(), 2u) << dt;  // both at 3.0; the wait's continuation runs first
    for (auto& [what, at] : s->log) EXPECT_DOUBLE_EQ(at, 3.0) << what << " " << dt;
    EXPECT_EQ(o->localPosition().x, 3);
  }
}

TEST(TweenInSequence, FinishedResumesAtTheTweensEndMoment) {
  // With 0.9 s frames the first tween ends inside frame one and the second, due at 0.7 + 0.6 =
  // 1.3, inside frame two. Starting the second at the frame edge would give 1.5 instead.
  for (double dt : {1.0 / 60, 0.25, 0.9}) {
    World w;
    Object* o = w.obj();
    auto* s = o->addComponent<Script>();
    s->startSequence(slideTwice(s, o));
    w.e.run(3.0, dt);
    ASSERT_EQ(s->log.size(), 4u) << dt;
    EXPECT_DOUBLE_EQ(s->log[0].second, 0.7) << dt;
    EXPECT_EQ(s->log[1].first, "2.000000");
    EXPECT_DOUBLE_EQ(s->log[2].second, 1.3) << dt;  // the second tween started at 0.7 exactly
    EXPECT_EQ(s->log[3].first, "gone");
    EXPECT_EQ(o->localPosition(), Vec2(2, 1));
  }
}

TEST(TweenInSequence, KilledTweenReleasesItsWaiter) {
  World w;
  Object* o = w.obj();
  auto* s = o->addComponent<Script>();
  // Endless loops mean this tween has no end of its own, so only the kill can wake the waiting
  // script.
  Tween endless = tween::localRotate(o, 90, 1).relative().loops(-1, Loop::Incremental);
  s->startSequence(waitForKilled(s, endless));
  w.e.run(1.0, 0.1);
  EXPECT_TRUE(s->log.empty());
  endless.kill();
  // One frame is allowed after the kill before checking, so the test doesn't demand that the
  // script resume inside `kill` itself.
  w.e.frame(0.1);
  ASSERT_EQ(s->log.size(), 1u);
}

TEST(TweenSequence, AppendJoinInsertAndCallbacksHappenOnTime) {
  for (double dt : {1.0 / 60, 0.3}) {
    World w;
    Object* a = w.obj("a");
    Object* b = w.obj("b");
    std::vector<std::pair<std::string, double>> log;
    // The label is captured by value because the parameter dies when `mark` returns, long before
    // the callback runs. The log and the world are captured by reference and must outlive the
    // tweens.
    auto mark = [&](std::string what) { return [&log, &w, what] { log.emplace_back(what, w.now()); }; };
    // Resulting timeline: a moves in x over 0 to 1 with b joined at 0, the interval pushes the end
    // to 1.25 where "cb" sits, and the last append takes 1.25 to 2.0, its 0.25 delay counting as
    // part of its slot. The two inserts use absolute times and leave the end at 2.0.
    TweenSequence seq = tween::sequence();
    seq.append(tween::localMoveX(a, 1, 1).ease(Ease::Linear).onComplete(mark("a1")))
        .join(tween::localMoveX(b, 1, 0.5).ease(Ease::Linear).onComplete(mark("b1")))
        .interval(0.25)
        .appendCallback(mark("cb"))
        .append(tween::localMoveY(a, 1, 0.5).delay(0.25).onComplete(mark("a2")))
        .insert(0.5, tween::scale(b, 2, 0.25).onComplete(mark("b2")))
        .insertCallback(0.1, mark("early"));
    seq.onComplete(mark("seq"));
    EXPECT_DOUBLE_EQ(seq.duration(), 2.0);
    // The 0.5 frame stops exactly where a is halfway and b has just landed; a 0.3 step has no such
    // round sample, so the position checks are skipped for it.
    w.e.frame(dt == 0.3 ? 0.3 : 0.5);
    if (dt != 0.3) {
      EXPECT_FLOAT_EQ(a->localPosition().x, 0.5f);
      EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
    }
    w.e.run(2.5, dt);
    std::vector<std::pair<std::string, double>> want = {
        {"early", 0.1}, {"b1", 0.5}, {"b2", 0.75}, {"a1", 1.0}, {"cb", 1.25}, {"a2", 2.0}, {"seq", 2.0}};
    std::sort(log.begin(), log.end(), [](auto& x, auto& y) { return x.second < y.second; });
    ASSERT_EQ(log.size(), want.size()) << dt;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(log[i].first, want[i].first) << dt;
      EXPECT_NEAR(log[i].second, want[i].second, 1e-9) << want[i].first << " " << dt;
    }
    EXPECT_EQ(a->localPosition(), Vec2(1, 1));
    EXPECT_EQ(b->localScale(), Vec2(2, 2));
    EXPECT_EQ(tween::activeCount(), 0);
  }
}

TEST(TweenSequence, PartsReadStartValuesWhenTheirTurnComes) {
  World w;
  Object* o = w.obj();
  TweenSequence seq = tween::sequence();
  // Both parts drive x, so the second must read its start at 1.0, when x is 2, and head for 3.
  // Reading it when the sequence was built would give 0.5 at time 1.5 instead of 2.5.
  seq.append(tween::localMoveX(o, 2, 1).ease(Ease::Linear))
      .append(tween::localMoveX(o, 1, 1).relative().ease(Ease::Linear));
  w.e.frame(1.0);
  EXPECT_EQ(o->localPosition().x, 2);
  w.e.frame(0.5);
  EXPECT_FLOAT_EQ(o->localPosition().x, 2.5f);  // from 2, where the first part left it
}

TEST(TweenSequence, LoopsRestartOrYoyoTheWholeTimeline) {
  struct Case { Loop type; double at; float x, y; int calls; };
  // x 0 → 1 in [0, 1], a callback at 1, y 0 → 1 in [1, 2]; three restarts or two yoyo loops.
  for (Case c : {Case{Loop::Restart, 2.5, 0.5, 0, 1}, {Loop::Restart, 4.5, 0.5, 0, 2},
                 {Loop::Restart, 6.5, 1, 1, 3}, {Loop::Yoyo, 2.5, 1, 0.5, 1},
                 {Loop::Yoyo, 3.5, 0.5, 0, 1}, {Loop::Yoyo, 4.5, 0, 0, 1}}) {
    World w;
    Object* o = w.obj();
    int calls = 0;
    TweenSequence seq = tween::sequence();
    seq.append(tween::localMoveX(o, 1, 1).ease(Ease::Linear))
        .appendCallback([&] { ++calls; })
        .append(tween::localMoveY(o, 1, 1).ease(Ease::Linear));
    seq.loops(c.type == Loop::Restart ? 3 : 2, c.type);
    double t = 0;
    // Quarter seconds are exact in binary and the sample times are multiples of them, so the loop
    // stops right on `c.at`.
    while (t + 1e-9 < c.at) {
      w.e.frame(0.25);
      t += 0.25;
    }
    EXPECT_NEAR(o->localPosition().x, c.x, 1e-5) << int(c.type) << " " << c.at;
    EXPECT_NEAR(o->localPosition().y, c.y, 1e-5) << int(c.type) << " " << c.at;
    EXPECT_EQ(calls, c.calls) << int(c.type) << " " << c.at;
  }
}

TEST(TweenSequence, KillPauseRestartAndADeadPart) {
  World w;
  Object* a = w.obj("a");
  Object* b = w.obj("b");
  TweenSequence seq = tween::sequence();
  seq.append(tween::localMoveX(a, 1, 1).ease(Ease::Linear))
      .join(tween::localMoveX(b, 1, 1).ease(Ease::Linear));
  // Keeps the sequence after it completes; without this the later `isComplete` and `restart` would
  // have nothing left to act on.
  seq.autoKill(false);
  w.e.frame(0.5);
  seq.pause();
  w.e.run(1.0, 0.1);
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.5f);
  seq.play();
  w.e.scene().destroy(b);  // a part's target goes: that part dies, the rest plays on
  w.e.run(1.0, 0.1);
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_TRUE(seq.isComplete());
  seq.restart();
  // Checked before another frame runs: `restart` puts the start values back at once.
  EXPECT_EQ(a->localPosition().x, 0);
  w.e.frame(0.25);
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.25f);
  EXPECT_EQ(tween::killAll(a), 1);  // reaches the part inside the sequence
  w.e.frame(0.25);
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.25f);
  seq.kill();
  EXPECT_FALSE(seq.isActive());
  w.e.frame(0.1);
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST(TweenAnimation, PlaysPausesRewindsAndRestarts) {
  World w;
  Object* machine = w.obj("machine");
  machine->setLocalPosition({1, 0});
  auto* anim = machine->addComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::LocalMove;
  // Relative to the start at (1, 0), so the move ends at (1, 1), not at (0, 1).
  anim->endValue = {0, 1};
  anim->relative = true;
  anim->ease = Ease::Linear;
  anim->duration = 1;
  anim->autoPlay = false;
  anim->autoKill = false;
  int completes = 0;
  anim->onComplete = [&] { ++completes; };
  w.e.run(0.5, 0.1);
  EXPECT_EQ(machine->localPosition(), Vec2(1, 0));  // waits for the level
  anim->play();
  w.e.run(0.5, 0.1);
  EXPECT_NEAR(machine->localPosition().y, 0.5f, 1e-5);
  anim->pause();
  w.e.run(0.5, 0.1);
  EXPECT_NEAR(machine->localPosition().y, 0.5f, 1e-5);
  anim->rewind();
  EXPECT_EQ(machine->localPosition(), Vec2(1, 0));
  anim->restart();
  // Runs past the 1 s duration so the end is reached. The count of one afterwards shows that the
  // earlier half-played, rewound pass fired no completion.
  w.e.run(1.2, 0.1);
  EXPECT_EQ(machine->localPosition(), Vec2(1, 1));
  EXPECT_EQ(completes, 1);
  anim->restart();  // kept after completing: plays again from the same start
  w.e.run(0.5, 0.1);
  EXPECT_NEAR(machine->localPosition().y, 0.5f, 1e-5);
  w.e.scene().destroy(machine);
  w.e.run(1.0, 0.1);
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST(TweenAnimation, AutoPlayedShakeLoopsUntilKilled) {
  World w;
  Object* body = w.obj("body");
  body->setLocalPosition({2, 3});
  auto* anim = body->addComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::ShakePosition;
  // For a shake this is the strength on each axis, not a destination.
  anim->endValue = {0.1f, 0.1f};
  anim->duration = 0.5f;
  anim->loops = -1;
  w.e.run(0.3);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NE(body->localPosition(), Vec2(2, 3));
  anim->rewind();
  EXPECT_EQ(body->localPosition(), Vec2(2, 3));
  anim->restart();
  w.e.run(2.0);
  // Offsets of at most 0.1 per axis give at most about 0.141 on the diagonal, so 0.15 holds only
  // if repeated loops keep shaking around (2, 3) and don't drift.
  EXPECT_LT(Vec2::distance(body->localPosition(), {2, 3}), 0.15f);
  anim->kill();
  EXPECT_FALSE(anim->tween().isActive());
}

TEST(TweenSequence, SpeedBasedPartTakesItsSlotFromTheDistance) {
  World w;
  Object* o = w.obj();
  double end = -1, finished = -1;
  TweenSequence seq = tween::sequence();
  seq.append(tween::localMoveX(o, 3, 2).speedBased().ease(Ease::Linear))  // 3 units at 2/s
      .append(tween::localMoveY(o, 1, 0.5).onComplete([&] { end = w.now(); }));
  seq.onComplete([&] { finished = w.now(); });
  // The length is already known before the first frame: 3 units at 2 per second take 1.5 s, plus
  // 0.5 s for the second part. Treating the 2 as seconds would give 2.5.
  EXPECT_DOUBLE_EQ(seq.duration(), 2.0);
  w.e.frame(0.75);
  EXPECT_FLOAT_EQ(o->localPosition().x, 1.5f);
  w.e.run(2.0, 0.2);
  EXPECT_DOUBLE_EQ(end, 2.0);
  EXPECT_DOUBLE_EQ(finished, 2.0);
}
