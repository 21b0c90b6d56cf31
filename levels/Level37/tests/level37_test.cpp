// The meat mincer: the meat's drag and return, its drop into the funnel, the crank that only turns
// once the meat is in, what holding and letting go of the crank drive, the mince schedule (bounds,
// a long frame that jumps windows), the clear in both arrangements, and the design cycle.
#include "level_fixture.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "levels/Level37/Level37.h"
#include "levels/Level37/Level37Meat.h"
#include "levels/Level37/Level37MinceHandle.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct MincerLevel : LevelFixture {
  MincerLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    ASSERT_NE(play("Level37", simple), nullptr);
    ASSERT_NE(handle(), nullptr);
    ASSERT_NE(meat(), nullptr);
  }
  Level37* lvl() { return dynamic_cast<Level37*>(level()); }
  ef::Object* at(const std::string& path) { return lvl()->object().find(path); }
  Level37MinceHandle* handle() { return lvl()->handle; }
  Level37Meat* meat() { return at("Stage/Room/Meat")->getComponent<Level37Meat>(); }
  ef::Object* funnel() { return at("Stage/Room/Machine/Meat_InMachine"); }
  int dropped() {
    int n = 0;
    for (bool b : handle()->minceDroped) n += b;
    return n;
  }
  bool animating(int piece) { return handle()->minces[piece]->getComponent<ef::Animator>()->enabled(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  ef::PointerEvent pointer(ef::Object& target, Vec2 world) {
    ef::PointerEvent e;
    e.worldPosition = world;
    e.target = &target;
    return e;
  }
  /// Takes the meat at its centre and holds the finger at `world` for `s` seconds.
  void dragMeat(Vec2 world, double s) {
    ef::Object& o = meat()->object();
    meat()->onPointerDown(pointer(o, o.position()));
    holdMeatAt(world, s);
  }
  /// The finger already on the meat stays at `world` for `s` seconds, one drag step a frame.
  void holdMeatAt(Vec2 world, double s) {
    ef::Object& o = meat()->object();
    for (int i = 0; i < static_cast<int>(s * 64); ++i) {
      meat()->onPointerDrag(pointer(o, world));
      frames(1);
    }
  }
  void releaseMeat() { meat()->onPointerUp(pointer(meat()->object(), meat()->object().position())); }
  /// Drags the meat onto the funnel and waits until it has dropped in.
  void putMeatIn() {
    dragMeat(funnel()->position(), 0.75);
    releaseMeat();
    seconds(0.6);
    ASSERT_TRUE(handle()->is_dragable);
  }
  void pressCrank(Vec2 world) { handle()->onPointerDown(pointer(handle()->object(), world)); }
  void dragCrank(Vec2 world) { handle()->onPointerDrag(pointer(handle()->object(), world)); }
  void releaseCrank() { handle()->onPointerUp(pointer(handle()->object(), {})); }
  /// The finger on the knob's circle at `deg` around the axle.
  Vec2 knobAt(float deg) {
    const float r = deg / 57.29578f;
    return handle()->object().position() + Vec2{std::cos(r), std::sin(r)} * 1.05f;
  }
  /// Holds the crank still for `n` frames of `dt` seconds.
  void holdCrank(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      dragCrank(knobAt(0));
      engine->frame(dt);
    }
  }
};

}  // namespace

TEST_F(MincerLevel, MeatFollowsTheFingerSmoothlyAndGoesBackWhenLetGoAwayFromTheFunnel) {
  enterLevel(true);
  ef::Object& m = meat()->object();
  const Vec2 start = m.position();
  const Vec2 local = m.localPosition();
  const Vec2 far = start + Vec2{0, 2.5f};  // over the empty wall, nowhere near the funnel
  meat()->onPointerDown(pointer(m, start));
  EXPECT_TRUE(meat()->isPointerDown);
  meat()->onPointerDrag(pointer(m, far));
  EXPECT_NEAR(m.position().y, start.y + 0.25f, 1e-4) << "a tenth of the gap per drag step";
  holdMeatAt(far, 1.0);
  EXPECT_NEAR(m.position().y, far.y, 0.01);
  releaseMeat();
  EXPECT_FALSE(meat()->isPointerDown);
  EXPECT_NEAR(m.localPosition().x, local.x, 1e-5);
  EXPECT_NEAR(m.localPosition().y, local.y, 1e-5);
  EXPECT_TRUE(m.activeSelf());
  EXPECT_TRUE(meat()->is_dragable);
  EXPECT_FALSE(handle()->is_dragable);
}

TEST_F(MincerLevel, MeatHopsIntoTheFunnelAndFreesTheCrank) {
  enterLevel(true);
  ef::Object& m = meat()->object();
  ef::Object* target = at("Stage/Room/Machine/MeatTarget");
  const Vec2 funnelAt = funnel()->position();
  meat()->onPointerDown(pointer(m, m.position()));
  for (int i = 0; i < 64 && !meat()->inMachine(); ++i) holdMeatAt(funnelAt, 1.0 / 64);
  ASSERT_TRUE(meat()->inMachine());
  EXPECT_FALSE(meat()->is_dragable);
  EXPECT_FALSE(funnel()->getComponent<ef::BoxCollider>()->enabled());
  EXPECT_FALSE(handle()->is_dragable) << "not before the meat is down";
  releaseMeat();
  EXPECT_TRUE(m.activeSelf()) << "no jump back: it is on its way in";
  seconds(0.26);
  EXPECT_NEAR(m.position().x, target->position().x, 0.02) << "hopped onto the funnel point";
  EXPECT_FALSE(m.child(0)->activeSelf());
  seconds(0.3);
  EXPECT_FALSE(m.activeSelf());
  EXPECT_TRUE(funnel()->child(0)->activeSelf());
  EXPECT_EQ(funnel()->child(0)->name(), "InMachine_steak");
  EXPECT_FALSE(target->child(0)->activeSelf());
  EXPECT_NEAR(target->position().y, funnelAt.y, 1e-3);
  EXPECT_TRUE(handle()->is_dragable);
}

TEST_F(MincerLevel, CrankDoesNotTurnBeforeTheMeatIsIn) {
  enterLevel(true);
  const float rot = handle()->object().rotation();
  pressCrank(knobAt(50));
  for (int i = 0; i < 64; ++i) {
    dragCrank(knobAt(-40 - i));
    frames(1);
  }
  EXPECT_NEAR(handle()->object().rotation(), rot, 1e-4);
  EXPECT_FLOAT_EQ(handle()->time, 0);
  EXPECT_EQ(dropped(), 0);
}

TEST_F(MincerLevel, HoldingTurnsLettingGoFreezesEverythingAndHoldingAgainGoesOn) {
  enterLevel(true);
  putMeatIn();
  const uint64_t mark = sounds().mark();
  const float sinkStart = funnel()->localPosition().y;
  pressCrank(knobAt(50));
  dragCrank(knobAt(-30));
  frames(1);
  EXPECT_NEAR(handle()->object().rotation(), -30, 1e-3) << "the crank points at the finger";
  holdCrank(63);  // held still: still turning
  EXPECT_NEAR(handle()->time, 1.0f, 1e-3);
  EXPECT_TRUE(handle()->canAddTime);
  EXPECT_EQ(dropped(), 4);
  EXPECT_EQ(sounds().count("mincer-grind", mark), 1) << "started once, not every frame";
  EXPECT_TRUE(handle()->machineSound->isPlaying());
  const float sunk = funnel()->localPosition().y;
  EXPECT_LT(sunk, sinkStart);

  releaseCrank();
  frames(1);
  const float pausedSink = funnel()->localPosition().y;
  const Vec2 machineAt = handle()->machine->localPosition();
  const Vec2 strandAt = handle()->minces[3]->child(0)->localPosition();
  const float timeAt = handle()->time;
  seconds(1.0);
  EXPECT_FALSE(handle()->canAddTime);
  EXPECT_FLOAT_EQ(handle()->time, timeAt);
  EXPECT_FALSE(handle()->machineSound->isPlaying());
  EXPECT_FLOAT_EQ(funnel()->localPosition().y, pausedSink) << "the meat stops sinking";
  EXPECT_EQ(handle()->machine->localPosition(), machineAt) << "the shaking holds still";
  EXPECT_EQ(handle()->minces[3]->child(0)->localPosition(), strandAt) << "the mince holds still";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(animating(i));
  EXPECT_EQ(dropped(), 4);

  pressCrank(knobAt(0));
  holdCrank(32);
  EXPECT_NEAR(handle()->time, timeAt + 0.5f, 1e-3) << "the schedule goes on from where it was";
  EXPECT_LT(funnel()->localPosition().y, pausedSink);
  EXPECT_TRUE(animating(3));
  EXPECT_EQ(dropped(), 6);
  EXPECT_EQ(sounds().count("mincer-grind", mark), 2);
}

TEST_F(MincerLevel, ScheduleLetsEveryPassedRowOutOnceAndNothingOnABound) {
  // Turning time reached in one frame → pieces out. Frames landing exactly on a lower bound let
  // nothing of that row out; a time past several bounds lets all of their rows out.
  struct Case {
    float time;
    int out;
  };
  const Case cases[] = {{0.0f, 0},  {0.01f, 1}, {0.5f, 1},  {0.51f, 2},  {0.9f, 2},  {0.95f, 4},
                        {1.2f, 4},  {1.5f, 6},  {1.8f, 8},  {2.2f, 10},  {2.21f, 12}, {3.0f, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    enterLevel(true);
    handle()->time = c.time;
    frames(1);  // not held: the time stays, the schedule still looks at it
    EXPECT_EQ(dropped(), c.out);
    EXPECT_EQ(static_cast<int>(handle()->minceObjects.size()), c.out);
    for (int i = 0; i < c.out; ++i) EXPECT_EQ(handle()->minceObjects[i], handle()->minces[i]) << i;
  }
}

TEST_F(MincerLevel, FrameOnABoundWaitsForTheNextFrameInsideTheWindow) {
  enterLevel(true);
  handle()->time = 0.3f;
  frames(1);
  ASSERT_EQ(dropped(), 1);
  handle()->time = 0.5f;
  frames(1);
  EXPECT_EQ(dropped(), 1);
  handle()->time = 0.5f + 1.0f / 64;
  frames(1);
  EXPECT_EQ(dropped(), 2);
  frames(3);
  EXPECT_EQ(dropped(), 2) << "a row comes out once";
}

TEST_F(MincerLevel, LongFrameOverTheLastWindowStillDropsThePieceAndClears) {
  enterLevel(true);
  putMeatIn();
  pressCrank(knobAt(0));
  holdCrank(128);  // 2.0 s
  ASSERT_EQ(dropped(), 10);
  holdCrank(1, 0.6);  // a hitch: 2.0 → 2.6 s, right over the last window
  EXPECT_EQ(dropped(), 12);
  EXPECT_TRUE(animating(11));
  EXPECT_FALSE(lvl()->isLevelCleared);
  // Between 2.5 and 4.4 s nothing more happens; the first turning frame past 4.4 s clears.
  holdCrank(114);  // 2.6 + 114/64 = 4.38 s
  EXPECT_FALSE(lvl()->isLevelCleared);
  holdCrank(1);
  EXPECT_FALSE(lvl()->isLevelCleared);
  EXPECT_LT(handle()->time, 4.4f + 1e-4f);
  holdCrank(1);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_FALSE(handle()->is_dragable);
  EXPECT_FALSE(handle()->canAddTime);
  EXPECT_FALSE(handle()->machineSound->isPlaying());
  EXPECT_EQ(LevelOutcome::completions, 1);
  const float done = handle()->time;
  holdCrank(30);
  EXPECT_FLOAT_EQ(handle()->time, done) << "the crank is put down for good";
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(MincerLevel, OneHugeFrameFromTwoSecondsToPastTheEndClearsOnTheNextTurningFrame) {
  enterLevel(true);
  putMeatIn();
  pressCrank(knobAt(0));
  holdCrank(128);
  holdCrank(1, 2.6);  // 2.0 → 4.6 s: the last row comes out in this frame...
  EXPECT_EQ(dropped(), 12);
  EXPECT_FALSE(lvl()->isLevelCleared);
  holdCrank(1);  // ...and the next turning frame clears
  EXPECT_TRUE(lvl()->isLevelCleared);
}

TEST_F(MincerLevel, ScenarioShowsTheNextMeatItsMinceAndRestartsAfterTheClear) {
  ef::Prefs::deleteKey("Level37");
  enterLevel(false);
  EXPECT_EQ(lvl()->design(), 1);
  EXPECT_EQ(designs(designReport(1)), 1u);
  EXPECT_TRUE(active("**/Meat/Meat_salmon"));
  EXPECT_FALSE(active("**/Meat/Meat_steak"));
  EXPECT_EQ(meat()->object().child(0)->name(), "Meat_salmon");
  EXPECT_EQ(funnel()->child(0)->name(), "InMachine_salmon");
  EXPECT_EQ(at("Stage/Room/Machine/MeatTarget")->child(0)->name(), "Dropping_salmon");
  for (ef::SpriteRenderer* s : lvl()->allMinces) EXPECT_EQ(s->sprite, lvl()->allMincesSprites[1]);
  putMeatIn();
  EXPECT_TRUE(funnel()->child(0)->activeSelf());
  EXPECT_EQ(funnel()->child(0)->name(), "InMachine_salmon");

  pressCrank(knobAt(0));
  holdCrank(290);  // 4.53 s
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(1.2);  // the restart, a second later
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_TRUE(active("**/Meat/Meat_chicken"));
  EXPECT_FLOAT_EQ(lvl()->handle->time, 0);
}

TEST_F(MincerLevel, SoundsStaySilentWhenSwitchedOffAndTheMachineStillWorks) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  putMeatIn();
  pressCrank(knobAt(0));
  holdCrank(290);
  EXPECT_EQ(sounds().count("", mark), 0);
  EXPECT_EQ(dropped(), 12);
  EXPECT_TRUE(lvl()->isLevelCleared);
}
