// "Has it moved since I last looked": the epsilons, what counts as a look, and the tail of a
// smoothed drag whose finger has stopped.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/drag.h"
#include "engine/engine.h"
#include "engine/move_watch.h"

using namespace ef;

namespace {
PointerEvent at(Vec2 world) { return PointerEvent{{}, world, {}, nullptr}; }
}  // namespace

TEST(MoveWatch, MovesAndTurnsBeyondTheEpsilonsCountOthersDoNot) {
  Engine engine;
  Object* parent = engine.scene().create("parent");
  Object* o = engine.scene().create("o", parent);
  struct Case {
    const char* name;
    Vec2 move;
    float turn;
    Vec2 parentMove;
    bool moved;
  };
  const Case cases[] = {
      {"nothing written", {}, 0, {}, false},
      {"a hair", {6e-5f, 6e-5f}, 0, {}, false},       // 8.5e-5 units
      {"just past it", {8e-5f, 8e-5f}, 0, {}, true},  // 1.13e-4 units
      {"a small turn", {}, 0.005f, {}, false},
      {"a turn", {}, 0.02f, {}, true},
      {"carried by the parent", {}, 0, {0.5f, 0}, true},
  };
  MoveWatch watch;
  EXPECT_FALSE(watch.moved(*o)) << "the first look has nothing to compare with";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o->setLocalPosition(o->localPosition() + c.move);
    o->setLocalRotation(o->localRotation() + c.turn);
    parent->setPosition(parent->position() + c.parentMove);
    EXPECT_EQ(watch.movedSinceLastLook(*o), c.moved);
    EXPECT_EQ(watch.moved(*o), c.moved);
    EXPECT_FALSE(watch.moved(*o)) << "a second look sees no new move";
  }
  // Positions are compared with the last look, so many hairs in a row stay still.
  for (int i = 0; i < 20; ++i) {
    o->setLocalPosition(o->localPosition() + Vec2{5e-5f, 0});
    EXPECT_FALSE(watch.moved(*o));
  }
  MoveWatch coarse(0.5f, 10);
  coarse.reset(*o);
  o->setLocalPosition(o->localPosition() + Vec2{0.3f, 0});
  o->setLocalRotation(o->localRotation() + 5);
  EXPECT_FALSE(coarse.moved(*o));
}

TEST(MoveWatch, ASmoothedDragWithTheFingerHeldStillSoonReadsStill) {
  for (float speed : {0.1f, 0.5f}) {
    SCOPED_TRACE(speed);
    Engine engine;
    Object* o = engine.scene().create("sponge");
    auto* d = o->addComponent<Draggable>();
    d->DragSpeed = speed;
    MoveWatch watch;
    watch.reset(*o);
    d->onPointerDown(at({0, 0}));
    // A steady stroke of 0.02 units a frame, then the finger stops at x = 1.
    for (int i = 1; i <= 50; ++i) {
      d->onPointerDrag(at({0.02f * i, 0}));
      EXPECT_TRUE(watch.moved(*o)) << "frame " << i;
    }
    // From here each frame moves speed × gap, and the gap shrinks by (1 − speed) a frame.
    const float gap = 1 - o->position().x;
    const int expected = static_cast<int>(
        std::ceil(std::log(MoveWatch::kPositionEpsilon / (speed * gap)) / std::log(1 - speed)));
    int stillAt = -1;
    int rewritten = 0;  // frames after that in which the drag still wrote a new position
    for (int n = 0; n < 400; ++n) {
      const uint64_t version = o->transformVersion();
      d->onPointerDrag(at({1, 0}));
      const bool moved = watch.moved(*o);
      if (stillAt < 0 && !moved) stillAt = n;
      if (stillAt >= 0) {
        EXPECT_FALSE(moved) << "still for good, frame " << n;
        rewritten += o->transformVersion() != version;
      }
    }
    EXPECT_NEAR(stillAt, expected, 1);
    EXPECT_LT(1 - o->position().x, 1e-3f) << "it reads still once it is visibly there";
    EXPECT_GT(rewritten, 3) << "a changed-flag would have kept reporting the tail";
  }
}
