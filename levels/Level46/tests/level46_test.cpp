// The woolly sheep, played through its real template: the shaver's motor (buzz, chatter, rigid
// loop, shake) running while it moves and stopping once a still finger has been caught up with,
// the shake never drifting off the body's rest, a press that may not drag, each tuft cut once
// and the last one clearing the level once, the bleat and the sound setting, and the sheep of
// scenario play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "interface_level_fixture.h"
#include "levels/Level46/Level46.h"
#include "levels/Level46/Level46Shaver.h"
#include "levels/Level46/Level46ShaverClip.h"
#include "levels/Level46/Level46Wool.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct Sheep : everyfix::testing::LevelFixture {
  Sheep() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  void enter(bool simple) {
    ASSERT_NE(play<Level46>("Level46", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(1);
  }
  Level46* lvl() { return dynamic_cast<Level46*>(level()); }
  Level46Shaver& shaver() { return *lvl()->object().find("Room/Shaver")->getComponent<Level46Shaver>(); }
  Level46ShaverClip& head() { return *shaver().ShaverClip->object().getComponent<Level46ShaverClip>(); }
  ef::Object& tuft(int i) { return *head().wool.at(i); }
  ef::BoxCollider& tuftBox(int i) { return *tuft(i).getComponent<ef::BoxCollider>(); }
  int tufts() { return static_cast<int>(head().wool.size()); }
  Vec2 pos() { return shaver().object().position(); }
  Vec2 bodyOffset() { return shaver().Shaver->localPosition() - shaver().bodyRest(); }
  bool buzzing() { return shaver().trimmerSound->isPlaying(); }
  bool chattering() { return shaver().ShaverClip->enabled(); }
  bool vibrating() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  void take() { press(shaver(), pos()); }
};

}  // namespace

TEST_F(Sheep, AStillFingerStopsTheMotorWithinTwoFramesOfTheShaverCatchingUp) {
  enter(true);
  take();
  EXPECT_FALSE(buzzing()) << "the press alone runs nothing";
  dragTo(shaver(), pos() + Vec2{-1.5f, 1.2f}, 0.4);
  EXPECT_TRUE(shaver().running());
  EXPECT_TRUE(buzzing());
  EXPECT_TRUE(chattering());
  EXPECT_TRUE(vibrating());
  // The finger stops; the shaver glides on to it, ever slower, and stands still.
  int caughtUp = -1, stopped = -1;
  Vec2 last = pos();
  for (int f = 0; f < 160 && stopped < 0; ++f) {
    hold(shaver(), 1.0 / 64);
    const float step = (pos() - last).length();
    last = pos();
    if (caughtUp < 0 && step <= ef::MoveWatch::kPositionEpsilon) caughtUp = f;
    if (!shaver().running() && !buzzing() && !chattering() && !vibrating()) stopped = f;
  }
  ASSERT_GE(stopped, 0) << "still buzzing 2.5 s after the finger stopped";
  ASSERT_GE(caughtUp, 0);
  EXPECT_LE(stopped, caughtUp + 2) << "the motor ran on after the shaver stood still";
  EXPECT_LT(stopped, 96) << "within 1.5 s of the finger stopping";
  EXPECT_NEAR(bodyOffset().length(), 0, 1e-6f) << "the body is back at rest";
  // Still held and still: it stays off. Moving again starts it; letting go stops it at once.
  hold(shaver(), 0.5);
  EXPECT_FALSE(buzzing());
  dragTo(shaver(), pos() + Vec2{0.8f, 0}, 0.2);
  EXPECT_TRUE(buzzing());
  EXPECT_TRUE(vibrating());
  release(shaver());
  EXPECT_FALSE(shaver().running());
  EXPECT_FALSE(buzzing());
  EXPECT_FALSE(chattering());
  EXPECT_FALSE(vibrating());
  EXPECT_FALSE(shaver().trimmerSound->enabled()) << "the buzz's component is off after the release";
}

TEST_F(Sheep, TheShakeWhileTheMotorRunsStaysAroundTheBodysRestAtAnyFrameRate) {
  enter(true);
  const float reach = shaver().shakeStrength.length() + 1e-4f;
  take();
  // Uneven frames, as a busy phone draws them, along a zigzag: every frame restarts the shake.
  const double frameTimes[] = {1.0 / 120, 1.0 / 30, 1.0 / 64, 1.0 / 45, 1.0 / 90};
  float widest = 0;
  for (int f = 0; f < 300; ++f) {
    pointer = pos() + Vec2{(f / 20) % 2 ? -0.3f : 0.3f, 0.05f * ((f % 7) - 3)};
    shaver().onPointerDrag(at(pointer));
    engine->frame(frameTimes[f % 5]);
    ASSERT_LE(bodyOffset().length(), reach) << "frame " << f;
    widest = std::max(widest, bodyOffset().length());
  }
  EXPECT_GT(widest, 0.005f) << "it did shake";
  release(shaver());
  EXPECT_NEAR(bodyOffset().length(), 0, 1e-6f);
  // Let go anywhere in a shake (1 to 6 frames into it), the body is back at rest at once, and
  // the next grab shakes around the same place.
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    take();
    for (int f = 0; f < k; ++f) {
      pointer += Vec2{0.1f, 0};
      shaver().onPointerDrag(at(pointer));
      engine->frame(1.0 / 60);
      ASSERT_LE(bodyOffset().length(), reach);
    }
    release(shaver());
    EXPECT_NEAR(bodyOffset().length(), 0, 1e-6f);
  }
  seconds(0.3);
  EXPECT_NEAR(bodyOffset().length(), 0, 1e-6f);
}

TEST_F(Sheep, APressThatMayNotDragSwitchesTheBuzzOnButPlaysAndFeelsNothing) {
  enter(true);
  shaver().is_dragable = false;
  VibrationLog::clear();
  const uint64_t mark = sounds().mark();
  const Vec2 at0 = pos();
  take();
  EXPECT_TRUE(shaver().trimmerSound->enabled());
  dragTo(shaver(), at0 + Vec2{-1, 1}, 0.3);
  EXPECT_NEAR((pos() - at0).length(), 0, 1e-6f);
  EXPECT_FALSE(buzzing());
  EXPECT_EQ(sounds().count("trimmer-buzz", mark), 0);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 0);
  release(shaver());
  EXPECT_FALSE(shaver().trimmerSound->enabled());
}

TEST_F(Sheep, EachTuftIsCutOnceAndTheLastOneClearsTheLevelOnce) {
  enter(true);
  const int n = tufts();
  ASSERT_GT(n, 1);
  for (int i = 0; i < n - 1; ++i) {
    head().onTriggerEnter(tuftBox(i));
    head().onTriggerEnter(tuftBox(i));  // met again as it flies off
  }
  EXPECT_EQ(head().numberOfRemovedWool, n - 1);
  for (int i = 0; i < n - 1; ++i) EXPECT_EQ(tuft(i).getComponent<Level46Wool>()->count, 1) << i;
  EXPECT_TRUE(tuftBox(n - 1).enabled());
  seconds(1);
  EXPECT_FALSE(lvl()->isLevelCleared) << "one tuft is left";

  head().onTriggerEnter(tuftBox(n - 1));
  EXPECT_EQ(head().numberOfRemovedWool, n);
  seconds(0.45);
  EXPECT_FALSE(lvl()->isLevelCleared) << "half a second first";
  seconds(0.1);
  EXPECT_TRUE(lvl()->isLevelCleared);
  // Every tuft landed between the markers and fell below the screen.
  seconds(2.5);
  const float lo = head().minX->position().x, hi = head().maxX->position().x;
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(tuft(i).position().x, lo - 1e-4f) << i;
    EXPECT_LE(tuft(i).position().x, hi + 1e-4f) << i;
    EXPECT_LE(tuft(i).position().y, -10.0f + 1e-4f) << i;
    EXPECT_GE(tuft(i).position().y, -12.0f - 1e-4f) << i;
  }
  // The player keeps shaving: the shaver still moves, nothing ends twice.
  take();
  const Vec2 from = pos();
  dragTo(shaver(), from + Vec2{-1, 1}, 0.3);
  EXPECT_GT((pos() - from).length(), 0.5f);
  release(shaver());
  head().WoolRemoved();
  lvl()->levelCleared();
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Sheep, TheSheepBleatsWhenItIsNotBleatingAndNotAtAllWithSoundsOff) {
  for (const bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
    ef::Prefs::setInt("sounds", soundsOn ? 0 : 1);
    enter(true);
    const uint64_t mark = sounds().mark();
    for (int i = 0; i < 3; ++i) head().onTriggerEnter(tuftBox(i));  // three cuts in a blink
    EXPECT_EQ(sounds().count("sheep-bleat", mark), soundsOn ? 1 : 0);
    seconds(1);
    head().onTriggerEnter(tuftBox(3));
    EXPECT_EQ(sounds().count("sheep-bleat", mark), soundsOn ? 2 : 0);
    take();
    dragTo(shaver(), pos() + Vec2{-1, 0.5f}, 0.3);
    EXPECT_EQ(sounds().count("trimmer-buzz", mark), soundsOn ? 1 : 0);
    release(shaver());
  }
}

TEST_F(Sheep, ScenarioPlayShowsTheNextSheepEachVisitAndRestartsTwoSecondsAfterTheLastTuft) {
  enter(true);
  EXPECT_EQ(lvl()->design(), -1) << "the main sequence keeps the template's sheep";
  EXPECT_EQ(lvl()->sheepRend->sprite, lvl()->allSheeps[0]);

  enter(false);
  for (const int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    ASSERT_NE(lvl(), nullptr);
    EXPECT_EQ(lvl()->design(), expected);
    EXPECT_EQ(lvl()->sheepRend->sprite, lvl()->allSheeps[expected]);
    EXPECT_EQ(lvl()->sheepTailRend->sprite, lvl()->allSheepTails[expected]);
    EXPECT_EQ(designs(designReport(expected)), 1u);
    head().WoolRemoved();
    EXPECT_TRUE(lvl()->isLevelCleared);
    EXPECT_TRUE(restartsBetween(1.95, 0.1));
    frames(1);
  }
  EXPECT_EQ(LevelOutcome::completions, 3);
}

namespace {

// The real finger: input with the collider picker, drawn by the headless renderer.
struct SheepByHand : everyfix::testing::InterfaceLevelFixture {
  SheepByHand() { engine->addSystem(std::make_unique<ef::AnimatorSystem>()); }
  Level46Shaver& shaver() { return *level()->object().find("Room/Shaver")->getComponent<Level46Shaver>(); }
  /// A point of the shaver's picture on screen (image points), `up` world units above its middle.
  Vec2 onShaver(float up) {
    const Vec2 world = shaver().object().position() + Vec2{0, up};
    return ef::screenToImage(ef::Camera::main()->worldToScreen(world));
  }
};

// The completion praise (the dimmed screen, the thumbs-up, the replay button) lies over the level:
// nothing of the sheep or the shaver may be drawn on top of it, wherever it was let go.
TEST_F(Sheep, NothingOfTheLevelIsDrawnOverTheCompletionPraise) {
  enter(true);
  const ef::Object* flow = find("FlowCanvas");
  ASSERT_NE(flow, nullptr);
  const int praise = flow->getComponent<ef::Canvas>()->sortingOrder;
  const auto sprites = lvl()->object().getComponentsInChildren<ef::SpriteRenderer>(true);
  ASSERT_FALSE(sprites.empty());
  for (const ef::SpriteRenderer* s : sprites) EXPECT_LT(s->sortingOrder, praise) << s->gameObject()->name();
}

}  // namespace

TEST_F(SheepByHand, TheShaverIsTakenWhereverTheFingerLandsOnItItsCuttingHeadToo) {
  ASSERT_NE(enterLevel<Level46>("Level46", true), nullptr);
  frames(2);
  const struct { const char* where; float up; } cases[] = {
      {"the comb teeth", 0.98f}, {"the cutting head", 0.74f}, {"the button", 0.0f}, {"the bottom", -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    fingerDown(onShaver(c.up));
    EXPECT_TRUE(shaver().isDragging());
    fingerUp();
  }
}
