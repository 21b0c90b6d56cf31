// The burger chase, played through its template with the finger straight into the burger's
// pointer handlers: the small moves that start nothing, the man's pace held and let go, the
// catch and what it resets, the win tested in the timer (a long frame past the half second), and
// the ending once with no catch after it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level40/Level40.h"
#include "levels/Level40/Level40Burger.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct BurgerChase : everyfix::testing::LevelFixture {
  BurgerChase() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level40* enter(Arrangement a = Arrangement::simple) {
    auto* l = play<Level40>("Level40", a);
    frames(1);
    return l;
  }
  Level40Burger& burger() { return *find("**/Burger")->getComponent<Level40Burger>(); }
  ef::Object& man() { return *burger().man; }
  Vec2 home() { return burger().initialPoss; }
  /// Takes the burger and carries it to `to` (world) over `secs`.
  void carry(Vec2 to, double secs = 0.2) {
    press(burger(), home());
    dragTo(burger(), to, secs);
  }
};

}  // namespace

TEST_F(BurgerChase, MovesWithinATenthOfItsPlaceStartNothing) {
  const struct { float dx; bool chase; } cases[] = {{0.05f, false}, {0.09f, false}, {0.15f, true}, {-0.3f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    ASSERT_NE(enter(), nullptr);
    const Vec2 manAt = man().position();
    carry(home() + Vec2{c.dx, 0});
    hold(burger(), 0.3);
    EXPECT_EQ(burger().isTimerOn, c.chase);
    EXPECT_EQ(burger().isDragging, c.chase);
    EXPECT_EQ(burger().timeLeft < 6, c.chase);
    EXPECT_EQ((man().position() - manAt).length() > 0.05f, c.chase);
    if (!c.chase) {
      EXPECT_LT((burger().object().position() - home()).length(), 1e-4f);
    }
    release(burger());
  }
}

TEST_F(BurgerChase, TheManRunsTwiceAsFastWhileTheBurgerIsHeldAndTheTimerPausesOnRelease) {
  ASSERT_NE(enter(), nullptr);
  burger().moveSpeed = 1;
  carry(Vec2{2.0f, 3.5f}, 0.1);  // far up the lawn: he cannot reach it in the second below
  Vec2 was = man().position();
  hold(burger(), 0.5);
  EXPECT_NEAR((man().position() - was).length(), 1.0f, 0.05f) << "2 × 1 unit/s for half a second";
  release(burger());
  const float paused = burger().timeLeft;
  was = man().position();
  seconds(0.5);
  EXPECT_NEAR((man().position() - was).length(), 0.5f, 0.05f) << "he keeps coming at his own pace";
  EXPECT_FLOAT_EQ(burger().timeLeft, paused);
}

TEST_F(BurgerChase, ACatchShowsTheCrossKeepsTheTimerRunningAndPutsEverythingBack) {
  ASSERT_NE(enter(), nullptr);
  const Vec2 manHome = man().position();
  press(burger(), home());
  pointer = man().position() + Vec2{0.3f, 0.3f};  // straight into his arms
  for (int i = 0; i < 64 && !find("**/Burger/Cross")->activeInHierarchy(); ++i) hold(burger(), 1.0 / 64);
  ASSERT_TRUE(find("**/Burger/Cross")->activeInHierarchy());
  EXPECT_FALSE(burger().is_dragable);
  EXPECT_NEAR(burger().timeLeft, 6, 0.02f);
  hold(burger(), 0.3);
  EXPECT_LT(burger().timeLeft, 5.8f) << "the finger is still down: the timer counts on from 6";
  pointer = home() + Vec2{0, 2};  // the finger moves off while the cross shows
  for (int i = 0; i < 64 && find("**/Burger/Cross")->activeInHierarchy(); ++i) frames(1);
  EXPECT_TRUE(burger().is_dragable);
  EXPECT_LT((man().position() - manHome).length(), 1e-4f);
  EXPECT_LT((burger().object().position() - home()).length(), 1e-4f);
  // Dragged on without a new press.
  hold(burger(), 0.1);
  EXPECT_NEAR(burger().object().position().y, home().y + 2, 0.01f);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

// One long frame takes the timer from just above the half second to nothing: the man must still
// give up, or the burger is left undraggable with no ending.
TEST_F(BurgerChase, ALongFramePastTheHalfSecondStillWinsOnce) {
  const struct { float left, frame; } cases[] = {{0.6f, 0.05f}, {0.6f, 0.2f}, {0.55f, 0.7f}, {0.4f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " s left, a frame of " << c.frame << " s");
    ASSERT_NE(enter(), nullptr);
    const int before = LevelOutcome::completions;
    carry(Vec2{2.0f, 3.5f}, 0.1);
    burger().timeLeft = c.left;
    burger().onPointerDrag(at(pointer));  // the drag frame sees more than half a second left
    engine->frame(c.frame);               // and the timer runs out within that one frame
    hold(burger(), 0.1);
    EXPECT_TRUE(burger().isWin);
    release(burger());
    seconds(1.0);
    EXPECT_TRUE(find("**/Man/End")->activeInHierarchy());
    EXPECT_FALSE(burger().is_dragable);
    seconds(3);
    EXPECT_EQ(LevelOutcome::completions, before + 1);
  }
}

TEST_F(BurgerChase, AfterTheWinTheManCatchesNothingAndTheEndingRunsOnce) {
  ASSERT_NE(enter(), nullptr);
  carry(Vec2{2.0f, 3.5f}, 0.1);
  burger().timeLeft = 0.6f;
  hold(burger(), 0.2);
  ASSERT_TRUE(burger().isWin);
  release(burger());  // let go at once: the last half second still runs out
  seconds(0.6);
  EXPECT_TRUE(find("**/Man/End")->activeInHierarchy());
  man().setPosition(burger().object().position());  // pushed onto the burger
  seconds(0.5);
  EXPECT_FALSE(find("**/Burger/Cross")->activeInHierarchy());
  EXPECT_FLOAT_EQ(burger().timeLeft, 0);
  press(burger(), burger().object().position());
  dragTo(burger(), home() + Vec2{-1, 1});
  release(burger());
  seconds(3);
  EXPECT_EQ(LevelOutcome::completions, 1);
}
