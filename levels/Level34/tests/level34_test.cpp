// The heavy barbell, played by hand through its template: the dead zone that tells a pull from a
// nudge, outermost first on each side, a falling ring that cannot be taken again, two fingers on
// two rings, the grunts and clangs, the ending once, the sweat stream and the straining body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level34/Level34.h"
#include "levels/Level34/Level34Sweat.h"
#include "levels/Level34/Level34WeightRing.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using Ring = Level34WeightRing;
using ef::Vec2;

namespace {

// Physics is added in the constructor, before any level is entered, because the rings are reached
// through their box colliders.
struct Barbell : everyfix::testing::LevelFixture {
  Barbell() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  // The two frames let the level and its rings start, so initialPoss is set before a test reads
  // it.
  void enterLevel(bool simple) {
    ASSERT_NE(play<Level34>("Level34", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(2);
  }
  Level34* lvl() { return dynamic_cast<Level34*>(level()); }
  Ring& left(int i) { return *lvl()->leftRings.at(i); }
  Ring& right(int i) { return *lvl()->rightRings.at(i); }
  Vec2 pos(Ring& r) { return r.object().position(); }
  bool reachable(Ring& r) { return r.object().getComponent<ef::BoxCollider>()->enabled(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  /// One finger: takes the ring at its centre, moves it by `by` in 0.2 s and lets go.
  void pull(Ring& r, Vec2 by = {0, -2.0f}) {
    press(r, pos(r));
    dragTo(r, pos(r) + by, 0.2);
    release(r);
  }
  // Alternates sides and works inward, since each ring's collider is off until the one outside it
  // has been pulled. Both offsets are about 2.5 long, far beyond the 0.1 dead zone.
  void pullAll() {
    for (int i = 0; i < 3; ++i) {
      pull(left(i), {-0.3f, -2.5f});
      pull(right(i), {0.3f, -2.5f});
    }
  }
};

}  // namespace

// The offsets sit close to the 0.1 limit on both sides: 0.099 stays, 0.11 comes off. The last path
// goes out 1.7 and returns to about 0.036, which shows that the place at release decides, not the
// farthest point reached.
TEST_F(Barbell, ARingMovedNoFurtherThanItsDeadZoneStaysExactlyOnTheBar) {
  // Each path is a list of finger offsets from the press; the ring is let go at the last one.
  const struct { std::vector<Vec2> path; bool off; } cases[] = {
      {{{0.05f, 0}}, false},
      {{{0, -0.099f}}, false},
      {{{0.11f, 0}}, true},
      {{{-0.8f, -1.5f}}, true},
      {{{-0.8f, -1.5f}, {0.03f, 0.02f}}, false},  // pulled off, then put back on its place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.back().x);
    // Enters the level anew for each case, so ringCount starts from 0 and the ring is back on the
    // bar.
    enterLevel(true);
    Ring& r = left(0);
    const Vec2 home = r.initialPoss;
    press(r, home);
    for (Vec2 p : c.path) {
      dragTo(r, home + p, 0.2);
      if (!c.off) {
        // Checked after each leg: on the path that returns, the flag is true after the first leg
        // and false after the second.
        EXPECT_EQ(r.is_draging, (p.length() > 0.1f));
      }
    }
    release(r);
    // Longer than the one-second fall, so a ring that came off has been hidden by now.
    seconds(1.2);
    EXPECT_EQ(lvl()->ringCount, c.off ? 1 : 0);
    if (!c.off) {
      EXPECT_NEAR((pos(r) - home).length(), 0, 1e-5f) << "back exactly on its place";
      EXPECT_TRUE(r.object().activeSelf());
    } else {
      EXPECT_FALSE(r.object().activeSelf()) << "fallen and gone";
    }
  }
}

TEST_F(Barbell, OnlyTheOutermostRingOfEachSideCanBeTakenAndEachSideCountsItsOwn) {
  enterLevel(true);
  EXPECT_TRUE(reachable(left(0)));
  EXPECT_TRUE(reachable(right(0)));
  for (int i = 1; i < 3; ++i) {
    EXPECT_FALSE(reachable(left(i)));
    EXPECT_FALSE(reachable(right(i)));
  }
  pull(left(0));
  EXPECT_TRUE(reachable(left(1)));
  EXPECT_FALSE(reachable(left(2)));
  EXPECT_FALSE(reachable(right(1))) << "the other side is untouched";
  pull(left(1));
  EXPECT_TRUE(reachable(left(2)));
  pull(left(2));
  // Three rings are off, yet the side's count stays at 2, because it is the index of the innermost
  // ring; ringCount holds the real total.
  EXPECT_EQ(lvl()->countLeft, 2);
  EXPECT_EQ(lvl()->countRight, 0);
  EXPECT_EQ(lvl()->ringCount, 3);
  EXPECT_FALSE(lvl()->isLevelCleared);
}

TEST_F(Barbell, AFallingRingCannotBeTakenAgainNorCountTwice) {
  enterLevel(true);
  Ring& r = left(0);
  pull(r);
  ASSERT_EQ(lvl()->ringCount, 1);
  // Caught in mid-fall and dragged about: nothing.
  seconds(0.3);
  ASSERT_TRUE(r.object().activeSelf());
  const float y = pos(r).y;
  // The ring is about a third of the way through its fall here, still shown but with its collider
  // off.
  press(r, pos(r));
  EXPECT_FALSE(r.isDragging());
  dragTo(r, pos(r) + Vec2{1, 1}, 0.2);
  release(r);
  // The finger moved up by 1, so a lower y proves that the fall, not the drag, is moving the ring.
  EXPECT_LT(pos(r).y, y) << "it keeps falling";
  EXPECT_FALSE(reachable(r));
  seconds(1.0);
  // Checked again once the fall is over, in case the late press and release had counted.
  EXPECT_EQ(lvl()->ringCount, 1);
  EXPECT_EQ(lvl()->countLeft, 1);
}

// Calls the handlers directly, because two rings have to be held at the same time and pull() plays
// a single finger from press to release.
TEST_F(Barbell, TwoFingersOnTwoRingsEachCountOnTheirOwnSide) {
  enterLevel(true);
  Ring& l = left(0);
  Ring& r = right(0);
  // Both pulled, the left let go first while the right is still held (and was dragged last).
  l.onPointerDown(at(pos(l)));
  r.onPointerDown(at(pos(r)));
  // Ten steps add up to 0.5 sideways and 2.0 down, and the first, about 0.21 long, already leaves
  // the dead zone. The right ring is dragged second in each frame, so isLeft reads false when the
  // left ring is let go.
  for (int i = 1; i <= 10; ++i) {
    l.onPointerDrag(at(l.initialPoss + Vec2{-0.05f, -0.2f} * static_cast<float>(i)));
    r.onPointerDrag(at(r.initialPoss + Vec2{0.05f, -0.2f} * static_cast<float>(i)));
    frames(1);
  }
  l.onPointerUp(at(pos(l)));
  frames(1);
  EXPECT_EQ(lvl()->countLeft, 1) << "the left ring counts on the left";
  EXPECT_EQ(lvl()->countRight, 0);
  EXPECT_TRUE(reachable(left(1)));
  EXPECT_FALSE(reachable(right(1)));
  r.onPointerUp(at(pos(r)));
  frames(1);
  EXPECT_EQ(lvl()->countRight, 1);
  EXPECT_TRUE(reachable(right(1)));

  // A tap of a second finger on another ring, let go first, does not cost the pull in progress.
  Ring& l2 = left(1);
  Ring& r2 = right(1);
  l2.onPointerDown(at(pos(l2)));
  for (int i = 1; i <= 10; ++i) {
    l2.onPointerDrag(at(l2.initialPoss + Vec2{0, -0.2f} * static_cast<float>(i)));
    frames(1);
  }
  // This release clears the level's isPicked while l2 is still held. l2 counts all the same,
  // because its pull is remembered in its own is_draging.
  r2.onPointerDown(at(pos(r2)));
  r2.onPointerUp(at(pos(r2)));
  frames(1);
  EXPECT_EQ(lvl()->ringCount, 2);
  l2.onPointerUp(at(pos(l2)));
  frames(1);
  EXPECT_EQ(lvl()->ringCount, 3);
  EXPECT_EQ(lvl()->countLeft, 2);
}

TEST_F(Barbell, APressClangsAndGruntsUntilTheLastRingWhereHeFallsSilent) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  const int knocks = VibrationLog::count(VibrationType::rigid);
  press(left(0), pos(left(0)));
  // The clip is picked at random, so the two names are added up: one clang, whichever it was.
  EXPECT_EQ(sounds().count("plate-1", mark) + sounds().count("plate-2", mark), 1);
  EXPECT_EQ(sounds().count("grunt-1", mark) + sounds().count("grunt-2", mark), 1);
  frames(8);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 1);
  dragTo(left(0), pos(left(0)) + Vec2{0, -2}, 0.2);
  release(left(0));
  EXPECT_EQ(sounds().count("ring-fall", mark), 1);
  // With the ring already off, these four make five, in an order that keeps each one reachable.
  // right(2) is left as the sixth.
  for (Ring* r : {&right(0), &left(1), &right(1), &left(2)}) {
    pull(*r);
    seconds(1.0);  // the clangs and grunts die away
  }
  ASSERT_EQ(lvl()->ringCount, 5);
  // A fresh mark keeps the grunts of the earlier presses out of the count.
  const uint64_t last = sounds().mark();
  press(right(2), pos(right(2)));
  EXPECT_EQ(sounds().count("grunt-1", last) + sounds().count("grunt-2", last), 0) << "no grunt for the sixth";
  EXPECT_FALSE(lvl()->manSoundSource->isPlaying());
  // Let go without a drag, so the ring stays on and the level does not end here.
  release(right(2));
}

TEST_F(Barbell, TheSixthRingClearsOnceHeSmilesAndLifts) {
  enterLevel(true);
  pullAll();
  EXPECT_EQ(lvl()->ringCount, 6);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(lvl()->happyFace->object().activeSelf());
  EXPECT_FALSE(lvl()->sadFace->object().activeSelf());
  EXPECT_TRUE(lvl()->ArmsLift->activeSelf());
  EXPECT_FALSE(lvl()->ArmsRest->activeSelf());
  frames(8);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  // The trembling stopped where it was.
  const float sx = lvl()->bodyCrease->localScale().x;
  // Half a second is a good part of a 0.8 to 1.0 s swing, so a tween still running would have
  // changed the scale.
  seconds(0.5);
  EXPECT_FLOAT_EQ(lvl()->bodyCrease->localScale().x, sx);
  // Nothing left to take, nothing more to end.
  const uint64_t mark = sounds().mark();
  // These rings have fallen and the level has ended; either is enough for onPointerDown to turn
  // the press away.
  for (int i = 0; i < 3; ++i) pull(left(i));
  seconds(1.0);
  EXPECT_EQ(sounds().count("ring-fall", mark), 0);
  EXPECT_EQ(sounds().count("lift", mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Barbell, WithSoundsOffTheGymIsSilentButTheHandsStillFeelIt) {
  // A stored 1 means sounds off. It is set before the level is entered, so the whole run is
  // covered.
  ef::Prefs::setInt(keys::kSounds, 1);
  const uint64_t mark = sounds().mark();
  enterLevel(true);
  pullAll();
  EXPECT_TRUE(lvl()->isLevelCleared);
  for (const char* clip : {"plate-1", "plate-2", "grunt-1", "grunt-2", "ring-fall", "lift"})
    EXPECT_EQ(sounds().count(clip, mark), 0) << clip;
  frames(8);
  // One knock for each of the six presses. It is a lower bound because the count is not taken from
  // a starting value.
  EXPECT_GE(VibrationLog::count(VibrationType::rigid), 6);
}

TEST_F(Barbell, SweatRunsDownHisFaceAndTheBodyStrains) {
  enterLevel(true);
  ef::Object* top = lvl()->object().find("Room/Sweat/Top");
  ef::Object* bottom = lvl()->object().find("Room/Sweat/Bottom");
  const float xl = lvl()->object().find("Room/Sweat/Left")->position().x;
  const float xr = lvl()->object().find("Room/Sweat/Right")->position().x;
  float sx = 1, by = 1, vein = 1;
  int sent = 0;
  // Steps one frame at a time, so the drops are checked all along their way and the extremes of
  // the swings are not missed between samples.
  for (int f = 0; f < 64 * 8; ++f) {
    frames(1);
    for (Level34Sweat* d : lvl()->sweat) {
      // Parked drops are hidden and have no route to check.
      if (!d->object().activeSelf()) continue;
      const Vec2 p = d->object().position();
      EXPECT_GE(p.x, xl - 1e-4f);
      EXPECT_LE(p.x, xr + 1e-4f);
      EXPECT_LE(p.y, top->position().y + 1e-4f);
      EXPECT_GE(p.y, bottom->position().y - 1e-4f);
      EXPECT_FALSE(d->isFreeToSpawn);
    }
    // Keeps the highest number of drops live in any one frame, not the total sent.
    sent = std::max(sent, lvl()->sweatSpawner->liveCount());
    sx = std::min(sx, lvl()->bodyCrease->localScale().x);
    by = std::min(by, lvl()->biceps[0]->localScale().y);
    vein = std::max(vein, lvl()->object().find("Room/Man/Head/Vein")->localScale().x);
  }
  EXPECT_GE(sent, 2) << "several drops on their way at once";
  EXPECT_LE(sent, 4);
  EXPECT_NEAR(sx, 0.9f, 0.01f) << "the trembling reaches 0.9 in x";
  EXPECT_NEAR(by, 0.8f, 0.01f) << "the biceps twitch to 0.8 in y";
  EXPECT_NEAR(vein, 1.2f, 0.01f) << "the vein throbs to 1.2";
}

TEST_F(Barbell, ScenarioPlayReportsItsOneDesignAndStartsOverAfterTheLift) {
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  pullAll();
  ASSERT_EQ(LevelOutcome::completions, 1);
  // resetDelay is 1.5 s by default, so the wait begins just short of it.
  ASSERT_TRUE(restartsBetween(1.4, 0.2));
  ASSERT_NE(lvl(), nullptr);
  // lvl() is asked for again after the restart, and the count of 0 shows a fresh run.
  EXPECT_EQ(lvl()->ringCount, 0);
  // The second report comes from start() running again.
  EXPECT_EQ(designs(designReport(1)), 2u);
}
