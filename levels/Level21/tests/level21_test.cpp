// The slippers level, played by hand through its template: which spot takes which slipper, drops
// that brush past other colliders on the way or come the moment it arrives, the smoothed drag
// reaching a finger that stopped, the feet opening only once both slippers are off, the ending
// once, and the design cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level21/Level21.h"
#include "levels/Level21/Level21SlipperDrag.h"

using namespace everyfix;
using Slipper = Level21SlipperDrag;
using ef::Vec2;

namespace {

struct SlipperLevel : everyfix::testing::LevelFixture {
  SlipperLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    ASSERT_NE(play<Level21>("Level21", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(2);
  }
  Level21* lvl() { return dynamic_cast<Level21*>(level()); }
  Slipper& left() { return *lvl()->slippers.at(0); }
  Slipper& right() { return *lvl()->slippers.at(1); }
  Vec2 spot(const std::string& name) { return lvl()->object().find("Room/" + name)->position(); }
  Vec2 pos(Slipper& s) { return s.object().position(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  /// Picks the slipper up at its centre, carries it through `waypoints`, holds the finger still on
  /// the last one until the slipper has caught up, and lets go; then waits out the slide.
  void carry(Slipper& s, const std::vector<Vec2>& waypoints) {
    press(s, pos(s));
    for (Vec2 w : waypoints) {
      dragTo(s, w, 0.3);
      hold(s, 0.6);
    }
    release(s);
    seconds(0.6);
  }
  void takeBothOff() {
    carry(left(), {spot("left_slipper_2")});
    carry(right(), {spot("right_slipper_2")});
    ASSERT_TRUE(lvl()->bothRemoved());
  }
};

}  // namespace

TEST(SlipperSpots, EachSpotTakesTheSlippersItShould) {
  const struct { const char* slipper; const char* spot; bool takes; } cases[] = {
      {"left_slipper", "left_slipper_2", true},   // either mat takes either slipper
      {"left_slipper", "right_slipper_2", true},
      {"right_slipper", "left_slipper_2", true},
      {"left_slipper", "left_slipper_1", true},   // a foot takes only its own slipper
      {"right_slipper", "right_slipper_1", true},
      {"left_slipper", "right_slipper_1", false},
      {"right_slipper", "left_slipper_1", false},
      {"left_slipper", "Floor", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Slipper::Accepts(c.slipper, c.spot), c.takes) << c.slipper << " on " << c.spot;
}

TEST_F(SlipperLevel, DropsLandWhereTheSlipperLiesWhateverItBrushedPastOnTheWay) {
  enterLevel(true);
  const Vec2 leftFoot = pos(left()), rightMat = spot("right_slipper_2");
  // Let go over the bare floor between the mats: back on the foot at once.
  carry(left(), {{0, -3.5f}});
  EXPECT_NEAR((pos(left()) - leftFoot).length(), 0, 1e-4f);
  EXPECT_TRUE(left().isWear);
  EXPECT_EQ(lvl()->removedSlippers, 0);

  // Over the right slipper and the right mat at once, then on to the mat, leaving the slipper:
  // that exit must not cost the mat it still lies on.
  carry(left(), {{1.5f, 0.5f}, rightMat});
  EXPECT_FALSE(left().isWear);
  EXPECT_EQ(left().targetCopy, lvl()->object().find("Room/right_slipper_2"));
  EXPECT_NEAR((pos(left()) - rightMat).length(), 0, 1e-4f);
  EXPECT_EQ(lvl()->removedSlippers, 1);

  // The mat taken: the right slipper let go on it comes back.
  const Vec2 rightFoot = pos(right());
  carry(right(), {rightMat});
  EXPECT_NEAR((pos(right()) - rightFoot).length(), 0, 1e-4f);
  EXPECT_TRUE(right().isWear);
}

TEST_F(SlipperLevel, ASlipperLetGoTheMomentItReachesAMatCountsWithoutAPhysicsStep) {
  enterLevel(true);
  Slipper& s = left();
  press(s, pos(s));
  // Over the mat in this very frame, and let go before any step could report it.
  s.object().setPosition(spot("left_slipper_2") + Vec2{0.3f, 0.6f});
  ASSERT_EQ(s.targetObj, nullptr);
  s.onPointerUp(at(pos(s)));
  EXPECT_FALSE(s.isWear);
  EXPECT_EQ(lvl()->removedSlippers, 1);
  seconds(0.6);
  EXPECT_NEAR((pos(s) - spot("left_slipper_2")).length(), 0, 1e-4f);
}

TEST_F(SlipperLevel, BackOnTheFeetEachSlipperFitsOnlyItsOwnFoot) {
  enterLevel(true);
  takeBothOff();
  const Vec2 leftMat = pos(left());
  carry(left(), {spot("right_slipper_1")});
  EXPECT_NEAR((pos(left()) - leftMat).length(), 0, 1e-4f) << "the wrong foot: back to the mat";
  EXPECT_FALSE(left().isWear);
  EXPECT_EQ(lvl()->wearSlippers, 0);

  carry(left(), {spot("left_slipper_1")});
  EXPECT_TRUE(left().isWear);
  EXPECT_FALSE(left().is_dragable) << "worn slippers stay on";
  EXPECT_EQ(lvl()->wearSlippers, 1);
  EXPECT_FALSE(lvl()->isLevelCleared);
}

TEST_F(SlipperLevel, TheSmoothedDragCatchesUpWithAFingerThatStopped) {
  enterLevel(true);
  Slipper& s = left();
  const Vec2 start = pos(s), grip{0.1f, -0.2f};
  press(s, start + grip);
  const Vec2 finger = start + Vec2{-0.6f, -2.0f};
  s.onPointerDrag(at(finger));
  EXPECT_NEAR((pos(s) - start).length(), 0.1f * 1.9313f, 1e-3f) << "a tenth of the gap per frame";
  pointer = finger;
  hold(s, 1.5);  // not a single move: the drag still closes in, frame after frame
  EXPECT_NEAR((pos(s) - (finger - grip)).length(), 0, 1e-3f);
  release(s);
}

TEST_F(SlipperLevel, TheFeetOpenOnlyWithBothOffAndASlidingSlipperIsFreedWhenItArrives) {
  enterLevel(true);
  auto footOn = [this](int i) { return lvl()->slipperPos.at(i)->getComponent<ef::BoxCollider>()->enabled(); };
  carry(left(), {spot("left_slipper_2")});
  EXPECT_FALSE(footOn(0));
  EXPECT_FALSE(footOn(1));
  EXPECT_FALSE(left().is_dragable) << "put down: not draggable until both are off";

  // The second one let go on its mat: the feet open at once; the first is free at once, the
  // second only once its slide is over.
  press(right(), pos(right()));
  dragTo(right(), spot("right_slipper_2"), 0.3);
  hold(right(), 0.6);
  release(right());
  EXPECT_TRUE(footOn(0));
  EXPECT_TRUE(footOn(1));
  EXPECT_TRUE(left().is_dragable);
  EXPECT_TRUE(right().sliding());
  EXPECT_FALSE(right().is_dragable);
  seconds(0.6);
  EXPECT_FALSE(right().sliding());
  EXPECT_TRUE(right().is_dragable);
  EXPECT_TRUE(right().is_allowed_to_return);
}

TEST_F(SlipperLevel, BothWornClearsOnceAndTheSlippersTakeNoMoreInput) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  takeBothOff();
  carry(left(), {spot("left_slipper_1")});
  carry(right(), {spot("right_slipper_1")});
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(sounds().count("slipper-off", mark), 2);
  EXPECT_EQ(sounds().count("slipper-on", mark), 2);
  // Dragged about after the win: nothing moves, nothing sounds, nothing ends again.
  const Vec2 worn = pos(left());
  const uint64_t afterWin = sounds().mark();
  carry(left(), {spot("left_slipper_2")});
  EXPECT_NEAR((pos(left()) - worn).length(), 0, 1e-4f);
  for (const char* clip : {"slipper-off", "slipper-on"}) EXPECT_EQ(sounds().count(clip, afterWin), 0) << clip;
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(SlipperLevel, WithSoundsOffTheSlippersAreSilent) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  takeBothOff();
  carry(left(), {spot("left_slipper_1")});
  EXPECT_TRUE(left().isWear);
  EXPECT_EQ(sounds().count("", mark), 0);
}

TEST_F(SlipperLevel, ScenarioPlayShowsTheNextDesignAndRestartsAfterTheClear) {
  enterLevel(false);
  const std::string design1 = designReport(1);
  EXPECT_EQ(designs(design1), 1u);
  EXPECT_EQ(lvl()->design(), 1);
  for (ef::SpriteRenderer* sole : lvl()->slipers) EXPECT_EQ(sole->sprite, lvl()->allSlipers[1]);
  for (ef::SpriteRenderer* f : lvl()->foot) EXPECT_EQ(f->sprite, lvl()->allFoots[1]);
  for (ef::SpriteRenderer* strap : lvl()->slipersUper) EXPECT_EQ(strap->sprite, lvl()->allSlipersUpers[1]);

  takeBothOff();
  carry(left(), {spot("left_slipper_1")});
  press(right(), pos(right()));
  dragTo(right(), spot("right_slipper_1"), 0.3);
  hold(right(), 0.6);
  release(right());
  ASSERT_EQ(LevelOutcome::completions, 1);
  ASSERT_TRUE(restartsBetween(1.4, 0.2));
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_TRUE(left().isWear);
  EXPECT_EQ(lvl()->removedSlippers, 0);
}
