// Timed sequences and delayed calls: exact moments whatever the frame size, and lifetimes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/component.h"
#include "engine/engine.h"

using namespace ef;

namespace {

struct Recorder : Component {
  std::vector<std::pair<std::string, double>> log;
  // The time comes from the current engine's clock at the moment of the call. Inside a resumed
  // sequence that is the instant the wait ended, not the end of the frame.
  void mark(const std::string& what) { log.emplace_back(what, Engine::current().clock().now()); }
};

// Started at time 0, it marks 0, 1.5 and 3.0. The first mark is made before any wait.
Sequence twoWaits(Recorder* r) {
  r->mark("start");
  co_await wait(1.5);
  r->mark("first");
  co_await wait(1.5);
  r->mark("second");
}

Sequence child(Recorder* r) {
  co_await wait(0.25);
  r->mark("child");
}

Sequence parent(Recorder* r) {
  // Awaiting another sequence suspends this one until the child has ended, so the next wait is
  // counted from 0.25 and ends at 0.5.
  co_await child(r);
  co_await wait(0.25);
  r->mark("parent");
}

Sequence noWait(Recorder* r) {
  r->mark("done");
  // Without a co_return or co_await in its body the function would not be a coroutine at all; this
  // makes it one that ends without suspending.
  co_return;
}

}  // namespace

TEST(Sequence, OneThatEndsWithoutWaitingHandsBackAFinishedHandle) {
  // Started between frames, as onEnable does during a scene load.
  Engine e;
  auto* r = e.scene().create("o")->addComponent<Recorder>();
  auto between = r->startSequence(noWait(r));
  // The body ran to its end inside startSequence, so the handle is already finished before any
  // frame has run.
  EXPECT_FALSE(between.running());
  auto waiting = r->startSequence(twoWaits(r));
  EXPECT_TRUE(waiting.running());
  e.frame(1.0 / 60);
  // One "done" and one "start"; the short frame adds nothing, because the first wait lasts 1.5 s.
  ASSERT_EQ(r->log.size(), 2u);
  EXPECT_EQ(r->log[0].first, "done");
  waiting.stop();
  EXPECT_FALSE(waiting.running());
}

TEST(Sequence, WaitsEndOnExactMomentsForAnyFrameSize) {
  // The sizes include ones that do not divide 1.5. With 0.4 the frames end at 1.2 and 1.6, yet the
  // mark must read 1.5.
  for (double dt : {1.0 / 60, 1.0 / 30, 0.07, 0.4}) {
    Engine e;
    auto* r = e.scene().create("o")->addComponent<Recorder>();
    r->startSequence(twoWaits(r));
    e.run(4.0, dt);
    ASSERT_EQ(r->log.size(), 3u) << dt;
    EXPECT_DOUBLE_EQ(r->log[1].second, 1.5) << dt;
    // The second wait counts from 1.5 and not from the end of the frame that resumed it, so the
    // overshoot does not add up.
    EXPECT_DOUBLE_EQ(r->log[2].second, 3.0) << dt;
  }
}

TEST(Sequence, SubSequenceRunsToItsEndBeforeTheParentGoesOn) {
  Engine e;
  auto* r = e.scene().create("o")->addComponent<Recorder>();
  r->startSequence(parent(r));
  e.run(1.0, 0.1);
  ASSERT_EQ(r->log.size(), 2u);
  EXPECT_EQ(r->log[0].first, "child");
  // With frames of 0.1 s this moment falls inside the third frame, between 0.2 and 0.3.
  EXPECT_DOUBLE_EQ(r->log[0].second, 0.25);
  EXPECT_DOUBLE_EQ(r->log[1].second, 0.5);
}

TEST(Sequence, StopsWhenItsComponentIsDisabledOrDestroyed) {
  Engine e;
  Object* o = e.scene().create("o");
  auto* r = o->addComponent<Recorder>();
  auto h = r->startSequence(twoWaits(r));
  // Stops short of the first wait's end at 1.5, so the sequence is still suspended when the object
  // is disabled.
  e.run(1.0);
  o->setActive(false);
  EXPECT_FALSE(h.running());
  o->setActive(true);
  // Enabling the object again does not revive the stopped sequence, though this run goes well past
  // both of its moments.
  e.run(3.0);
  EXPECT_EQ(r->log.size(), 1u);  // only "start"

  auto* r2 = e.scene().create("p")->addComponent<Recorder>();
  auto h2 = r2->startSequence(twoWaits(r2));
  e.scene().destroy(r2->gameObject());
  e.frame(1.0 / 60);
  EXPECT_FALSE(h2.running());
  e.run(4.0);  // nothing touches the freed component
}

TEST(Sequence, GameSpeedZeroFreezesWaits) {
  Engine e;
  auto* r = e.scene().create("o")->addComponent<Recorder>();
  r->startSequence(twoWaits(r));
  e.run(1.0);
  e.clock().setTimeScale(0);
  // At time scale 0 these five seconds do not count towards the wait, which still has 0.5 s to go.
  e.run(5.0);
  EXPECT_EQ(r->log.size(), 1u);
  e.clock().setTimeScale(1);
  // What is left is 0.5 + 1.5 = 2.0 s; the extra 0.1 keeps the last mark clear of the end of the
  // run.
  e.run(2.1);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST(Invoke, RunsOnInactiveObjectsAndCanBeCancelled) {
  Engine e;
  Object* o = e.scene().create("o");
  auto* r = o->addComponent<Recorder>();
  r->invoke("ResetLevel", 1.0f, [r] { r->mark("reset"); });
  r->invoke("Other", 1.0f, [r] { r->mark("other"); });
  // A sequence would stop here; a delayed call stays pending and runs on the inactive object.
  o->setActive(false);
  EXPECT_TRUE(r->isInvoking("ResetLevel"));
  r->cancelInvoke("Other");
  e.run(1.5, 0.3);
  ASSERT_EQ(r->log.size(), 1u);
  EXPECT_EQ(r->log[0].first, "reset");
  // The call falls due inside the frame from 0.9 to 1.2, and the clock it sees reads 1.0.
  EXPECT_DOUBLE_EQ(r->log[0].second, 1.0);
  EXPECT_FALSE(r->isInvoking("ResetLevel"));
}

TEST(Invoke, RepeatingCallsCatchUpAtTheirOwnMoments) {
  Engine e;
  auto* r = e.scene().create("o")->addComponent<Recorder>();
  r->invokeRepeating("tick", 0.1f, 0.1f, [r] { r->mark("t"); });
  e.run(0.55, 0.25);  // three frames: 0.25, 0.5, 0.75
  // The first frame covers the calls at 0.1 and 0.2, the second those at 0.3, 0.4 and 0.5. The
  // third adds more, hence a lower bound and not an exact count.
  ASSERT_GE(r->log.size(), 5u);
  // Compared with a tolerance because the float 0.1f is not exactly a tenth and the period is
  // applied several times.
  EXPECT_NEAR(r->log[4].second, 0.5, 1e-6);
}
