// The face mask, played with a finger: a slice comes off only when pulled more than 20 pixels
// from where this press found it (short tugs never add up), the mask peels only once both slices
// are off (one slice counts once), and the face's animation that the peel starts ends the run,
// once, 1.6 s after the peel, in both arrangements.
#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level74/Level74.h"
#include "levels/Level74/Level74_Cocumber.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct FaceMask : everyfix::testing::InterfaceLevelFixture {
  FaceMask() { engine->addSystem(std::make_unique<ef::AnimatorSystem>()); }
  void enter(bool simple) { ASSERT_NE((enterLevel<Level74>("Level74", simple)), nullptr); }
  Level74* lvl() { return dynamic_cast<Level74*>(level()); }
  static std::string slicePath(bool left) { return left ? "**/Level74/Cucumbers/SliceL" : "**/Level74/Cucumbers/SliceR"; }
  Level74_Cocumber& slice(bool left) { return *find(slicePath(left))->getComponent<Level74_Cocumber>(); }
  Vec2 at(bool left) { return pointOf(slicePath(left)); }
  /// Pulls a slice off its eye, well past the 20 pixels, towards the screen's edge.
  void pullOff(bool left) { drag(at(left), at(left) + Vec2{left ? -200.0f : 200.0f, -100}, 0.3); }
  /// Takes the mask by the forehead and draws it down past the chin.
  void peel() { drag({540, 690}, {540, 1750}, 0.6); }
  /// Plays frames until the mask has finished turning; false if it never does within a second.
  bool untilPeeled() {
    for (int i = 0; i < 64 && !lvl()->cover->flipped(); ++i) frames(1);
    return lvl()->cover->flipped();
  }
  static float dist(Vec2 a, Vec2 b) { return (a - b).length(); }
};

}  // namespace

TEST_F(FaceMask, ASliceComesOffOnlyWhenPulledMoreThanTwentyPixelsFromWhereThisPressFoundIt) {
  const struct {
    float pull;  // reference pixels, to the right, per press
    int presses;
    bool off;
  } cases[] = {
      {12, 1, false}, {19, 1, false}, {21, 1, true}, {60, 1, true},
      {15, 2, false},  // two short tugs: each measured from where its own press found the slice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.presses << " x " << c.pull << " px");
    enter(true);
    Level74_Cocumber& s = slice(true);
    const Vec2 home = at(true);
    const uint64_t mark = sounds().mark();
    for (int i = 0; i < c.presses; ++i) {
      fingerDown(at(true));
      fingerTo(at(true) + Vec2{c.pull, 0}, 0.2);
      if (c.off) {
        // Off in the middle of the drag: the finger going on moves it no further sideways.
        const float x = at(true).x;
        fingerTo(finger + Vec2{200, 0}, 0.2);
        EXPECT_NEAR(at(true).x, x, 0.5f);
      }
      fingerUp();
    }
    EXPECT_EQ(s.removed(), c.off);
    EXPECT_EQ(s.is_dragable, !c.off);
    EXPECT_EQ(lvl()->counter, c.off ? 1 : 0);
    EXPECT_EQ(sounds().count("slice-off", mark), c.off ? 1 : 0);
    if (c.off) {
      seconds(1.05);
      EXPECT_NEAR(s.object().position().y, Level74::kOutOfViewY, 1e-3f) << "dropped out of view";
    } else {
      EXPECT_LT(dist(at(true), home), 0.01f) << "back on the eye";
    }
    EXPECT_FALSE(lvl()->cover->interactable);
  }
}

TEST_F(FaceMask, TheMaskPeelsOnlyOnceBothSlicesAreOff) {
  enter(true);
  Level74& l = *lvl();
  const uint64_t mark = sounds().mark();
  pullOff(true);
  seconds(0.2);
  EXPECT_EQ(l.counter, 1) << "one slice counts once";
  EXPECT_FALSE(l.cover->interactable);
  peel();
  seconds(0.6);
  EXPECT_FALSE(l.cover->flipped());
  EXPECT_LT(l.cover->progress(), 0.01f) << "the mask did not move";
  EXPECT_TRUE(l.lips[0]->activeSelf());

  pullOff(false);
  seconds(0.2);
  EXPECT_EQ(l.counter, 2);
  EXPECT_TRUE(l.cover->interactable);
  auto* anim = l.object().getComponent<ef::Animator>();
  EXPECT_FALSE(anim->enabled());
  peel();
  ASSERT_TRUE(untilPeeled());
  EXPECT_FALSE(l.cover->interactable);
  for (ef::Object* eye : l.eyes) EXPECT_TRUE(eye->activeSelf());
  EXPECT_FALSE(l.lips[0]->activeSelf());
  EXPECT_TRUE(l.lips[1]->activeSelf());
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(sounds().count("peel", mark), 1);
  seconds(1.05);
  EXPECT_NEAR(l.cover->object().position().y, Level74::kOutOfViewY, 1e-3f) << "slid out of view";
}

TEST_F(FaceMask, TheFaceAnimationEndsTheRunOnceInBothArrangements) {
  const struct {
    bool simple;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simple ? "simple" : "scenario, sounds off");
    LevelOutcome::reset();
    ef::Prefs::setInt(keys::kSounds, c.simple ? 0 : 1);
    enter(c.simple);
    Level74& l = *lvl();
    const uint64_t mark = sounds().mark();
    pullOff(true);
    pullOff(false);
    peel();
    ASSERT_TRUE(untilPeeled());  // t = 0 (within a frame)
    seconds(1.5);
    EXPECT_EQ(LevelOutcome::completions, 0);
    seconds(0.15);  // t ≈ 1.65: the animation's last event
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(l.isLevelCleared);
    EXPECT_EQ(designs(designReport(1)), 0u) << "no designs";

    // Afterwards: peeling at the face again, the level's own calls, nothing ends again.
    peel();
    l.OnFlipped();
    l.CucumberRemoved();
    l.ShowLevelCompleteDialogue();
    seconds(2.0);
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(active("**/ThumbsUp") || lm()->levelCompleteCalled) << "the completion sequence runs";
    if (c.simple) {
      for (const char* clip : {"slice-off", "peel", "fresh"})
        EXPECT_EQ(sounds().count(clip, mark), clip[0] == 's' ? 2 : 1) << clip;
    } else {
      EXPECT_EQ(sounds().count("", mark), 0) << "no level sound with sounds off";
    }
  }
}
