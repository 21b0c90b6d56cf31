// The fever pad, played with a finger: a pad that follows it exactly and stays where it is let
// go (but never under the top bar), the snap onto the forehead in the middle of a drag, the
// ending on its clock, one ending however often the forehead is touched, and the full completion
// in scenario play too.
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level70/Level70.h"
#include "levels/Level70/Level70BandageDrag.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct FeverPad : everyfix::testing::InterfaceLevelFixture {
  void enter(bool simple) {
    ASSERT_NE((enterLevel<Level70>("Level70", simple)), nullptr);
  }
  Level70* lvl() { return dynamic_cast<Level70*>(level()); }
  Level70BandageDrag* pad() { return find("**/Level70/Pad")->getComponent<Level70BandageDrag>(); }
  Vec2 padAt() { return pointOf("**/Level70/Pad"); }
  Vec2 spot() { return pointOf("**/Level70/Girl/BandagePos"); }
  ef::Collider* spotCollider() { return find("**/Level70/Girl/BandagePos")->getComponent<ef::Collider>(); }
  /// Carries the pad from the stool towards the forehead until it snaps; the finger stays down.
  void carryUntilSnap() {
    fingerDown(padAt());
    const Vec2 from = finger, to = spot();
    for (int i = 1; i <= 64 && !pad()->applied(); ++i) {
      finger = from + (to - from) * (i / 64.0f);
      push(ef::PlatformEvent::Type::PointerMove);
      frames(1);
    }
    ASSERT_TRUE(pad()->applied());
  }
  static float dist(Vec2 a, Vec2 b) { return (a - b).length(); }
};

}  // namespace

TEST_F(FeverPad, ThePadFollowsTheFingerStaysWhereLetGoAndNeverGoesUnderTheTopBar) {
  enter(true);
  const uint64_t mark = sounds().mark();
  drag(padAt(), {540, 1300}, 0.3);
  EXPECT_LT(dist(padAt(), {540, 1300}), 0.5f) << "exactly under the finger, and left there";
  EXPECT_FALSE(pad()->applied());
  EXPECT_EQ(sounds().count("pad-pick", mark), 1);

  // Picked up again where it lies and pushed up into the top bar (well clear of the girl): it
  // stops below the bar, where it can still be taken.
  drag({540, 1300}, {900, 40}, 0.4);
  const Vec2 kept = padAt();
  EXPECT_NEAR(kept.y, 960 - pad()->clampMax.y, 0.5f);
  EXPECT_NEAR(kept.x, 900, 0.5f) << "only the height is held back";
  drag(kept, {700, 1400}, 0.3);
  EXPECT_LT(dist(padAt(), {700, 1400}), 0.5f);
  EXPECT_EQ(sounds().count("pad-pick", mark), 3);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

TEST_F(FeverPad, TheForeheadTakesThePadMidDragAndTheEndingKeepsItsClock) {
  enter(true);
  Level70& l = *lvl();
  const Vec2 thermoAt = pointOf(*l.thermometer);
  carryUntilSnap();
  EXPECT_FALSE(pad()->is_dragable);
  EXPECT_FALSE(pad()->is_allowed_to_return);
  EXPECT_EQ(pad()->targetObj, spotCollider()->gameObject());
  // The finger goes on and lets go far away: the pad slides onto the spot regardless.
  fingerTo({100, 1700}, 0.2);
  fingerUp();
  seconds(0.4);  // 0.6 s after the touch (within a frame and a physics step)
  EXPECT_LT(dist(padAt(), spot()), 1.0f);

  seconds(1.6);  // 2.2 s: the column is down and blue, nothing has left yet
  EXPECT_FLOAT_EQ(l.redImg->fillAmount(), Level70::kCooledFill);
  EXPECT_FLOAT_EQ(l.blueImg->fillAmount(), Level70::kCooledFill);
  EXPECT_FLOAT_EQ(l.blueImg->color().a, 1.0f);
  EXPECT_LT(dist(pointOf(*l.thermometer), thermoAt), 0.5f);
  EXPECT_TRUE(l.sickGirl->activeSelf());

  seconds(0.65);  // 2.85 s: both have left, and she smiles
  EXPECT_LT(dist(pointOf(*l.thermometer), pointOf(*l.thermoOutPos)), 0.5f);
  EXPECT_LT(dist(padAt(), pointOf(*l.bandageOutPos)), 0.5f);
  EXPECT_FALSE(l.sickGirl->activeSelf());
  EXPECT_TRUE(l.happyGirl->activeSelf());

  seconds(1.3);  // 4.15 s
  EXPECT_EQ(LevelOutcome::completions, 0);
  seconds(0.15);  // 4.3 s
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(l.isLevelCleared);
}

TEST_F(FeverPad, ASecondTouchOfTheForeheadStartsNoSecondEnding) {
  enter(true);
  const uint64_t mark = sounds().mark();
  carryUntilSnap();
  fingerUp();
  seconds(1.0);
  // Touched again while on the spot, by the trigger and through the level's own entry points.
  pad()->onTriggerEnter(*spotCollider());
  lvl()->BandageApplied();
  seconds(2.0);  // the pad has left the forehead
  lvl()->MoveOutThermometer();
  // Brought back onto the forehead: a real second entry of its trigger.
  pad()->gameObject()->setPosition(spotCollider()->gameObject()->position());
  seconds(6.0);
  EXPECT_EQ(sounds().count("pad-apply", mark), 1);
  EXPECT_EQ(sounds().count("fever-down", mark), 1);
  EXPECT_EQ(sounds().count("girl-happy", mark), 1);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(FeverPad, ScenarioPlayEndsWithTheFullCompletionAndTheFingerMovesNothingAfterwards) {
  ef::Prefs::setInt(keys::kSounds, 1);  // sounds off: the level stays silent
  enter(false);
  const uint64_t mark = sounds().mark();
  carryUntilSnap();
  fingerUp();
  seconds(4.4);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(designs(designReport(1)), 0u) << "no designs";
  seconds(1.6);
  EXPECT_TRUE(active("**/thumbsUp") || lm()->levelCompleteCalled) << "the completion sequence runs";
  const Vec2 padGone = padAt();
  drag(padGone, {540, 900}, 0.3);
  drag(spot(), {900, 1500}, 0.3);
  EXPECT_LT(dist(padAt(), padGone), 0.5f);
  EXPECT_EQ(sounds().count("", mark), 0) << "no level sound with sounds off";
}
