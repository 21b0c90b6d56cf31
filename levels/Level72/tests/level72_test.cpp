// Sock pairing, played with a finger: a sock dropped on another clip swaps with that clip's sock
// on its own side, anywhere else it goes back; the drop target is the last clip entered after the
// last one left; no sock takes the finger while a swap is moving; the level ends, once, when
// every clip holds a pair and only after a swap has landed.
#include <gtest/gtest.h>

#include <string>

#include "interface_level_fixture.h"
#include "levels/Level72/Level72.h"
#include "levels/Level72/Level72_SockDrag.h"
#include "levels/Level72/Level72_SockSet.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// The layout of the template: clip k (1..6) holds sock ids (left, right).
constexpr int kStart[6][2] = {{0, 1}, {1, 2}, {2, 0}, {4, 3}, {3, 5}, {5, 4}};

struct Socks : everyfix::testing::InterfaceLevelFixture {
  void enter(bool simple) {
    ASSERT_NE((enterLevel<Level72>("Level72", simple)), nullptr);
  }
  Level72* lvl() { return dynamic_cast<Level72*>(level()); }
  static std::string clipPath(int k) { return "**/Level72/Clips/Clip" + std::to_string(k); }
  Level72_SockSet& clip(int k) { return *find(clipPath(k))->getComponent<Level72_SockSet>(); }
  Level72_SockDrag& sock(int k, bool left) { return *(left ? clip(k).leftSock : clip(k).rightSock); }
  Vec2 at(Level72_SockDrag& s) { return pointOf(s.object()); }
  /// Takes a sock from its clip and lets go at `to`, then waits for any swap to land.
  void drop(Level72_SockDrag& s, Vec2 to, double settle = 0.7) {
    drag(at(s), to, 0.4);
    seconds(settle);
  }
  int id(int k, bool left) { return sock(k, left).sockID; }
};

}  // namespace

TEST_F(Socks, ASockSwapsWithTheSameSideOfTheClipItIsDroppedOnAndOtherwiseGoesBack) {
  const struct { int from; bool left; int onto; bool swaps; } cases[] = {
      {1, true, 2, true},    // a left sock only ever swaps with a left sock
      {1, false, 2, true},
      {3, false, 6, true},   // across two lines
      {2, true, 2, false},   // its own clip
      {4, false, 0, false},  // 0: between the lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "clip " << c.from << (c.left ? " left" : " right") << " onto " << c.onto);
    enter(true);
    Level72_SockDrag& s = sock(c.from, c.left);
    const Vec2 home = at(s);
    Level72_SockDrag* other = c.onto ? &sock(c.onto, c.left) : nullptr;
    const Vec2 otherHome = other ? at(*other) : Vec2{};
    const Vec2 to = c.onto ? pointOf(clipPath(c.onto)) : Vec2{500, 1345};
    drop(s, to);
    if (c.swaps) {
      EXPECT_EQ(&sock(c.onto, c.left), &s);
      EXPECT_EQ(&sock(c.from, c.left), other);
      EXPECT_EQ(s._sockSet, &clip(c.onto));
      EXPECT_EQ(other->_sockSet, &clip(c.from));
      EXPECT_LT((at(s) - otherHome).length(), 1.0f) << "in the other sock's place";
      EXPECT_LT((at(*other) - home).length(), 1.0f) << "in the place it was taken from";
      EXPECT_EQ(id(c.from, !c.left), kStart[c.from - 1][c.left ? 1 : 0]) << "the other side stays";
      EXPECT_EQ(id(c.onto, !c.left), kStart[c.onto - 1][c.left ? 1 : 0]);
    } else {
      EXPECT_EQ(&sock(c.from, c.left), &s);
      EXPECT_LT((at(s) - home).length(), 0.5f) << "back where it was taken";
    }
    // The clip stays drawn over its socks.
    for (int k : {c.from, c.onto})
      if (k) {
        EXPECT_EQ(clip(k).object().children().back()->name(), "clip");
      }
    EXPECT_FALSE(find(clipPath(1))->getComponent<ef::BoxCollider>()->enabled()) << "clips are off again";
  }
}

TEST_F(Socks, TheDropGoesToTheLastClipEnteredAfterTheLastOneLeft) {
  enter(true);
  Level72_SockDrag& s = sock(1, false);
  const Vec2 home = at(s);
  // Over clip 2, then on past it into the gap: leaving clip 2 forgot it.
  fingerDown(home);
  fingerTo(pointOf(clipPath(2)), 0.3);
  EXPECT_EQ(s.targetObj, find(clipPath(2)));
  fingerTo(pointOf(clipPath(2)) + Vec2{0, 260}, 0.3);
  EXPECT_EQ(s.targetObj, nullptr);
  fingerUp();
  seconds(0.7);
  EXPECT_EQ(&sock(1, false), &s);
  EXPECT_LT((at(s) - home).length(), 0.5f);

  // Over clip 2, out, and into clip 4: clip 4 takes it.
  fingerDown(home);
  fingerTo(pointOf(clipPath(2)), 0.3);
  fingerTo(pointOf(clipPath(4)), 0.4);
  fingerUp();
  seconds(0.7);
  EXPECT_EQ(&sock(4, false), &s);
  EXPECT_EQ(id(2, false), kStart[1][1]);
}

TEST_F(Socks, NoSockTakesTheFingerWhileASwapIsMoving) {
  enter(true);
  Level72_SockDrag& moving = sock(1, true);
  Level72_SockDrag& bystander = sock(5, true);
  const Vec2 bystanderHome = at(bystander);
  drag(at(moving), pointOf(clipPath(2)), 0.3);
  EXPECT_FALSE(lvl()->acceptsInput()) << "the swap is under way";
  // Taken and carried to clip 6 during the swap: it does not follow and nothing swaps.
  fingerDown(bystanderHome);
  fingerTo(pointOf(clipPath(6)), 0.3);
  EXPECT_LT((at(bystander) - bystanderHome).length(), 0.5f);
  fingerUp();
  seconds(0.5);
  EXPECT_EQ(&sock(5, true), &bystander);
  EXPECT_EQ(id(6, true), kStart[5][0]);
  EXPECT_TRUE(lvl()->acceptsInput()) << "open again once the swap has landed";
  drop(bystander, pointOf(clipPath(6)));
  EXPECT_EQ(&sock(6, true), &bystander);
}

TEST_F(Socks, TheLevelEndsOnceWhenEveryClipHoldsAPairAndOnlyAfterASwapHasLanded) {
  const struct { bool simple; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simple ? "simple" : "scenario");
    LevelOutcome::reset();
    enter(c.simple);
    // Three swaps leave two clips without a pair: not yet.
    drop(sock(1, false), pointOf(clipPath(2)));
    drop(sock(1, false), pointOf(clipPath(3)));
    drop(sock(4, true), pointOf(clipPath(5)));
    EXPECT_FALSE(lvl()->allPaired());
    EXPECT_EQ(LevelOutcome::completions, 0);
    // The last one: complete once it has landed, not at the drop.
    drag(at(sock(5, false)), pointOf(clipPath(6)), 0.4);
    EXPECT_EQ(LevelOutcome::completions, 0);
    seconds(0.6);
    EXPECT_TRUE(lvl()->allPaired());
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_FALSE(lvl()->canTakeInput);
    // Afterwards a sock neither follows the finger nor swaps.
    Level72_SockDrag& s = sock(6, false);
    const Vec2 home = at(s);
    fingerDown(home);
    fingerTo(pointOf(clipPath(1)), 0.3);
    EXPECT_LT((at(s) - home).length(), 0.5f);
    fingerUp();
    seconds(1.0);
    EXPECT_EQ(&sock(6, false), &s);
    EXPECT_EQ(LevelOutcome::completions, 1);
  }
}

TEST_F(Socks, ALayoutThatMatchesFromTheStartWaitsForASwap) {
  enter(true);
  for (int k = 1; k <= 6; ++k)
    for (bool left : {true, false}) sock(k, left).sockID = 7;
  seconds(1.0);
  EXPECT_EQ(LevelOutcome::completions, 0);
  drop(sock(1, true), pointOf(clipPath(4)));
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Socks, ADropOnSomethingThatHoldsNoSocksPutsTheSockBack) {
  enter(true);
  // A "Basket" without a clip behind it (or without a sock on that side) takes no swap: the sock
  // must not be left hanging in the air with its box off.
  ef::Object* stray = engine->scene().createRect("Stray", find("**/Level72"), {300, 300});
  stray->setTag(Level72_SockSet::kTag);
  Level72_SockDrag& s = sock(2, true);
  const Vec2 home = at(s);
  fingerDown(home);
  fingerTo(home + Vec2{0, 300}, 0.2);
  s.targetObj = stray;
  fingerUp();
  seconds(0.7);
  EXPECT_EQ(&sock(2, true), &s);
  EXPECT_LT((at(s) - home).length(), 0.5f);
  EXPECT_FALSE(s.isMoving);
  EXPECT_TRUE(lvl()->acceptsInput());
  drop(s, pointOf(clipPath(1)));
  EXPECT_EQ(&sock(1, true), &s) << "and it still swaps afterwards";
}
