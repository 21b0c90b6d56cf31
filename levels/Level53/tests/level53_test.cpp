// The hairy rug, played through its real template: the 41 hairs with the drum off the cat, in
// whatever moment the last condition comes true; nothing sticking over the cat; one hair in two a
// contact; the roller's rolling stopping once a still finger has been caught up with; the drum's
// look; the cat's one jump; a press anywhere on the roller; the sound setting; the rugs of
// scenario play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "level_fixture.h"
#include "levels/Level53/Level53.h"
#include "levels/Level53/Level53Cat.h"
#include "levels/Level53/Level53Roller.h"
#include "levels/Level53/Level53RollerHandle.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

// Plays the level with physics and animation running, but mostly calls the drum's trigger handlers
// directly, so that a contact happens exactly when a test wants one.
struct Rug : everyfix::testing::LevelFixture {
  Rug() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  // A fatal assertion returns from the function it stands in, so this helper and collect() have to
  // be void.
  void enter(bool simple) {
    ASSERT_NE(play<Level53>("Level53", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(1);
  }
  Level53* lvl() { return dynamic_cast<Level53*>(level()); }
  Level53RollerHandle& handle() { return *lvl()->rollerHandle; }
  Level53Roller& drum() { return *handle().roller; }
  Level53Cat& cat() { return *lvl()->object().find("Room/CatSpace/Cat")->getComponent<Level53Cat>(); }
  ef::BoxCollider& catBox() { return *cat().object().getComponent<ef::BoxCollider>(); }
  // Returns a copy of the child list, so a test can walk it while hairs are being deactivated.
  // Callers check activeSelf() to pass over hairs that have already stuck.
  std::vector<ef::Object*> hairs() {
    std::vector<ef::Object*> out;
    for (ef::Object* h : lvl()->object().find("Room/Hairs")->children()) out.push_back(h);
    return out;
  }
  ef::BoxCollider& box(ef::Object* o) { return *o->getComponent<ef::BoxCollider>(); }
  /// Rolls the drum over hair `h` until it sticks; false when it never does in 64 contacts.
  bool stick(ef::Object* h) {
    // At one chance in two, 64 misses in a row have a probability of 2^-64, so a false result in
    // effect means that the drum refuses the hair, as it does over the cat.
    for (int i = 0; i < 64 && h->activeSelf(); ++i) drum().onTriggerEnter(box(h));
    return !h->activeSelf();
  }
  /// Sticks hairs until `n` are in.
  void collect(int n) {
    // Works from the current count: collect(41) after collect(40) sticks one more hair and passes
    // over the rest. The drum must be off the cat, or stick() fails.
    for (ef::Object* h : hairs())
      if (lvl()->totalHairs < n && h->activeSelf()) {
        ASSERT_TRUE(stick(h));
      }
    ASSERT_EQ(lvl()->totalHairs, n);
  }
  Vec2 pos() { return handle().object().position(); }
  // Presses at the handle's own position, so finger and handle start with no gap to close.
  void take() { press(handle(), pos()); }
  bool sounding() { return handle().RollerSound->isPlaying(); }
  bool vibrating() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
  float drumSpeed() { return drum().anim->speed(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace

// Each case starts with 40 hairs in and the handle held, then supplies the missing condition in
// its own way. The checks after the switch are the same for all four.
TEST_F(Rug, FortyOneHairsWithTheDrumOffTheCatClearTheRugTheMomentTheLastConditionComesTrue) {
  // The 41st hair may come in a physics step after the finger's last drag step, and 41 hairs may
  // already be in when the drum leaves the cat: either way the rug is cleared at once.
  enum class Last { hairWhileHeldStill, hairAfterTheRelease, drumLeavesTheCat, dragStep };
  const struct { const char* name; Last last; } cases[] = {
      {"the 41st hair sticks while the finger holds still", Last::hairWhileHeldStill},
      {"the 41st hair sticks after the release", Last::hairAfterTheRelease},
      {"the drum leaves the cat with 41 in", Last::drumLeavesTheCat},
      {"a drag step with 41 in", Last::dragStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enter(true);
    collect(40);
    take();
    hold(handle(), 0.1);
    EXPECT_FALSE(lvl()->clearing()) << "40 hairs are not enough";
    switch (c.last) {
      case Last::hairWhileHeldStill:
        // No drag step follows the hair, so the win has to come from the CheckCleared() call at
        // the end of onTriggerEnter().
        collect(41);
        break;
      case Last::hairAfterTheRelease:
        release(handle());
        collect(41);
        break;
      case Last::drumLeavesTheCat:
        drum().onTriggerEnter(catBox());
        // Written straight into the count, because no hair can stick while onCat is set.
        lvl()->totalHairs = 41;
        hold(handle(), 0.1);
        EXPECT_FALSE(lvl()->clearing()) << "not while the drum is over the cat";
        // The exit clears onCat before it calls CheckCleared(), so this one call is enough to end
        // the level without another drag step.
        drum().onTriggerExit(catBox());
        break;
      case Last::dragStep:
        lvl()->totalHairs = 41;
        // The direct write to the count asks for nothing, so here it is the handle's drag step
        // that finds the win.
        hold(handle(), 1.0 / 64);
        break;
    }
    EXPECT_TRUE(lvl()->clearing());
    EXPECT_TRUE(handle().isLevelCleared);
    EXPECT_FALSE(handle().is_dragable);
    EXPECT_FALSE(handle().rolling());
    // start() and setRolling(false) both pass a plain 0, so an exact comparison is right here.
    EXPECT_EQ(drumSpeed(), 0);
    frames(1);
    EXPECT_TRUE(lvl()->isLevelCleared) << "the completion at once";
    // The player rolls on: nothing moves, nothing more sticks, nothing ends twice.
    const Vec2 stopped = pos();
    const int in = lvl()->totalHairs;
    dragTo(handle(), stopped + Vec2{-1, 1}, 0.3);
    release(handle());
    for (ef::Object* h : hairs()) drum().onTriggerEnter(box(h));
    lvl()->CheckCleared();
    EXPECT_NEAR((pos() - stopped).length(), 0, 1e-6f);
    EXPECT_EQ(lvl()->totalHairs, in);
    // The wait gives a second completion time to show itself before the count is checked.
    seconds(3.5);
    EXPECT_EQ(LevelOutcome::completions, 1);
    // The counter carries over from one level to the next, so it is cleared for the next case to
    // expect 1 again.
    LevelOutcome::reset();
  }
}

TEST_F(Rug, NothingSticksWhileTheDrumIsOverTheCatAndAboutHalfOfTheHairsAtOneContactOtherwise) {
  enter(true);
  const std::vector<ef::Object*> all = hairs();
  ASSERT_GE(all.size(), 60u);
  drum().onTriggerEnter(catBox());
  ASSERT_TRUE(lvl()->onCat);
  // Three contacts for each of at least 60 hairs make 180 draws or more, so a count of 0 can't be
  // luck: the cat flag must have refused them.
  for (int pass = 0; pass < 3; ++pass)
    for (ef::Object* h : all) drum().onTriggerEnter(box(h));
  EXPECT_EQ(lvl()->totalHairs, 0);
  drum().onTriggerExit(catBox());
  EXPECT_FALSE(lvl()->onCat);
  // One contact each: about half stick (70 tries at one in two: 20..50 is beyond four standard
  // deviations either way); those that stayed can stick at a later contact.
  for (ef::Object* h : all) drum().onTriggerEnter(box(h));
  const int first = lvl()->totalHairs;
  EXPECT_GT(first, 20);
  EXPECT_LT(first, 50);
  int stuck = 0;
  // The list was taken before the first contact, so it still holds the hairs that have gone; each
  // inactive one adds 1.
  for (ef::Object* h : all) stuck += !h->activeSelf();
  EXPECT_EQ(stuck, first) << "a hair that sticks goes from the rug";
  ef::Object* stayed = nullptr;
  for (ef::Object* h : all)
    if (h->activeSelf() && !stayed) stayed = h;
  ASSERT_NE(stayed, nullptr);
  EXPECT_TRUE(stick(stayed));
  EXPECT_EQ(lvl()->totalHairs, first + 1);
}

// The handle closes only part of the gap each frame, so it moves on after the finger has stopped.
// The loop notes the first frame in which it stands still and the first in which all rolling
// effects are off, and the test compares the two.
TEST_F(Rug, AStillFingerStopsTheRollingWithinTwoFramesOfTheRollerCatchingUp) {
  enter(true);
  take();
  EXPECT_FALSE(handle().rolling()) << "the press alone rolls nothing";
  dragTo(handle(), pos() + Vec2{-1.4f, 1.6f}, 0.4);
  EXPECT_TRUE(handle().rolling());
  EXPECT_TRUE(sounding());
  EXPECT_TRUE(vibrating());
  EXPECT_FLOAT_EQ(drumSpeed(), Level53RollerHandle::kRollingSpeed);
  int caughtUp = -1, stopped = -1;
  Vec2 last = pos();
  // At 64 frames a second, 160 frames are the 2.5 s named in the failure message below. Leaving
  // the loop once stopped is set keeps the earliest such frame.
  for (int f = 0; f < 160 && stopped < 0; ++f) {
    hold(handle(), 1.0 / 64);
    const float step = (pos() - last).length();
    last = pos();
    // Uses the move watch's own threshold of 1e-4, so test and handle agree on what still means: a
    // step of 0.00005 is still, one of 0.0002 is not.
    if (caughtUp < 0 && step <= ef::MoveWatch::kPositionEpsilon) caughtUp = f;
    if (!handle().rolling() && !sounding() && !vibrating() && drumSpeed() == 0) stopped = f;
  }
  ASSERT_GE(stopped, 0) << "still rolling 2.5 s after the finger stopped";
  ASSERT_GE(caughtUp, 0);
  EXPECT_LE(stopped, caughtUp + 2) << "it rolled on after the roller stood still";
  EXPECT_LT(stopped, 96) << "within 1.5 s of the finger stopping";
  hold(handle(), 0.5);
  EXPECT_FALSE(sounding());
  // Drags on without a new press: a stop caused by a still finger is not final, unlike the one
  // made by finish().
  dragTo(handle(), pos() + Vec2{0, -0.8f}, 0.2);
  EXPECT_TRUE(handle().rolling());
  release(handle());
  EXPECT_FALSE(handle().rolling());
  EXPECT_FALSE(sounding());
  EXPECT_FALSE(vibrating());
  EXPECT_EQ(drumSpeed(), 0);
}

TEST_F(Rug, TheDrumLooksFullerAsTheHairsComeInAndKeepsItsLookAtExactlyTen) {
  const struct { int hairs; bool simple, complex; const char* state; } cases[] = {
      {0, false, false, "Idle"}, {3, false, false, "Idle"}, {4, true, false, "Some"}, {9, true, false, "Some"},
      {10, false, false, "Idle"}, {11, false, true, "Full"}, {41, false, true, "Full"}};
  enter(true);
  ef::SpriteRenderer* fluff = lvl()->object().find("Room/Roller/Drum/Fluff")->getComponent<ef::SpriteRenderer>();
  EXPECT_EQ(fluff->sprite, nullptr) << "a clean drum to start with";
  std::string lastLook;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hairs);
    EXPECT_EQ(Level53Roller::lookFor(c.hairs), std::make_pair(c.simple, c.complex));
    // Writes the count directly, which is enough because the drum's update() reads it every frame
    // and keeps no count of its own.
    lvl()->totalHairs = c.hairs;
    frames(2);  // the bools are set in one frame, the state follows in the animator's step
    EXPECT_EQ(drum().anim->currentState(), c.state);
    const std::string look = fluff->sprite ? fluff->sprite->name : "";
    // The cases run in rising order, so lastLook is the look at nine hairs. At ten the state goes
    // back to Idle, yet the sprite must stay as it was.
    if (c.hairs == 10) {
      EXPECT_EQ(look, lastLook) << "at ten the drum keeps the look it had";
    }
    if (c.hairs >= 4 && c.hairs != 10) {
      EXPECT_FALSE(look.empty());
    }
    lastLook = look;
  }
}

TEST_F(Rug, TheCatJumpsOnceToHerBasketAndLiesDownThere) {
  enter(true);
  ef::Object& c = cat().object();
  ef::SpriteRenderer* lying = c.getComponent<ef::SpriteRenderer>();
  ef::Object* jumpingPose = c.children().front();
  const Vec2 basket = cat().catJumpPositions[0]->position();
  // She breathes between her resting scale and 102.
  float low = 1e9f, high = 0;
  // Two seconds of frames have to take in both ends of her breathing. The start values lie far
  // outside the range, so the first frame replaces both.
  for (int i = 0; i < 64 * 2; ++i) {
    frames(1);
    low = std::min(low, c.localScale().x);
    high = std::max(high, c.localScale().x);
  }
  EXPECT_NEAR(low, 100, 0.1f);
  EXPECT_NEAR(high, 102, 0.1f);

  VibrationLog::clear();
  const uint64_t mark = sounds().mark();
  // The roller stood with its drum on her.
  handle().object().setPosition(c.position() - drum().object().localPosition());
  // No handler is called by hand this time: the physics system has to find the overlap itself, and
  // it needs frames to do so.
  frames(2);
  ASSERT_TRUE(lvl()->onCat);
  cat().onPointerDown(at(c.position()));
  // No frame runs between the tap and these checks, so the collider, the cat flag and the pose
  // must all have changed within onPointerDown() itself.
  EXPECT_FALSE(catBox().enabled());
  EXPECT_FALSE(lvl()->onCat) << "switching her collider off takes the drum off her";
  EXPECT_TRUE(jumpingPose->activeSelf());
  EXPECT_FALSE(lying->enabled());
  EXPECT_EQ(sounds().count("cat-meow", mark), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  seconds(1.2);
  EXPECT_LE((c.position() - basket).length(), Level53Cat::kArrivedDistance);
  EXPECT_FALSE(cat().jumping());
  EXPECT_FALSE(jumpingPose->activeSelf());
  EXPECT_TRUE(lying->enabled());
  EXPECT_EQ(lying->sortingOrder, 10);
  // A second tap: nothing.
  const Vec2 there = c.position();
  // The jump has already been made, so neither the meow count, the pose nor her position may
  // change from here on.
  cat().onPointerDown(at(there));
  seconds(0.5);
  EXPECT_EQ(sounds().count("cat-meow", mark), 1);
  EXPECT_FALSE(jumpingPose->activeSelf());
  EXPECT_NEAR((c.position() - there).length(), 0, 1e-5f);
}

TEST_F(Rug, HairsAndRollingAreHeardOnlyWithSoundsOn) {
  for (const bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
    // The stored value runs the other way round: 0 means sounds on and 1 means sounds off.
    ef::Prefs::setInt("sounds", soundsOn ? 0 : 1);
    enter(true);
    const uint64_t mark = sounds().mark();
    ef::Object* h = hairs().front();
    ASSERT_TRUE(stick(h));
    take();
    dragTo(handle(), pos() + Vec2{0.3f, -0.2f}, 0.3);  // off the rug: no hair under the drum
    release(handle());
    cat().onPointerDown(at(cat().object().position()));
    int heard = 0;
    // The sticking clip is picked at random, so all three names are added up. One hair, one roll
    // and one meow then give 3, whichever clip was drawn.
    for (const char* clip : {"hair-stick-1", "hair-stick-2", "hair-stick-3", "roller-roll", "cat-meow"})
      heard += sounds().count(clip, mark);
    EXPECT_EQ(heard, soundsOn ? 3 : 0);
  }
}

TEST_F(Rug, ScenarioPlayLaysTheNextRugEachVisitAndRestartsOneAndAHalfSecondsAfterTheWin) {
  enter(true);
  EXPECT_EQ(lvl()->design(), -1) << "the main sequence keeps the template's rug";
  EXPECT_EQ(lvl()->cowRender->sprite, lvl()->allCows[0]);

  enter(false);
  // The first scenario visit lays design 1, not 0, and the third wraps round to 0. Each round is
  // won and restarted to reach the next.
  for (const int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    // lvl() gives null when the current level is not a Level53, so this guards the uses below
    // after a restart.
    ASSERT_NE(lvl(), nullptr);
    EXPECT_EQ(lvl()->design(), expected);
    EXPECT_EQ(lvl()->cowRender->sprite, lvl()->allCows[expected]);
    EXPECT_EQ(designs(designReport(expected)), 1u);
    EXPECT_EQ(lvl()->totalHairs, 0);
    collect(Level53::kHairsToClear);
    EXPECT_TRUE(lvl()->isLevelCleared);
    EXPECT_TRUE(restartsBetween(1.45, 0.15));
    frames(1);
  }
  // Nothing resets the counter between the rounds, so the three wins add up.
  EXPECT_EQ(LevelOutcome::completions, 3);
}

namespace {

// Touches the screen instead of calling the handlers, so the hit test decides what the finger
// takes.
struct RugByHand : everyfix::testing::InterfaceLevelFixture {
  RugByHand() { engine->addSystem(std::make_unique<ef::AnimatorSystem>()); }
  Level53RollerHandle& handle() { return *dynamic_cast<Level53*>(level())->rollerHandle; }
  // Takes `up` in world units from the handle's position, negative for below it. The position is
  // read at each call, so the point stays on the roller even if an earlier touch has moved it.
  Vec2 onRoller(float up) {
    const Vec2 world = handle().object().position() + Vec2{0, up};
    return ef::screenToImage(ef::Camera::main()->worldToScreen(world));
  }
};

}  // namespace

TEST_F(RugByHand, TheRollerIsTakenWhereverTheFingerLandsOnItItsDrumToo) {
  ASSERT_NE(enterLevel<Level53>("Level53", true), nullptr);
  frames(2);
  const struct { const char* where; float up; } cases[] = {
      {"the drum's top", 0.8f}, {"the drum", 0.625f}, {"the frame", 0.2f}, {"the grip", -0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    fingerDown(onRoller(c.up));
    EXPECT_TRUE(handle().isDragging());
    // Lifted in each round, so that the next touch is a new press and not the rest of the last
    // one.
    fingerUp();
  }
}
